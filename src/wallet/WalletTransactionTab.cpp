#include "wallet/WalletTransactionTab.h"

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Tweening.h"
#include "platform/http/HttpClient.h"
#include "platform/sdk/UrlOpener.h"
#include "records/CloudSaveController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/UISingleTransectionHistory.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelControl.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStatusTexts.h"
#include "wallet/WalletValues.h"

namespace {

CloudSaveController* Hub() { return CloudSaveController::Instance(); }

std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

RemoteGameConfigData GameConfig() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData : RemoteGameConfigData{};
}

bool IsPageActive() {
  WalletPanelControl* page = WalletPanelControl::Instance();
  return page && page->IsActive;
}

engine::Text* AddText(const char* name, engine::Transform* parent) {
  return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
}

void Show(const engine::Ref<engine::Text>& text, bool shown) {
  if (text) text->GetGameObject().SetActive(shown);
}

}  // namespace

WalletTransactionTab* WalletTransactionTab::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("WalletTransactionTab", parent);
  engine::GameObject* content = engine::GameObject::Create("Content", &root->GetTransform());
  engine::Transform* c = &content->GetTransform();
  engine::GameObject* verify = engine::GameObject::Create("VerifyPanel", c);
  engine::GameObject* transfer = engine::GameObject::Create("TransferPanel", c);
  engine::GameObject* limit = engine::GameObject::Create("WithdrawalLimitPanel", c);
  auto* tab = root->AddComponent<WalletTransactionTab>();
  tab->_content = content;
  tab->_verifyPanel = verify;
  tab->_transferPanel = transfer;
  tab->_limitPanel = limit;
  tab->_payIdField =
      engine::GameObject::Create("PayIdField", &verify->GetTransform())->AddComponent<engine::InputField>();
  tab->_verifyButton =
      engine::GameObject::Create("VerifyButton", &verify->GetTransform())->AddComponent<engine::Button>();
  tab->_verifyLabel = AddText("VerifyLabel", &verify->GetTransform());
  tab->_verifyFailure = AddText("VerificationFailure", &verify->GetTransform());
  tab->_idLabel = AddText("IdLabel", &transfer->GetTransform());
  tab->_transferButton =
      engine::GameObject::Create("TransferButton", &transfer->GetTransform())->AddComponent<engine::Button>();
  tab->_transferFailure = AddText("TransferFailure", &transfer->GetTransform());
  tab->_currentAmount = AddText("CurrentAmount", &transfer->GetTransform());
  tab->_currentWithdraw = AddText("CurrentWithdraw", &transfer->GetTransform());
  engine::GameObject* minimum = engine::GameObject::Create("MinimumAmount", &transfer->GetTransform());
  tab->_minimumObject = minimum;
  tab->_minimum = minimum->AddComponent<engine::Text>();
  tab->_rowParent = &engine::GameObject::Create("Rows", &transfer->GetTransform())->GetTransform();
  // The first child of the row parent is the template's place; it stays.
  engine::GameObject::Create("RowTemplate", tab->_rowParent.Get())->SetActive(false);
  tab->_firstTrade = engine::GameObject::Create("FirstTrade", &transfer->GetTransform());
  tab->_required = AddText("Required", &limit->GetTransform());
  tab->_limitMinimum = AddText("Minimum", &limit->GetTransform());
  engine::GameObject* info = engine::GameObject::Create("InfoPanels", &root->GetTransform());
  tab->_infoParent = info;
  const char* names[] = {"VerifyIdInfo", "SignUpInfo", "FirstTradeInfo"};
  for (int i = 0; i < 3; ++i) {
    tab->_infoPanels[i] = engine::GameObject::Create(names[i], &info->GetTransform());
    tab->_infoPanels[i]->SetActive(false);
  }
  tab->_infoRequired = AddText("InfoRequired", &tab->_infoPanels[0]->GetTransform());
  tab->_infoMinimum = AddText("InfoMinimum", &tab->_infoPanels[0]->GetTransform());
  info->SetActive(false);
  verify->SetActive(false);
  transfer->SetActive(false);
  limit->SetActive(false);
  content->SetActive(false);
  // Wired after it was enabled: follow the buttons now.
  tab->OnDisable();
  tab->OnEnable();
  return tab;
}

void WalletTransactionTab::Start() {
  Show(_verifyFailure, false);
  Show(_transferFailure, false);
}

void WalletTransactionTab::OnEnable() {
  _subscriptions += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      this, [this](const CloudWalletController::IDVerificationResponse& r) { OnVerificationResulted(r); });
  _subscriptions += CloudWalletController::OnCorvaniTransferResulted.Subscribe(
      this, [this](int s, const std::string& m, const std::string& w) { OnTransferResulted(s, m, w); });
  _subscriptions += CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe(
      this, [this](const std::string& index, int status) { OnMicroTaskClaimResulted(index, status); });
  if (_verifyButton)
    _subscriptions += _verifyButton->OnClick.Subscribe(this, [this] { VerifyCorvaniIDButtonPressed(); });
  if (_transferButton) _subscriptions += _transferButton->OnClick.Subscribe(this, [this] { TransferAssets(); });
}

void WalletTransactionTab::OnDisable() { _subscriptions.Clear(); }

void WalletTransactionTab::Initialize() {
  Show(_verifyFailure, false);
  if (_verifyButton) _verifyButton->SetInteractable(true);
  CheckIfIDVerificated();
  SetCurrencyUI();
}

void WalletTransactionTab::ShowFirstTradeElements() {
  CloudSaveController* hub = Hub();
  bool claimed = hub && hub->WelcomeOfferDataController &&
                 hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstTransferClaimed;
  if (_firstTrade) _firstTrade->SetActive(!claimed);
}

void WalletTransactionTab::ActivatePanel() {
  if (_content) _content->SetActive(true);
  if (_verifyButton) _verifyButton->SetInteractable(true);
  Show(_verifyFailure, false);
  CheckIfIDVerificated();
  ShowFirstTradeElements();
}

void WalletTransactionTab::DeactivatePanel() {
  if (_content) _content->SetActive(false);
}

bool WalletTransactionTab::CheckIfIDVerificated() {
  for (auto* panel : {&_verifyPanel, &_transferPanel, &_limitPanel})
    if (*panel) (*panel)->SetActive(false);
  float balance = WalletValues::Balance();
  RemoteGameConfigData config = GameConfig();
  float minimum = WalletValues::GetMinTransfer();
  bool open = balance >= config.MinTransferInitialDisplay || balance >= minimum || WalletValues::History().Count != 0;
  std::string payId = WalletValues::VerifiedPayId();
  if (open && payId.empty()) {
    if (_verifyPanel) _verifyPanel->SetActive(true);
    if (_payIdField) {
      _payIdField->SetText(Translate("CRV1"));
      _payIdField->SetInteractable(true);
    }
    if (_verifyLabel) _verifyLabel->SetText(Translate("WALLET_PANEL_VERIFY_ID"));
    return false;
  }
  if (open) {
    if (PlayerPrefsManager::ValidWalletOpenCount() == 0) {
      CloudSaveController* hub = Hub();
      bool verifyClaimed = hub && hub->WelcomeOfferDataController &&
                           hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsAccountVerifyClaimed;
      ImpactCloudSaveDataController* impact = hub ? hub->ImpactDataController : nullptr;
      bool firstTrade = impact && impact->IsTaskCompleted(ImpactDataType::FirstTradeComplete);
      bool signup = impact && impact->IsTaskCompleted(ImpactDataType::IsCorvaniSignup);
      if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
        product->ValidWalletOpen(balance >= minimum, verifyClaimed && !firstTrade, payId, signup ? 1 : 0);
      if (AttributionController* attribution = AttributionController::Instance())
        attribution->SendAttributionEvent(AttributionConstants::valid_wallet_achieved);
      PlayerPrefsManager::SetValidWalletOpenCount(PlayerPrefsManager::ValidWalletOpenCount() + 1);
    }
    if (_idLabel) _idLabel->SetText("CORVANI ID: " + payId);
    SetTransactionHistory();
    if (_transferPanel) _transferPanel->SetActive(true);
    return true;
  }
  if (_limitPanel) _limitPanel->SetActive(true);
  if (_required) _required->SetText(WalletNumberText::General(config.MinTransferInitialDisplay - balance) + " USD");
  if (_limitMinimum) _limitMinimum->SetText(WalletNumberText::General(config.MinTransferInitialDisplay) + " USD");
  return false;
}

void WalletTransactionTab::SetCurrencyUI() {
  if (_minimum) _minimum->SetText(" $ " + WalletNumberText::General(GameConfig().MinTransferInitialDisplay));
  StartCoroutine(QueryPrice());
}

engine::Routine WalletTransactionTab::QueryPrice() {
  std::string base = engine::Settings::GetString(ExchangeApiUrlKey, DefaultExchangeApiUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  ++_pendingPriceQueries;
  auto request = http::HttpClient::Get(base + PricePath);
  engine::WaitUntil answered([request] { return request.IsDone(); });
  co_await answered;
  --_pendingPriceQueries;
  http::HttpResponse reply = request.Result();
  if (!reply.Ok()) {
    engine::Debug::LogWarning("The exchange price could not be read: {0}",
                              reply.ErrorText.empty() ? std::to_string(reply.Status) : reply.ErrorText);
    co_return;
  }
  auto json = engine::json::Parse(reply.Body);
  std::string price = json && json->is_object() ? json->value("price", std::string()) : std::string();
  double value = 0;
  if (price.empty()) co_return;
  if (!engine::TryParseDouble(price, value) || !(value > 0)) {
    engine::Debug::LogWarning("The exchange price is not a positive number: {0}", price);
    co_return;
  }
  _currentRate = static_cast<float>(1.0 / value);
  float balance = WalletValues::Balance();
  if (_currentAmount) _currentAmount->SetText(WalletNumberText::Fixed(balance * _currentRate, 5) + " ZQV");
  if (_currentWithdraw) _currentWithdraw->SetText(WalletNumberText::Fixed(balance, 4));
}

void WalletTransactionTab::SetTransactionHistory() {
  if (!_rowParent) return;
  Utilities::DeleteTransformchilds(_rowParent.Get(), false);
  for (const CS_PlayerTransectionsData& row : WalletValues::History().Transactions)
    UISingleTransectionHistory::Create(_rowParent.Get())->Initialize(row.A.value_or(""), row.T.value_or(""), row.S);
}

std::vector<UISingleTransectionHistory*> WalletTransactionTab::Rows() const {
  std::vector<UISingleTransectionHistory*> rows;
  if (!_rowParent) return rows;
  for (int i = 0; i < _rowParent->ChildCount(); ++i)
    if (auto* row = _rowParent->GetChild(i)->GetGameObject().GetComponent<UISingleTransectionHistory>())
      if (!row->GetGameObject().IsDestroyRequested()) rows.push_back(row);
  return rows;
}

void WalletTransactionTab::TransferAssets() {
  TransferErrorPanel* errors = TransferErrorPanel::Instance();
  if (!Utilities::IsTimePassedAfterAccountCreation(WalletValues::TransferBlockDuration())) {
    if (errors) errors->ActivatePanel(TransferErrorPanel::TransferErrorType::TimeNotPassed);
    return;
  }
  float balance = WalletValues::Balance();
  if (balance < WalletValues::GetMinTransfer()) {
    if (_minimumObject) {
      engine::tween::Kill(&_minimumObject->GetTransform(), true);
      engine::tween::Scale(_minimumObject->GetTransform(), 1.2f, 0.25f).SetLoops(6, engine::LoopType::Yoyo);
    }
    if (errors) errors->ActivatePanel(TransferErrorPanel::TransferErrorType::InsufficientBalance);
    return;
  }
  WalletPanelRequests::ShowProcessing(false, "PRC6");
  std::string payId = WalletValues::VerifiedPayId();
  _analyticsTransactionId = engine::NewGuid();
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->CoinRequest(payId, _analyticsTransactionId);
  std::string withdraw = WalletNumberText::N8(balance);
  std::string transfer = WalletNumberText::N8(balance * _currentRate);
  // Shown as 0 until the result; kept to show again if the balance cannot be read back.
  _balanceBeforeTransfer = balance;
  if (CloudSaveController* hub = Hub(); hub && hub->USDDataController) hub->USDDataController->USDData.Data = 0;
  engine::Debug::Log("Transfer Amount will be: {0}--{1}", transfer, withdraw);
  if (_transferButton) _transferButton->SetInteractable(false);
  if (CloudWalletController* wallet = CloudWalletController::Instance())
    wallet->TransferAssets(payId, transfer, withdraw, GromvarConstants::AppConstants::CLOUD_WithdrawCurrency);
}

engine::Task<void> WalletTransactionTab::RefreshBalanceAfterTransfer() {
  CloudSaveController* hub = Hub();
  if (hub && hub->USDDataController) {
    RecordReadOutcome read = co_await hub->USDDataController->UpdateData().Guard(this);
    hub = Hub();
    if (read != RecordReadOutcome::Fresh && _balanceBeforeTransfer && hub && hub->USDDataController)
      hub->USDDataController->USDData.Data = *_balanceBeforeTransfer;
  }
  _balanceBeforeTransfer.reset();
  CloudSaveController::OnUSDDataUpdated.Raise();
  WalletPanelRequests::HideProcessing();
  if (_transferButton) _transferButton->SetInteractable(WalletValues::Balance() > 0.001f);
}

engine::Task<void> WalletTransactionTab::RereadAfterTransfer() {
  CloudSaveController* hub = Hub();
  if (hub && hub->TransactionHistoryDataController) {
    RecordReadOutcome read = co_await hub->TransactionHistoryDataController->UpdateData().Guard(this);
    if (read == RecordReadOutcome::Fresh) SetTransactionHistory();
  }
  hub = Hub();
  if (hub && hub->BankDataController) {
    RecordReadOutcome read = co_await hub->BankDataController->UpdateData().Guard(this);
    if (read == RecordReadOutcome::Fresh) SetCurrencyUI();
  }
}

void WalletTransactionTab::OnTransferResulted(int status, const std::string& message, const std::string&) {
  // The balance, the overlay and the button come back whatever page is shown.
  RefreshBalanceAfterTransfer();
  if (!IsPageActive()) return;
  engine::Debug::Log("Corvani Transfer Complete. Result: {0} message: {1}", status, message);
  std::string meaning = WalletStatusTexts::TransferMeaning(status);
  if (!meaning.empty()) engine::Debug::Log("{0}", meaning);
  if (std::optional<std::string> text = WalletStatusTexts::TransferFailureText(status)) {
    if (_transferFailure) _transferFailure->SetText(*text);
    Show(_transferFailure, !text->empty());
  }
  if (status == 200) RereadAfterTransfer();
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->CoinRequestResulted(WalletValues::VerifiedPayId(), status, status == 200, _analyticsTransactionId);
}

void WalletTransactionTab::VerifyCorvaniIDButtonPressed() {
  CloudAuthManager* auth = CloudAuthManager::Instance();
  if (!auth || !auth->IsGoogleAuthenticated(false)) {
    WalletPanelRequests::OnGoogleSignInPromptRequested.Raise();
    return;
  }
  std::string id = Utilities::GetTrimmedString(_payIdField ? _payIdField->GetText() : std::string());
  if (id.empty()) return;
  WalletPanelRequests::ShowProcessing(false, "PRC2");
  if (_verifyButton) _verifyButton->SetInteractable(false);
  if (CloudWalletController* wallet = CloudWalletController::Instance()) wallet->VerifyCorvaniID(id);
}

engine::Task<void> WalletTransactionTab::RereadAuthAndActivate() {
  CloudSaveController* hub = Hub();
  if (hub && hub->PlayerAuthDataController) co_await hub->PlayerAuthDataController->UpdateData().Guard(this);
  if (WalletPanelControl* page = WalletPanelControl::Instance()) page->ActivatePanel(1);
}

void WalletTransactionTab::OnVerificationResulted(const CloudWalletController::IDVerificationResponse& reply) {
  const int status = reply.status;
  engine::Debug::Log("Corvani ID Verification Complete. Result: {0} message: {1}", status, reply.message.value_or(""));
  WalletPanelRequests::HideProcessing();
  if (_verifyButton) _verifyButton->SetInteractable(true);
  std::string typed = _payIdField ? _payIdField->GetText() : std::string();
  std::string meaning = WalletStatusTexts::VerificationMeaning(status);
  if (status == 200) {
    Show(_verifyFailure, false);
    WalletPanelControl::SetCorvaniAccountVerified();
    RereadAuthAndActivate();
  } else if (status == 400 || status == 401 || status == 409 || status == 422 || status == 502 || status == 503) {
    if (!meaning.empty()) engine::Debug::Log("{0}", meaning);
    if (CorvaniIDVerificationPanel* popUp = CorvaniIDVerificationPanel::Instance()) popUp->DisplayPanel(false);
    std::string key = WalletStatusTexts::VerificationMessageKey(status);
    if (!key.empty() && _verifyFailure) {
      _verifyFailure->SetText(Translate(key));
      Show(_verifyFailure, true);
    }
    if (status == 503) PlayerPrefsManager::SetPlayerCorvaniID(typed);
  }
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->WalletIdControl(typed, status == 200, status);
}

void WalletTransactionTab::OnMicroTaskClaimResulted(const std::string& taskIndex, int status) {
  ShowFirstTradeElements();
  int index = -1;
  engine::TryParseInt(taskIndex, index);
  if (PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session())
    session->MicroTaskClaimResulted("microtask_claim_result", status, index);
  if (status == 200 || status == 422) {
    static const char* const kClaimed[] = {"microtask_firstmatch_claimed", "microtask_google_claimed",
                                           "microtask_kyc_claimed", "microtask_verifyid_claimed",
                                           "microtask_firsttrade_claimed"};
    bool known = taskIndex.size() == 1 && index >= 0 && index <= 4;
    CloudSaveController* hub = Hub();
    if (known && hub && hub->WelcomeOfferDataController) hub->WelcomeOfferDataController->SetQuestClaimData(index);
    WalletPanelRequests::HideProcessing();
    if (known)
      if (PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session())
        session->SendMicroTaskAnalyticsData(kClaimed[index]);
    return;
  }
  WalletPanelRequests::HideProcessing();
}

void WalletTransactionTab::InfoButtonPressed(int infoIndex) {
  if (_infoParent) _infoParent->SetActive(true);
  if (infoIndex < 0 || infoIndex > 2 || !_infoPanels[infoIndex]) return;
  _infoPanels[infoIndex]->SetActive(true);
  if (infoIndex == 0) {
    float minimum = WalletValues::GetMinTransfer();
    if (_infoRequired) _infoRequired->SetText(WalletNumberText::General(minimum - WalletValues::Balance()) + " USD");
    if (_infoMinimum) _infoMinimum->SetText(WalletNumberText::General(minimum) + " USD");
  }
}

void WalletTransactionTab::CloseInfoPanel() {
  if (_infoParent) _infoParent->SetActive(false);
  for (auto& panel : _infoPanels)
    if (panel) panel->SetActive(false);
}

int WalletTransactionTab::ShownInfoPanel() const {
  if (!_infoParent || !_infoParent->ActiveSelf()) return -1;
  for (int i = 0; i < 3; ++i)
    if (_infoPanels[i] && _infoPanels[i]->ActiveSelf()) return i;
  return -1;
}

void WalletTransactionTab::GoToCorvaniToCopyID() { sdk::UrlOpener::OpenUrl(GameConfig().CorvaniCopyID); }

void WalletTransactionTab::DisplayVerifcationInfoButton() {
  if (CorvaniIDVerificationPanel* popUp = CorvaniIDVerificationPanel::Instance()) popUp->DisplayPanel(false);
}

void WalletTransactionTab::SignUpCorvaniButtonPressed() { WalletPanelRequests::OnMicroTaskPanelOpenRequested.Raise(); }
void WalletTransactionTab::FirstTradeButton() { WalletPanelRequests::OnMicroTaskPanelOpenRequested.Raise(); }
void WalletTransactionTab::ClaimTaskFirstTrade() { WalletPanelRequests::OnMicroTaskPanelOpenRequested.Raise(); }

void WalletTransactionTab::CheckFirstTradeStatus() {
  CloudSaveController* hub = Hub();
  if (hub && hub->ImpactDataController) hub->ImpactDataController->UpdateData();
  WalletPanelRequests::ShowProcessing(true, "PRC1");
}

WalletTransactionTab::Shown WalletTransactionTab::ShownPanel() const {
  if (_verifyPanel && _verifyPanel->ActiveSelf()) return Shown::Verify;
  if (_transferPanel && _transferPanel->ActiveSelf()) return Shown::Transfer;
  if (_limitPanel && _limitPanel->ActiveSelf()) return Shown::Limit;
  return Shown::None;
}

std::string WalletTransactionTab::Text(const std::string& name) const {
  const std::pair<const char*, const engine::Ref<engine::Text>*> texts[] = {
      {"verifyLabel", &_verifyLabel},   {"verifyFailure", &_verifyFailure}, {"transferFailure", &_transferFailure},
      {"idLabel", &_idLabel},           {"currentAmount", &_currentAmount}, {"currentWithdraw", &_currentWithdraw},
      {"minimum", &_minimum},           {"required", &_required},           {"limitMinimum", &_limitMinimum},
      {"infoRequired", &_infoRequired}, {"infoMinimum", &_infoMinimum}};
  for (const auto& [n, t] : texts)
    if (name == n) return TextOf(*t);
  return {};
}

bool WalletTransactionTab::IsTextShown(const std::string& name) const {
  if (name == "verifyFailure") return _verifyFailure && _verifyFailure->GetGameObject().ActiveSelf();
  if (name == "transferFailure") return _transferFailure && _transferFailure->GetGameObject().ActiveSelf();
  return !Text(name).empty();
}
