#pragma once
// The session event builder: generic methods whose event name the caller passes (tutorial funnel
// steps, mode stage starts and ends, exchange results, dollar increases, micro-task steps, record
// corruption). Sending is as in the product builder: logged, a fresh map in catalogue order, kept in
// `parameters`, handed to the analytics service; never throwing into the caller, never waiting.
// It reports two record facts by itself: a dollar credit of the bank ("increase_usd_balance") and a
// record that came back missing or unreadable ("cloud_Data_corrupted").
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"

class AnalyticsParameters;

class PlayerSessionAnalyticsData : public engine::Component {
 public:
  engine::Json parameters = engine::Json::object();

  // Event names of the wallet's replies: a pay-id verification by status (401, 409, 422, 502, 503)
  // and a transfer by status (200, 401, 422-425, 428, 500, 502, 666); none for other statuses.
  static std::optional<std::string> VerificationEventName(int status);
  static std::optional<std::string> TransactionEventName(int status);
  // The message a transfer that failed without a reply reports.
  static constexpr const char* TransferTimeoutMessage = "Response Fail catched on 'try/catch'. Possible timeout  ";

  // Match.
  void HuntModeStageStart(const std::string& analyticsCode, int stageID, int mapID, int playerLevel, int characterType);
  void HuntModeStageEnd(const std::string& analyticsCode, int stageID, int mapID, int playerRank,
                        const std::string& endType, int playerLevel);
  void CoopModeStageStart(const std::string& analyticsCode, int stageID, int mapID, int playerLevel, int characterType);
  void CoopModeStageEnd(const std::string& analyticsCode, int stageID, int mapID, int playerRank,
                        const std::string& endType, int waveAchieved, int earnedTrophy);
  void SendMiniBossAnalyticsData(const std::string& analyticsCode, const std::string& playerID,
                                 const std::string& miniBossData);

  // Tutorials.
  void SendNoParamAnalyticsData(const std::string& analyticsCode);
  void TutorialGame2LevelAchieved(const std::string& analyticsCode, int playerLevel, int time);
  void TutorialGame3LevelAchieved(const std::string& analyticsCode, int playerLevel, int time);
  void TutorialGame2End(const std::string& analyticsCode, int playerRank, const std::string& endType);
  void TutorialGame3End(const std::string& analyticsCode, int playerRank, const std::string& endType);
  void BattlePassRewardClicked(const std::string& analyticsCode, int claimedLevel);
  void CoopModeTutorialGameEnd(const std::string& analyticsCode, int waveNumber);
  void QuestsClicked(const std::string& analyticsCode, const std::string& currentQuestAchieved,
                     const std::string& currentQuestType);

  // Progression.
  void TrophyRoadLevelAchieved(const std::string& analyticsCode, int levelAchieved);
  void BattlePassLevelAchieved(const std::string& analyticsCode, int levelAchieved);
  void BeastiaryClick(const std::string& analyticsCode, int levelAchieved, int contentType);
  // Handlers of the tutorials' reward-claimed events.
  void OnTrophyRoadRewardClaimed(int step) { TrophyRoadLevelAchieved("trophyroad_level_achieved", step); }
  void OnSeasonPassRewardClaimed(int step) { BattlePassLevelAchieved("battlepass_level_achieved", step); }
  void OnBeastiaryRewardClaimed(int enemyType, int entryIndex) {
    BeastiaryClick("beastiary_click", entryIndex, enemyType);
  }

  // Wallet, exchange and records.
  void PlayerUSDIncrease(const std::string& analyticsCode, const std::string& amount);
  void CorvaniVerificationError(const std::string& analyticsCode, const std::string& receiverId,
                                const std::string& requestId, const std::string& playerID);
  void CorvaniTransactionError(const std::string& analyticsCode, const std::string& receiverId,
                               const std::string& transactionID, const std::string& playerID,
                               const std::string& transferAmount, const std::string& withdrawAmount,
                               const std::string& currency, const std::string& transferTimeStamp,
                               const std::string& responseMessage);
  void MicroTaskClaimResulted(const std::string& analyticsCode, int statusCode, int stepID);
  void SendMicroTaskAnalyticsData(const std::string& analyticsCode);
  void SendCloudDataCorruptedEvent(const std::string& cloudDataKey);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Send(const std::string& name, const std::function<void(AnalyticsParameters&)>& fill);

  engine::Subscriptions _subscriptions;
};
