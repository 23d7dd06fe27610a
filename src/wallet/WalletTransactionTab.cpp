/*
 * Decides which of the verify, transfer and limit panels is shown and keeps the panels in step
 * with the transfer and verification flow. Events from WalletFlow arrive through the subscriptions
 * made in OnEnable and are passed on to the panels; button presses raise WalletPanelRequests
 * events or change a view. A change of the tab's view copies _view, edits the copy and hands it to
 * Apply, which writes it to the objects and stores it. Initialize and ActivatePanel both run the
 * open rule again, so balance, history and pay ID are read anew at those moments.
 */
#include "wallet/WalletTransactionTab.h"

#include "records/CloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletValues.h"

namespace {

// Falls back to the key itself while the localisation service is missing, so the player sees a raw
// key rather than an empty text.
std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}

// Returns a copy, so a caller such as CheckIfIDVerificated works with one set of values
// throughout. Without the service it gets the defaults of RemoteGameConfigData.
RemoteGameConfigData GameConfig() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData : RemoteGameConfigData{};
}

// A missing hub or controller counts as not claimed, and ShowFirstTradeElements then shows the
// first-trade elements.
bool FirstTransferClaimed() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->WelcomeOfferDataController &&
         hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsFirstTransferClaimed;
}

}  // namespace

// The root stays inactive while the parts are built and the empty view is applied, so the tab
// starts with its panels in place and its content hidden.
WalletTransactionTab* WalletTransactionTab::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("WalletTransactionTab", &parent);
  root->SetActive(false);
  auto* tab = root->AddComponent<WalletTransactionTab>();
  tab->_parts = BuildParts(*root);
  tab->Apply(View{});
  root->SetActive(true);
  return tab;
}

WalletTransactionTab::Parts WalletTransactionTab::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  parts.Content = content;
  parts.Verify = WalletVerifyPanel::Create(content->GetTransform());
  parts.Transfer = WalletTransferPanel::Create(content->GetTransform());
  parts.Limit = WalletLimitPanel::Create(content->GetTransform());
  engine::GameObject* info = engine::GameObject::Create("InfoPanels", &root.GetTransform());
  parts.InfoParent = info;
  const char* names[] = {"VerifyIdInfo", "SignUpInfo", "FirstTradeInfo"};
  for (int i = 0; i < 3; ++i) parts.InfoPanels[i] = engine::GameObject::Create(names[i], &info->GetTransform());
  // Both amount texts hang under the first info panel, so they are visible only together with it.
  engine::Transform* first = &parts.InfoPanels[0]->GetTransform();
  parts.InfoRequired = engine::GameObject::Create("InfoRequired", first)->AddComponent<engine::Text>();
  parts.InfoMinimum = engine::GameObject::Create("InfoMinimum", first)->AddComponent<engine::Text>();
  return parts;
}

// The limit comes before the pay ID: a player whose wallet is not open gets Limit even with a
// verified ID. Only for an open wallet does an empty ID give Verify and a present one Transfer.
// None is not among the results.
WalletTransactionTab::Shown WalletTransactionTab::OpenRule(float balance, float minDisplay, float minTransfer,
                                                           int historyCount, const std::string& verifiedPayId) {
  if (!WalletFlow::IsWalletOpen(balance, minDisplay, minTransfer, historyCount)) return Shown::Limit;
  return verifiedPayId.empty() ? Shown::Verify : Shown::Transfer;
}

void WalletTransactionTab::Start() {
  if (Verify()) Verify()->HideFailure();
  if (Transfer()) Transfer()->HideFailure();
}

void WalletTransactionTab::OnEnable() {
  // The flow's news reaches the panels while the tab's content is hidden too: the page keeps the
  // tab enabled, the panels hear it through the tab.
  _subscriptions += WalletFlow::OnTransferRefused.Subscribe(this, [this](TransferErrorPanel::TransferErrorType type) {
    if (type == TransferErrorPanel::TransferErrorType::InsufficientBalance && Transfer()) Transfer()->PulseMinimum();
  });
  // A sent transfer locks the button. The settled event below does not simply unlock it but asks
  // the button rule again with the current balance and rate.
  _subscriptions += WalletFlow::OnTransferSent.Subscribe(this, [this] {
    if (Transfer()) Transfer()->SetTransferEnabled(false);
  });
  _subscriptions += WalletFlow::OnTransferSettled.Subscribe(this, [this] {
    if (Transfer())
      Transfer()->SetTransferEnabled(
          WalletFlow::TransferButtonAfterResult(WalletValues::Balance(), WalletFlow::Rate()));
  });
  _subscriptions += WalletFlow::OnTransferAnswered.Subscribe(this, [this](const std::optional<std::string>& failure) {
    if (failure && Transfer()) Transfer()->ShowFailure(*failure);
  });
  _subscriptions += WalletFlow::OnHistoryRead.Subscribe(this, [this] { SetTransactionHistory(); });
  _subscriptions += WalletFlow::OnCurrencyRefreshed.Subscribe(this, [this] {
    if (Transfer()) Transfer()->ShowMinimum(WalletTransferPanel::MinimumText(GameConfig().MinTransferInitialDisplay));
  });
  _subscriptions += WalletFlow::OnPriceRead.Subscribe(this, [this](float rate) {
    const float balance = WalletValues::Balance();
    if (!Transfer()) return;
    Transfer()->ShowPrice(WalletTransferPanel::CoinText(balance, rate), WalletTransferPanel::WithdrawText(balance));
    // The button waited for the price.
    WalletFlow* flow = WalletFlow::Instance();
    // This handler can enable the button but not disable it: a price that fails the rule leaves it
    // as it is, and a pending transfer keeps it locked until OnTransferSettled.
    if (!(flow && flow->IsTransferPending()) && WalletFlow::TransferButtonAfterResult(balance, rate))
      Transfer()->SetTransferEnabled(true);
  });
  _subscriptions += WalletFlow::OnVerificationSent.Subscribe(this, [this] {
    if (Verify()) Verify()->SetVerifyEnabled(false);
  });
  _subscriptions += WalletFlow::OnVerificationAnswered.Subscribe(this, [this](int status, const std::string& key) {
    // An empty key is not looked up but passed on as an empty text, which Answered takes as no new
    // failure text.
    if (Verify()) Verify()->Answered(status, key.empty() ? std::string() : Translate(key));
  });
  _subscriptions += WalletFlow::OnFirstTradeChanged.Subscribe(this, [this] { ShowFirstTradeElements(); });
}

// Pairs with the subscriptions of OnEnable. Without it a second enable would add the handlers
// again, and one refusal would pulse the minimum twice.
void WalletTransactionTab::OnDisable() { _subscriptions.Clear(); }

void WalletTransactionTab::Initialize() {
  if (Verify()) {
    Verify()->HideFailure();
    Verify()->SetVerifyEnabled(true);
  }
  // The button of a transfer answered long ago comes back once there is something to send again.
  WalletFlow* flow = WalletFlow::Instance();
  if (Transfer() && !(flow && flow->IsTransferPending()))
    Transfer()->SetTransferEnabled(WalletFlow::TransferButtonAfterResult(WalletValues::Balance(), WalletFlow::Rate()));
  CheckIfIDVerificated();
  SetCurrencyUI();
}

void WalletTransactionTab::ShowFirstTradeElements() {
  if (Transfer()) Transfer()->ShowFirstTrade(!FirstTransferClaimed());
}

// Shows the content and runs the open rule again, since the balance or pay ID may have changed
// while it was hidden. Unlike Initialize it asks for no price.
void WalletTransactionTab::ActivatePanel() {
  View view = _view;
  view.ContentShown = true;
  Apply(view);
  if (Verify()) {
    Verify()->SetVerifyEnabled(true);
    Verify()->HideFailure();
  }
  CheckIfIDVerificated();
  ShowFirstTradeElements();
}

// Only the content flag changes. The info pop-ups hang beside the content, not under it, so their
// flags and visibility are not touched here.
void WalletTransactionTab::DeactivatePanel() {
  View view = _view;
  view.ContentShown = false;
  Apply(view);
}

void WalletTransactionTab::ShowPanel(Shown panel) {
  View view = _view;
  view.Panel = panel;
  Apply(view);
}

// Runs OpenRule on freshly read values and shows the panel it picks. The open check gets two
// minimums: the displayed one from the configuration and the one WalletValues works out for this
// player.
bool WalletTransactionTab::CheckIfIDVerificated() {
  ShowPanel(Shown::None);
  const float balance = WalletValues::Balance();
  const RemoteGameConfigData config = GameConfig();
  const std::string payId = WalletValues::VerifiedPayId();
  const Shown shown = OpenRule(balance, config.MinTransferInitialDisplay, WalletValues::GetMinTransfer(),
                               WalletValues::History().Count, payId);
  switch (shown) {
    case Shown::Verify:
      ShowPanel(Shown::Verify);
      // The prompt replaces whatever stood in the pay ID field, so each run of the rule that ends
      // here resets the player's input.
      if (Verify()) Verify()->Prompt(Translate("CRV1"), Translate("WALLET_PANEL_VERIFY_ID"));
      return false;
    case Shown::Transfer:
      // Raised while no panel is shown. The identity and rows are then filled in before the panel
      // appears, so it does not open with old values.
      WalletPanelRequests::OnValidWalletOpened.Raise();
      if (Transfer()) Transfer()->ShowIdentity(payId);
      SetTransactionHistory();
      ShowPanel(Shown::Transfer);
      return true;
    // Stands for Limit, the one result of OpenRule left over.
    default:
      ShowPanel(Shown::Limit);
      if (Limit()) Limit()->Show(balance, config.MinTransferInitialDisplay);
      return false;
  }
}

void WalletTransactionTab::SetCurrencyUI() {
  if (Transfer()) Transfer()->ShowMinimum(WalletTransferPanel::MinimumText(GameConfig().MinTransferInitialDisplay));
  WalletPanelRequests::OnPriceQueryRequested.Raise();
}

// Can be called freely: the panel compares the new rows with the ones it shows before it rebuilds
// anything.
void WalletTransactionTab::SetTransactionHistory() {
  if (Transfer()) Transfer()->ShowRows(WalletTransferPanel::RowsOf(WalletValues::History()));
}

void WalletTransactionTab::InfoButtonPressed(int infoIndex) {
  View view = _view;
  // The parent opens for any index; only the three known ones show a panel.
  view.InfoShown = true;
  if (infoIndex >= 0 && infoIndex <= 2) view.InfoPanels[static_cast<size_t>(infoIndex)] = true;
  // Index 0 also tells what is missing up to the player's own minimum: with a minimum of 5 and a
  // balance of 3.5 the required amount is 5 - 3.5 = 1.5. The figure comes from GetMinTransfer, not
  // from the MinTransferInitialDisplay value the limit panel gets. Other indexes leave both texts
  // as they were.
  if (infoIndex == 0) {
    const float minimum = WalletValues::GetMinTransfer();
    view.InfoRequired = WalletNumberText::General(minimum - WalletValues::Balance()) + " USD";
    view.InfoMinimum = WalletNumberText::General(minimum) + " USD";
  }
  Apply(view);
}

void WalletTransactionTab::CloseInfoPanel() {
  View view = _view;
  view.InfoShown = false;
  // All three flags are cleared because presses add up: index 1 followed by index 2 leaves both
  // panels set until this call.
  view.InfoPanels = {};
  Apply(view);
}

void WalletTransactionTab::GoToCorvaniToCopyID() { WalletPanelRequests::OnCopyIdLinkRequested.Raise(); }
void WalletTransactionTab::DisplayVerifcationInfoButton() { WalletPanelRequests::OnPayIdPopUpRequested.Raise(); }
// This button, FirstTradeButton and ClaimTaskFirstTrade raise the same request without arguments,
// so a listener cannot tell them apart.
void WalletTransactionTab::SignUpCorvaniButtonPressed() { WalletPanelRequests::OnMicroTaskPanelOpenRequested.Raise(); }
void WalletTransactionTab::FirstTradeButton() { WalletPanelRequests::OnMicroTaskPanelOpenRequested.Raise(); }
void WalletTransactionTab::ClaimTaskFirstTrade() { WalletPanelRequests::OnMicroTaskPanelOpenRequested.Raise(); }
void WalletTransactionTab::CheckFirstTradeStatus() { WalletPanelRequests::OnFirstTradeCheckRequested.Raise(); }

// Writes the whole view, not just what changed, so applying the same view twice gives the same
// result. The panels get only their shown flag from here and keep everything else in views of
// their own.
void WalletTransactionTab::Apply(const View& view) {
  if (Verify()) Verify()->SetShown(view.Panel == Shown::Verify);
  if (Transfer()) Transfer()->SetShown(view.Panel == Shown::Transfer);
  if (Limit()) Limit()->SetShown(view.Panel == Shown::Limit);
  if (_parts.InfoRequired) _parts.InfoRequired->SetText(view.InfoRequired);
  if (_parts.InfoMinimum) _parts.InfoMinimum->SetText(view.InfoMinimum);
  for (size_t i = 0; i < 3; ++i)
    if (_parts.InfoPanels[i]) _parts.InfoPanels[i]->SetActive(view.InfoPanels[i]);
  if (_parts.InfoParent) _parts.InfoParent->SetActive(view.InfoShown);
  if (_parts.Content) _parts.Content->SetActive(view.ContentShown);
  _view = view;
}

void WalletTransactionTab::ExpandTransactionsButtonPressed() {
  if (Transfer()) Transfer()->ExpandTransactions(WalletValues::History().Count);
}
