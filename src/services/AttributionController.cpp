/*
 * Turns the state of the save data into attribution SDK calls. When the saves are loaded it checks
 * the first-trade flag of the impact record, then walks the transfer history, and routines send
 * what is due at the end of the frame. A device preference and a mark on each history row remember
 * what was handed over, so a repeated load event does not report it again. Only the instance that
 * claims the singleton starts the SDK and subscribes.
 */
#include "services/AttributionController.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/sdk/Attribution.h"
#include "records/CloudSaveController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "services/AttributionConstants.h"
#include "services/CloudAuthManager.h"

std::string AttributionController::AttributionAppToken() {
  return engine::Settings::GetString("attribution.appToken", "gv7k2m9q4x1b");
}

void AttributionController::Awake() {
  // A duplicate has to leave here, before it can start the SDK a second time.
  if (!ClaimInstance(this, true)) return;
  InitializeAttribution();
}

void AttributionController::InitializeAttribution() {
  sdk::Attribution::Start(AttributionAppToken(), "production", "verbose");
}

void AttributionController::OnEnable() {
  if (Instance() != this) return;  // a duplicate on its way out
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { CloudSaveDataReady(); });
}

void AttributionController::Start() {
  if (Instance() != this) return;
  auto* hub = CloudSaveController::Instance();
  // Covers saves that finished loading before this object subscribed, when the event is already
  // past. If the event comes as well, the stored preference stops a second first-trade report.
  if (hub && hub->IsLoadedData) CheckFirstTradeData();
}

void AttributionController::OnDisable() { _subscriptions.Clear(); }

void AttributionController::OnDestroy() { ReleaseInstance(this); }

void AttributionController::SendAttributionEvent(const std::string& eventToken) {
  sdk::Attribution::TrackEvent(eventToken);
}

void AttributionController::CloudSaveDataReady() {
  CheckFirstTradeData();
  CheckAttributionUnsentTransfers();
}

void AttributionController::CheckFirstTradeData() {
  auto* hub = CloudSaveController::Instance();
  if (!hub || !hub->ImpactDataController) return;
  if (!hub->ImpactDataController->ImpactData.Data.IsFirstTransferComplete || CheckIfFirstTradeDataSent()) return;
  // Stored before the send is queued: Start and the load event can both get here within one frame,
  // and the second call must already read 1.
  PlayerPrefsManager::SaveIntPlayerData(FirstTradeSentPref, 1);
  FirstTradeCompleted();
}

bool AttributionController::CheckIfFirstTradeDataSent() const {
  return PlayerPrefsManager::GetIntPlayerData(FirstTradeSentPref) == 1;
}

void AttributionController::FirstTradeCompleted() { StartCoroutine(SendFirstTradeDelayed()); }

engine::Routine AttributionController::SendFirstTradeDelayed() {
  co_await engine::EndOfFrame();
  // For the player id "abc" the last argument is "abcFirstTrade", the same text whenever that
  // player is reported. The id is read after the wait, and without a signed-in player only the
  // suffix remains.
  sdk::Attribution::TrackRevenue(AttributionConstants::Attribution_FirstTrade, FirstTradeRevenue, "USD",
                                 CloudAuthManager::CurrentPlayerId() + "FirstTrade");
}

void AttributionController::CheckAttributionUnsentTransfers() {
  auto* hub = CloudSaveController::Instance();
  auto* history = hub ? hub->TransactionHistoryDataController : nullptr;
  if (!history) return;
  bool any = false;
  for (auto& row : history->TransactionData.Data.Transactions) {
    // A row is due while S is 0 and E is false. Rows with another S stay unmarked, so a later load
    // event looks at them again.
    if (row.S != 0 || row.E) continue;
    StartCoroutine(SendTransferCompleteEvent(row));
    // Marked before the service confirms anything: a row is reported at most once.
    row.E = true;
    any = true;
  }
  // One save after the loop stores all new marks together; a pass that found nothing writes
  // nothing.
  if (any) history->SaveTransHistoryData();
}

void AttributionController::TransferCompleteEvent(const CS_PlayerTransectionsData& row) {
  StartCoroutine(SendTransferCompleteEvent(row));
}

// The row is taken by value because the routine resumes at the end of the frame, when the history
// list may have changed and a reference into it could dangle.
engine::Routine AttributionController::SendTransferCompleteEvent(CS_PlayerTransectionsData row) {
  co_await engine::EndOfFrame();
  // The sign of W is turned for the report: -25 goes out as 25. A row without R sends an empty
  // text.
  sdk::Attribution::TrackRevenue(AttributionConstants::Attribution_TransferUSD, -static_cast<double>(row.W), "USD",
                                 row.R.value_or(""));
}

void AttributionController::CorvaniTransferResulted(int /*status*/, const std::string& /*message*/,
                                                    const std::string& withdrawAmount) {
  double amount = 0;
  if (!engine::TryParseDouble(withdrawAmount, amount))
    engine::Debug::LogWarning("Transfer result with a withdraw amount that is not a number");
}
