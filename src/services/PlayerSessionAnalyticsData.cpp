/*
 * Reports game events to the cloud analytics. The event methods differ only in the values they
 * collect: each hands Send a name and a callback that fills an AnalyticsParameters, and Send logs,
 * fills and records. Most names come from the caller; the two Corvani tables translate a status
 * code into such a name and send nothing themselves. Between OnEnable and OnDisable two events are
 * also sent without a direct call, for a rise of the dollar balance and for a corrupted cloud
 * record.
 */
#include "services/PlayerSessionAnalyticsData.h"

#include <exception>

#include "platform/cloud/Analytics.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/AnalyticsParameters.h"
#include "services/RemoteConfigDataManager.h"

using P = AnalyticsParameters;

void PlayerSessionAnalyticsData::OnEnable() {
  // Both handlers capture this, so OnDisable has to drop them while the object still exists;
  // _subscriptions collects them for that one Clear.
  _subscriptions += PlayerBankCloudSaveController::OnPlayerUSDIncrease.Subscribe(
      this, [this](float amount) { PlayerUSDIncrease("increase_usd_balance", P::AmountText(amount)); });
  _subscriptions += CloudSaveController::OnCloudDataCorrupted.Subscribe(this, [this](const std::string& key) {
    // The dollar balance is the server's alone; its reads report nothing here.
    if (key != GromvarConstants::CloudDataConstants::CS_PlayerUSDData) SendCloudDataCorruptedEvent(key);
  });
}

void PlayerSessionAnalyticsData::OnDisable() { _subscriptions.Clear(); }

// The callback runs inside the try, so an exception while values are collected drops the event
// with a warning and does not reach the game code that reported it.
void PlayerSessionAnalyticsData::Send(const std::string& name, const std::function<void(AnalyticsParameters&)>& fill) {
  try {
    // Written before the values are collected, so the line also appears for an event that is
    // dropped afterwards; the values are not part of it.
    engine::Debug::Write(engine::LogLevel::Info, "Sending analytics data: " + name);
    AnalyticsParameters p;
    fill(p);
    // Assigned only after the callback returned: if it throws, parameters still holds the values
    // of an earlier event.
    parameters = p.Take();
    cloud::Analytics::RecordEvent(name, parameters);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("Analytics event {0} dropped: {1}", name, e.what());
  }
}

// A status without an event of its own gives nullopt, so the result must be tested before use;
// 200, for one, has no name here but has one in TransactionEventName.
std::optional<std::string> PlayerSessionAnalyticsData::VerificationEventName(int status) {
  switch (status) {
    case 401:
      return "corvani_id_verif_token_error";
    case 409:
      return "corvani_existing_id_error";
    case 422:
      return "corvani_invalid_id_error";
    case 502:
      return "corvani_data_fetch_error";
    case 503:
      return "corvani_cloud_save_error";
    default:
      return std::nullopt;
  }
}

// Kept apart from the verification table because the same status means different things: 422 is an
// invalid ID there and a cloud save error here.
std::optional<std::string> PlayerSessionAnalyticsData::TransactionEventName(int status) {
  switch (status) {
    case 200:
      return "corvani_trans_ok";
    case 401:
      return "corvani_trans_auth_token_error";
    case 422:
      return "corvani_trans_cloudsave_error";
    case 423:
      return "corvani_trans_nousd";
    case 424:
      return "corvani_trans_bankdata_empty";
    case 425:
      return "corvani_trans_insufficient_asset";
    case 428:
      return "corvani_player_not_verified";
    case 500:
      return "corvani_trans_unknown_server_error";
    case 502:
      return "corvani_trans_transfer_error";
    case 666:
      // Lies outside HTTP's range of 100 to 599, so it does not collide with a standard status
      // code.
      return "corvani_trans_timeout";
    default:
      return std::nullopt;
  }
}

// ---- Match

void PlayerSessionAnalyticsData::HuntModeStageStart(const std::string& analyticsCode, int stageID, int mapID,
                                                    int playerLevel, int characterType) {
  // The lambda may hold the arguments by reference because Send runs it before returning. The
  // quoted keys are what is sent, so renaming a C++ argument leaves the event unchanged while
  // editing a key does not.
  Send(analyticsCode, [&](P& p) {
    p.Int("stageID", stageID).Int("mapID", mapID).Int("playerLevel", playerLevel).Int("characterType", characterType);
  });
}

void PlayerSessionAnalyticsData::HuntModeStageEnd(const std::string& analyticsCode, int stageID, int mapID,
                                                  int playerRank, const std::string& endType, int playerLevel) {
  Send(analyticsCode, [&](P& p) {
    p.Int("stageID", stageID).Int("mapID", mapID).Int("playerRank", playerRank).Text("endType", endType);
    p.Int("playerLevel", playerLevel);
  });
}

void PlayerSessionAnalyticsData::CoopModeStageStart(const std::string& analyticsCode, int stageID, int mapID,
                                                    int playerLevel, int characterType) {
  Send(analyticsCode, [&](P& p) {
    p.Int("stageID", stageID).Int("mapID", mapID).Int("playerLevel", playerLevel).Int("characterType", characterType);
  });
}

void PlayerSessionAnalyticsData::CoopModeStageEnd(const std::string& analyticsCode, int stageID, int mapID,
                                                  int playerRank, const std::string& endType, int waveAchieved,
                                                  int earnedTrophy) {
  // Unlike the hunt mode's end event, this one carries the wave and the trophies but no player
  // level.
  Send(analyticsCode, [&](P& p) {
    p.Int("stageID", stageID).Int("mapID", mapID).Int("playerRank", playerRank).Text("endType", endType);
    p.Int("coop_wave_achieved", waveAchieved).Int("earned_trophy", earnedTrophy);
  });
}

void PlayerSessionAnalyticsData::SendMiniBossAnalyticsData(const std::string& analyticsCode, const std::string&,
                                                           const std::string& miniBossData) {
  // The player id comes from CloudPlayerId, not from an argument, and is added twice: once with no
  // name given and once as playerId.
  Send(analyticsCode, [&](P& p) { p.CloudPlayerId().CloudPlayerId("playerId").Text("miniBossData", miniBossData); });
}

// ---- Tutorials

void PlayerSessionAnalyticsData::SendNoParamAnalyticsData(const std::string& analyticsCode) {
  // An event without values still goes through Send, for the same log line and exception handling.
  Send(analyticsCode, [](P&) {});
}

void PlayerSessionAnalyticsData::TutorialGame2LevelAchieved(const std::string& analyticsCode, int playerLevel,
                                                            int time) {
  // The keys are the same as in TutorialGame3LevelAchieved; only analyticsCode can tell the two
  // events apart.
  Send(analyticsCode, [&](P& p) { p.Int("playerLevel", playerLevel).Int("levelAchieveTime", time); });
}

void PlayerSessionAnalyticsData::TutorialGame3LevelAchieved(const std::string& analyticsCode, int playerLevel,
                                                            int time) {
  Send(analyticsCode, [&](P& p) { p.Int("playerLevel", playerLevel).Int("levelAchieveTime", time); });
}

void PlayerSessionAnalyticsData::TutorialGame2End(const std::string& analyticsCode, int playerRank,
                                                  const std::string& endType) {
  Send(analyticsCode, [&](P& p) { p.Int("playerRank", playerRank).Text("endType", endType); });
}

void PlayerSessionAnalyticsData::TutorialGame3End(const std::string& analyticsCode, int playerRank,
                                                  const std::string& endType) {
  Send(analyticsCode, [&](P& p) { p.Int("playerRank", playerRank).Text("endType", endType); });
}

void PlayerSessionAnalyticsData::BattlePassRewardClicked(const std::string& analyticsCode, int claimedLevel) {
  Send(analyticsCode, [&](P& p) { p.Int("claimedLevel", claimedLevel); });
}

void PlayerSessionAnalyticsData::CoopModeTutorialGameEnd(const std::string& analyticsCode, int waveNumber) {
  Send(analyticsCode, [&](P& p) { p.Int("waveNumber", waveNumber); });
}

void PlayerSessionAnalyticsData::QuestsClicked(const std::string& analyticsCode,
                                               const std::string& currentQuestAchieved,
                                               const std::string& currentQuestType) {
  Send(analyticsCode,
       [&](P& p) { p.Text("currentQuestAchieved", currentQuestAchieved).Text("currentQuestType", currentQuestType); });
}

// ---- Progression

void PlayerSessionAnalyticsData::TrophyRoadLevelAchieved(const std::string& analyticsCode, int levelAchieved) {
  // The two level events carry the player id; the bestiary click after them does not.
  Send(analyticsCode, [&](P& p) { p.Int("levelAchieved", levelAchieved).CloudPlayerId(); });
}

void PlayerSessionAnalyticsData::BattlePassLevelAchieved(const std::string& analyticsCode, int levelAchieved) {
  Send(analyticsCode, [&](P& p) { p.Int("levelAchieved", levelAchieved).CloudPlayerId(); });
}

void PlayerSessionAnalyticsData::BeastiaryClick(const std::string& analyticsCode, int levelAchieved, int contentType) {
  Send(analyticsCode, [&](P& p) { p.Int("levelAchieved", levelAchieved).Int("bestiaryContentType", contentType); });
}

// ---- Wallet, exchange and records

void PlayerSessionAnalyticsData::PlayerUSDIncrease(const std::string& analyticsCode, const std::string& amount) {
  // The amount is sent as the text it arrives in; OnEnable has already formatted the float with
  // AmountText.
  Send(analyticsCode, [&](P& p) { p.Text("event_amount", amount).CloudPlayerId("player_id"); });
}

void PlayerSessionAnalyticsData::CorvaniVerificationError(const std::string& analyticsCode,
                                                          const std::string& receiverId, const std::string& requestId,
                                                          const std::string& playerID) {
  // Here player_id is the caller's value, not the one CloudPlayerId supplies in PlayerUSDIncrease.
  Send(analyticsCode, [&](P& p) {
    p.Text("corvani_receiver_id", receiverId).Text("player_id", playerID).Text("corvani_request_id", requestId);
  });
}

void PlayerSessionAnalyticsData::CorvaniTransactionError(
    const std::string& analyticsCode, const std::string& receiverId, const std::string& transactionID,
    const std::string& playerID, const std::string& transferAmount, const std::string& withdrawAmount,
    const std::string& currency, const std::string& transferTimeStamp, const std::string& responseMessage) {
  // All eight values travel as text, amounts and timestamp included, so they appear just as the
  // caller formatted them.
  Send(analyticsCode, [&](P& p) {
    p.Text("corvani_receiver_id", receiverId).Text("player_id", playerID);
    p.Text("corvani_transaction_id", transactionID).Text("corvani_transfer_amount", transferAmount);
    p.Text("corvani_withdraw_amount", withdrawAmount).Text("corvani_transaction_currency", currency);
    p.Text("corvani_transfer_timestamp", transferTimeStamp).Text("corvani_response_message", responseMessage);
  });
}

void PlayerSessionAnalyticsData::MicroTaskClaimResulted(const std::string& analyticsCode, int statusCode, int stepID) {
  Send(analyticsCode, [&](P& p) {
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    p.Int("status_code", statusCode).Int("step_id", stepID);
    // Without a config manager the text -1 is sent, so the key is still present in the event.
    p.Text("earned_cash", remote ? remote->GetMicroTaskEarnedCash(stepID) : "-1");
    // Read while the event is being built, so it is the balance at that moment and not one handed
    // in by the caller.
    p.Float("player_cash", P::DollarBalance());
  });
}

void PlayerSessionAnalyticsData::SendMicroTaskAnalyticsData(const std::string& analyticsCode) {
  Send(analyticsCode, [](P& p) { p.CloudPlayerId(); });
}

void PlayerSessionAnalyticsData::SendCloudDataCorruptedEvent(const std::string& cloudDataKey) {
  // Names the damaged record by its key alone; none of its content is sent.
  Send("cloud_Data_corrupted", [&](P& p) { p.CloudPlayerId().Text("cloud_data_key", cloudDataKey); });
}
