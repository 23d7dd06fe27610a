/*
 * Turns wallet requests into server calls and raises events with what came back. OnEnable connects
 * the request events and the call results to private handlers, so a transfer or verification
 * starts in one handler and its answer arrives later in another. Members carry what must last
 * between the two: the balance before the transfer, the analytics id, the flag for the page's own
 * verification and the count of cash-rally claims. QueryPrice supplies the rate by which Transfer
 * multiplies the balance. Records are reached through the hub, and null checks let handlers run
 * without it.
 */
#include "wallet/WalletFlow.h"

#include <utility>

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Json.h"
#include "platform/engine/Numbers.h"
#include "platform/http/HttpClient.h"
#include "platform/sdk/UrlOpener.h"
#include "records/BasicCloudSaveDataController.h"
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
#include "services/GoogleSignInManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelControl.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStatusTexts.h"
#include "wallet/WalletTransactionTab.h"
#include "wallet/WalletValues.h"
#include "wallet/WalletVerifyPanel.h"

namespace {

CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// Returns a copy of the settings, or default-constructed ones when there is no remote config
// manager.
RemoteGameConfigData GameConfig() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData : RemoteGameConfigData{};
}

// A page that does not exist counts as inactive, so a transfer result then takes the short path.
bool IsPageActive() {
  WalletPanelControl* page = WalletPanelControl::Instance();
  return page && page->IsActive;
}

// What the pay-ID field shows now (the analytics and the 503 rule report it as typed).
std::string TypedPayId() {
  // Walks from the page to its tab to the verify panel; a gap anywhere on that path gives an empty
  // string.
  WalletPanelControl* page = WalletPanelControl::Instance();
  WalletTransactionTab* tab = page ? page->TransactionTab() : nullptr;
  WalletVerifyPanel* verify = tab ? tab->Verify() : nullptr;
  return verify ? verify->State().PayId : std::string();
}

}  // namespace

WalletFlow* WalletFlow::Ensure() {
  // An existing flow is reused, so panel factories can call this repeatedly. A second flow would
  // subscribe to the same requests and act on them twice.
  if (WalletFlow* flow = Instance()) return flow;
  return engine::GameObject::Create("WalletFlow")->AddComponent<WalletFlow>();
}

// Kept across scene loads on its own object: one flow for the app session.
void WalletFlow::Awake() { ClaimInstance(this, true); }

void WalletFlow::OnDestroy() { ReleaseInstance(this); }

// Subscriptions are gathered in one set that OnDisable clears, so switching the component off and
// on again does not leave a handler connected twice.
void WalletFlow::OnEnable() {
  _subscriptions += WalletPanelRequests::OnTransferRequested.Subscribe(this, [this] { Transfer(); });
  _subscriptions +=
      WalletPanelRequests::OnVerifyRequested.Subscribe(this, [this](const std::string& typed) { Verify(typed); });
  _subscriptions +=
      WalletPanelRequests::OnPriceQueryRequested.Subscribe(this, [this] { StartCoroutine(QueryPrice()); });
  _subscriptions += WalletPanelRequests::OnValidWalletOpened.Subscribe(this, [this] { ValidWalletOpened(); });
  _subscriptions +=
      WalletPanelRequests::OnFirstTradeCheckRequested.Subscribe(this, [this] { CheckFirstTradeStatus(); });
  _subscriptions += WalletPanelRequests::OnPayIdPopUpRequested.Subscribe(this, [] {
    if (CorvaniIDVerificationPanel* popUp = CorvaniIDVerificationPanel::Instance()) popUp->DisplayPanel(false);
  });
  _subscriptions += WalletPanelRequests::OnCopyIdLinkRequested.Subscribe(
      this, [] { sdk::UrlOpener::OpenUrl(GameConfig().CorvaniCopyID); });
  // Verification answers arrive here whether Verify or CheckPayId sent the id; _verificationOut
  // tells the two apart.
  _subscriptions += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      this, [this](const CloudWalletController::IDVerificationResponse& r) { VerificationResulted(r); });
  _subscriptions += CloudWalletController::OnCorvaniTransferResulted.Subscribe(
      this, [this](int s, const std::string& m, const std::string&) { TransferResulted(s, m); });
  _subscriptions += CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe(
      this, [this](const std::string& index, int status) { MicroTaskClaimResulted(index, status); });
  _subscriptions +=
      WalletPanelRequests::OnMicroTaskClaimRequested.Subscribe(this, [this](int index) { ClaimMicroTask(index); });
  _subscriptions +=
      WalletPanelRequests::OnPayIdCheckRequested.Subscribe(this, [this](const std::string& id) { CheckPayId(id); });
  _subscriptions += WalletPanelRequests::OnWelcomeOfferReadRequested.Subscribe(this, [this] { ReadWelcomeOffer(); });
  _subscriptions += WalletPanelRequests::OnImpactReadRequested.Subscribe(this, [this] { ReadImpact(); });
  _subscriptions +=
      WalletPanelRequests::OnWelcomeOfferTimeRequested.Subscribe(this, [this] { ReadWelcomeOfferTime(); });
  _subscriptions +=
      WalletPanelRequests::OnCashRallyProgressRequested.Subscribe(this, [this] { ReadCashRallyProgress(); });
  _subscriptions += WalletPanelRequests::OnCashRallyClaimRequested.Subscribe(
      this, [this](int taskId, float price) { ClaimCashRally(taskId, price); });
  _subscriptions += WalletPanelRequests::OnFirstMatchPlayRequested.Subscribe(this, [this] { MarkFirstMatchPlayed(); });
  _subscriptions += WalletPanelRequests::OnGoogleSignInRequested.Subscribe(this, [] {
    if (GoogleSignInManager* google = GoogleSignInManager::Instance()) google->SignInGoogle();
  });
  _subscriptions += WalletPanelRequests::OnGoogleTaskDone.Subscribe(this, [this] { MarkGoogleTaskDone(); });
  _subscriptions += CloudCodeManager::OnFunctionAnswered.Subscribe(
      this, [this](const std::string& function, const CloudCodeManager::CallResult& r) {
        // This event reports cloud functions by name, so other functions are skipped, as are rally
        // answers when no claim of this flow is out. The count drops before the event is raised,
        // so a listener that claims again at once starts from the right number.
        if (function != "claimRallyCashTask" || _rallyClaimsOut == 0) return;
        --_rallyClaimsOut;
        // No reply at all reads as the client's 666.
        OnCashRallyClaimAnswered.Raise(r.Reply.is_object() ? r.Reply.value("status", 666) : 666);
      });
}

void WalletFlow::OnDisable() { _subscriptions.Clear(); }

// Reads the coin price and stores its inverse as the rate. A failed request, a body without a
// price or an unusable number ends the routine early, leaving the previous rate in place and
// raising no OnPriceRead.
engine::Routine WalletFlow::QueryPrice() {
  std::string base = engine::Settings::GetString(ExchangeApiUrlKey, DefaultExchangeApiUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Counts queries in flight, since several can overlap. The count goes down as soon as the wait
  // ends, before the reply is judged, so the failure exits below need no bookkeeping of their own.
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
  // The price is read as text and parsed afterwards. A body that is not a JSON object and an
  // object without the field both give an empty string, which ends the routine without a warning.
  std::string price = json && json->is_object() ? json->value("price", std::string()) : std::string();
  double value = 0;
  if (price.empty()) co_return;
  // Writing the test as !(value > 0) rejects zero and negatives, which would spoil the division,
  // and also NaN, for which value <= 0 would be false.
  if (!engine::TryParseDouble(price, value) || !(value > 0)) {
    engine::Debug::LogWarning("The exchange price is not a positive number: {0}", price);
    co_return;
  }
  // The price is dollars per coin and the rate is coins per dollar: a price of "4" gives 0.25, so
  // a balance of 20 becomes 5 coins.
  _currentRate = static_cast<float>(1.0 / value);
  OnPriceRead.Raise(_currentRate);
}

// Reports the first valid opening of the wallet. The stored count gates it: at 0 the events go out
// and the count becomes 1, and later calls return on the first line.
void WalletFlow::ValidWalletOpened() {
  if (PlayerPrefsManager::ValidWalletOpenCount() != 0) return;
  const float balance = WalletValues::Balance();
  CloudSaveController* hub = Hub();
  bool verifyClaimed = hub && hub->WelcomeOfferDataController &&
                       hub->WelcomeOfferDataController->WelcomeOfferData.Data.IsAccountVerifyClaimed;
  ImpactCloudSaveDataController* impact = hub ? hub->ImpactDataController : nullptr;
  bool firstTrade = impact && impact->IsTaskCompleted(ImpactDataType::FirstTradeComplete);
  bool signup = impact && impact->IsTaskCompleted(ImpactDataType::IsCorvaniSignup);
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->ValidWalletOpen(balance >= WalletValues::GetMinTransfer(), verifyClaimed && !firstTrade,
                             WalletValues::VerifiedPayId(), signup ? 1 : 0);
  if (AttributionController* attribution = AttributionController::Instance())
    attribution->SendAttributionEvent(AttributionConstants::valid_wallet_achieved);
  // The count rises even when an analytics or attribution controller is absent, so the report is
  // not tried again later.
  PlayerPrefsManager::SetValidWalletOpenCount(PlayerPrefsManager::ValidWalletOpenCount() + 1);
}

// Sends the whole balance. The account-age check comes before the balance check, so an account
// that fails both hears only TimeNotPassed. Each refusal raises OnTransferRefused and leaves the
// balance and the overlay untouched.
void WalletFlow::Transfer() {
  if (!Utilities::IsTimePassedAfterAccountCreation(WalletValues::TransferBlockDuration())) {
    if (TransferErrorPanel* errors = TransferErrorPanel::Instance())
      errors->ActivatePanel(TransferErrorPanel::TransferErrorType::TimeNotPassed);
    OnTransferRefused.Raise(TransferErrorPanel::TransferErrorType::TimeNotPassed);
    return;
  }
  float balance = WalletValues::Balance();
  // A balance equal to the minimum passes: with a minimum of 5, 5 is sent and 4.99 is refused.
  if (balance < WalletValues::GetMinTransfer()) {
    OnTransferRefused.Raise(TransferErrorPanel::TransferErrorType::InsufficientBalance);
    if (TransferErrorPanel* errors = TransferErrorPanel::Instance())
      errors->ActivatePanel(TransferErrorPanel::TransferErrorType::InsufficientBalance);
    return;
  }
  WalletPanelRequests::ShowProcessing(false, "PRC6");
  std::string payId = WalletValues::VerifiedPayId();
  // Kept in a member so that TransferResulted can report the outcome under the same id as this
  // request.
  _analyticsTransactionId = engine::NewGuid();
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->CoinRequest(payId, _analyticsTransactionId);
  // Both amounts come from the local copy of the balance, because the record is set to 0 a few
  // lines below. With a balance of 20 and a rate of 0.25, withdraw stands for 20 and transfer for
  // 5.
  std::string withdraw = WalletNumberText::N8(balance);
  std::string transfer = WalletNumberText::N8(balance * _currentRate);
  // Shown as 0 until the result; kept to show again if the balance cannot be read back.
  _balanceBeforeTransfer = balance;
  if (CloudSaveController* hub = Hub(); hub && hub->USDDataController) hub->USDDataController->USDData.Data = 0;
  engine::Debug::Log("Transfer Amount will be: {0}--{1}", transfer, withdraw);
  // Raised once the record is cleared and the transfer is marked pending, so listeners see that
  // state, and before the call goes out.
  OnTransferSent.Raise();
  if (CloudWalletController* wallet = CloudWalletController::Instance())
    wallet->TransferAssets(payId, transfer, withdraw, GromvarConstants::AppConstants::CLOUD_WithdrawCurrency);
}

// Ends the pending state after a result, whatever its status. The balance is read back first; the
// overlay and the button follow only after that wait.
engine::Task<void> WalletFlow::RefreshBalanceAfterTransfer() {
  CloudSaveController* hub = Hub();
  if (hub && hub->USDDataController) {
    RecordReadOutcome read = co_await hub->USDDataController->UpdateData().Guard(this);
    // The hub is fetched again because it may have gone away during the wait.
    hub = Hub();
    // Only a read that is not Fresh restores the saved amount. After a fresh read the record
    // already holds the server's balance, and writing the old amount back would show money that
    // has been sent.
    if (read != RecordReadOutcome::Fresh && _balanceBeforeTransfer && hub && hub->USDDataController)
      hub->USDDataController->USDData.Data = *_balanceBeforeTransfer;
  }
  // Cleared before the events below, so their listeners find IsTransferPending() false.
  _balanceBeforeTransfer.reset();
  CloudSaveController::OnUSDDataUpdated.Raise();
  WalletPanelRequests::HideProcessing();
  OnTransferSettled.Raise();
}

// Reads the history, then the bank. The two are independent: a history read that is not fresh
// suppresses OnHistoryRead but the bank is still read. A fresh bank read also starts a new price
// query, which updates the rate.
engine::Task<void> WalletFlow::RereadAfterTransfer() {
  CloudSaveController* hub = Hub();
  if (hub && hub->TransactionHistoryDataController) {
    RecordReadOutcome read = co_await hub->TransactionHistoryDataController->UpdateData().Guard(this);
    if (read == RecordReadOutcome::Fresh) OnHistoryRead.Raise();
  }
  hub = Hub();
  if (hub && hub->BankDataController) {
    RecordReadOutcome read = co_await hub->BankDataController->UpdateData().Guard(this);
    if (read == RecordReadOutcome::Fresh) {
      OnCurrencyRefreshed.Raise();
      StartCoroutine(QueryPrice());
    }
  }
}

// Starts the re-reads without waiting for them. Their events may therefore come after
// OnTransferAnswered and after this method has returned.
void WalletFlow::TransferResulted(int status, const std::string& message) {
  // The balance, the overlay and the button come back whatever page is shown, and so does the
  // history of a transfer that went through, so its row is there when the player comes back.
  RefreshBalanceAfterTransfer();
  if (!IsPageActive()) {
    // Away from the page, a status of 502 still re-reads history and bank, while 400 only
    // refreshes the balance.
    if (RereadsHistory(status)) RereadAfterTransfer();
    return;
  }
  engine::Debug::Log("Corvani Transfer Complete. Result: {0} message: {1}", status, message);
  std::string meaning = WalletStatusTexts::TransferMeaning(status);
  if (!meaning.empty()) engine::Debug::Log("{0}", meaning);
  // An empty optional tells listeners to leave the shown text alone.
  OnTransferAnswered.Raise(WalletStatusTexts::TransferFailureText(status));
  if (RereadsHistory(status)) RereadAfterTransfer();
  // Only 200 is reported as a success. A 500 or 502 re-reads the history as well but is reported
  // as failed.
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->CoinRequestResulted(WalletValues::VerifiedPayId(), status, status == 200, _analyticsTransactionId);
}

// Sends a pay ID typed on the page. Without a Google sign-in it raises the sign-in prompt instead
// and sends nothing.
void WalletFlow::Verify(const std::string& typed) {
  CloudAuthManager* auth = CloudAuthManager::Instance();
  if (!auth || !auth->IsGoogleAuthenticated(false)) {
    WalletPanelRequests::OnGoogleSignInPromptRequested.Raise();
    return;
  }
  // Surrounding spaces are dropped, and an ID that is then empty stops here, before an overlay is
  // shown that no answer would close.
  std::string id = Utilities::GetTrimmedString(typed);
  if (id.empty()) return;
  WalletPanelRequests::ShowProcessing(false, "PRC2");
  // Set before the call, so that even an answer arriving during it finds the flag and hides the
  // page's overlay.
  _verificationOut = true;
  OnVerificationSent.Raise();
  if (CloudWalletController* wallet = CloudWalletController::Instance()) wallet->VerifyCorvaniID(id);
}

// Waits for the authentication record before raising OnAccountVerified, so listeners that open the
// tab run after the read. Without a hub or controller the event is raised directly.
engine::Task<void> WalletFlow::RereadAuthAndActivate() {
  CloudSaveController* hub = Hub();
  if (hub && hub->PlayerAuthDataController) co_await hub->PlayerAuthDataController->UpdateData().Guard(this);
  OnAccountVerified.Raise();
}

// Handles every verification answer. Status 200 marks the account verified and re-reads the
// record; the listed refusals bring up the pop-up; any other status gives listeners an empty
// message key and opens nothing.
void WalletFlow::VerificationResulted(const CloudWalletController::IDVerificationResponse& reply) {
  const int status = reply.status;
  engine::Debug::Log("Corvani ID Verification Complete. Result: {0} message: {1}", status, reply.message.value_or(""));
  // The page's overlay; the pay-ID pop-up and the micro-task card close their own.
  if (std::exchange(_verificationOut, false)) WalletPanelRequests::HideProcessing();
  // Taken before OnVerificationAnswered is raised, because a listener could change the field.
  std::string typed = TypedPayId();
  std::string meaning = WalletStatusTexts::VerificationMeaning(status);
  const bool refused =
      status == 400 || status == 401 || status == 409 || status == 422 || status == 502 || status == 503;
  OnVerificationAnswered.Raise(status, refused ? WalletStatusTexts::VerificationMessageKey(status) : std::string());
  if (status == 200) {
    WalletPanelControl::SetCorvaniAccountVerified();
    RereadAuthAndActivate();
  } else if (refused) {
    if (!meaning.empty()) engine::Debug::Log("{0}", meaning);
    if (CorvaniIDVerificationPanel* popUp = CorvaniIDVerificationPanel::Instance()) popUp->DisplayPanel(false);
    // Only 503 keeps the typed ID in the player's preferences; the other refusals leave the stored
    // one as it was.
    if (status == 503) PlayerPrefsManager::SetPlayerCorvaniID(typed);
  }
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->WalletIdControl(typed, status == 200, status);
}

void WalletFlow::MicroTaskClaimResulted(const std::string& taskIndex, int status) {
  OnFirstTradeChanged.Raise();
  // Stays -1 unless the index text parses, which keeps it outside the range tested below.
  int index = -1;
  engine::TryParseInt(taskIndex, index);
  if (PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session())
    session->MicroTaskClaimResulted("microtask_claim_result", status, index);
  // Status 422 is handled like 200: the local record is marked claimed and the claimed event is
  // sent. Other statuses only hide the overlay and tell the listeners.
  if (status == 200 || status == 422) {
    // The position in this table is the task index, so index 1 gives microtask_google_claimed. Its
    // order and the upper limit of 4 below must change together.
    static const char* const kClaimed[] = {"microtask_firstmatch_claimed", "microtask_google_claimed",
                                           "microtask_kyc_claimed", "microtask_verifyid_claimed",
                                           "microtask_firsttrade_claimed"};
    // The length test accepts a single digit only, so "3" is known while "03" is not, although
    // both parse to 3. This also guards the table lookup.
    bool known = taskIndex.size() == 1 && index >= 0 && index <= 4;
    CloudSaveController* hub = Hub();
    if (known && hub && hub->WelcomeOfferDataController) hub->WelcomeOfferDataController->SetQuestClaimData(index);
    WalletPanelRequests::HideProcessing();
    if (known)
      if (PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session())
        session->SendMicroTaskAnalyticsData(kClaimed[index]);
  } else {
    WalletPanelRequests::HideProcessing();
  }
  // Raised last, after the local record is marked, so listeners that read the record see the
  // claim.
  OnMicroTaskClaimAnswered.Raise(taskIndex, status);
}

void WalletFlow::ClaimMicroTask(int index) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogWarning("A micro-task claim cannot be sent: no cloud code client");
    // Goes through the normal result path with status 0, so the overlay is hidden and listeners
    // get an answer although nothing was sent.
    MicroTaskClaimResulted(std::to_string(index), 0);
    return;
  }
  // The index travels as text and comes back as text in OnClaimMicroTaskCompleted, where
  // MicroTaskClaimResulted parses it.
  code->CloudCodeClaimMicroTask(std::to_string(index));
}

void WalletFlow::MarkFirstMatchPlayed() {
  CloudSaveController* hub = Hub();
  if (!hub || !hub->PlayerBasicDataController) return;
  // The flag is set in the local record first, then that record is saved; the reverse order would
  // save it without the flag.
  hub->PlayerBasicDataController->SetFirstMatchCompleted();
  hub->PlayerBasicDataController->SavePlayerBasicData();
}

void WalletFlow::MarkGoogleTaskDone() {
  CloudSaveController* hub = Hub();
  if (!hub || !hub->WelcomeOfferDataController) return;
  // Quest 1 is the Google task, the same index as in the claim table above.
  hub->WelcomeOfferDataController->SetQuestCompleteData(1);
  hub->WelcomeOfferDataController->SavePlayerWelcomeOfferData();
}

// Leaves _verificationOut alone, so the answer does not close the page's overlay; the caller
// closes its own.
void WalletFlow::CheckPayId(const std::string& id) {
  if (CloudWalletController* wallet = CloudWalletController::Instance()) wallet->VerifyCorvaniID(id);
}

void WalletFlow::ReadWelcomeOffer() {
  CloudSaveController* hub = Hub();
  // Started and not awaited; this flow raises no event of its own when the read ends.
  if (hub && hub->WelcomeOfferDataController) hub->WelcomeOfferDataController->UpdateData();
}

void WalletFlow::ReadImpact() {
  CloudSaveController* hub = Hub();
  if (hub && hub->ImpactDataController) hub->ImpactDataController->UpdateData();
}

// A missing start time is set, and waited for, before the remaining time is asked. An existing one
// is not overwritten, so opening the offer again does not restart it.
engine::Task<void> WalletFlow::ReadWelcomeOfferTime() {
  CloudSaveController* hub = Hub();
  if (hub && hub->WelcomeOfferDataController && hub->WelcomeOfferDataController->GetStartTime().empty())
    co_await hub->WelcomeOfferDataController->SetStartTime().Guard(this);
  CloudCodeManager::RefreshTime left;
  // Marked failed in advance, so without a cloud code client listeners still get an answer, and
  // one that says the time is unknown.
  left.Failed = true;
  if (CloudCodeManager* code = CloudCodeManager::Instance())
    left = co_await code->GetWelcomeOfferRemainingTime().Guard(this);
  OnWelcomeOfferTimeRead.Raise(left);
}

engine::Task<void> WalletFlow::ReadCashRallyProgress() {
  // Stays empty without a client, and listeners are told all the same.
  std::optional<CloudCodeManager::CashRallyProgressReply> progress;
  if (CloudCodeManager* code = CloudCodeManager::Instance())
    progress = co_await code->CloudCodeCashRallyProgress().Guard(this);
  OnCashRallyProgressRead.Raise(progress);
}

void WalletFlow::ClaimCashRally(int taskId, float price) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogWarning("A cash-rally claim cannot be sent: no cloud code client");
    // Raised directly and without counting, because no function answer will follow to lower the
    // count.
    OnCashRallyClaimAnswered.Raise(0);
    return;
  }
  // Counted before the call: an answer arriving while the count is still 0 would be dropped by the
  // filter in OnEnable.
  ++_rallyClaimsOut;
  code->CloudCodeClaimCashRally(taskId, price);
}

void WalletFlow::CheckFirstTradeStatus() {
  CloudSaveController* hub = Hub();
  // The read is only started here, so the overlay goes up without waiting for it.
  if (hub && hub->ImpactDataController) hub->ImpactDataController->UpdateData();
  WalletPanelRequests::ShowProcessing(true, "PRC1");
}
