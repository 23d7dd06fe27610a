#pragma once
// The product event builder: one method per product event, each with its name built in. Every send
// logs the event, fills a fresh map in the catalogue's key order with values read at that moment,
// keeps the map in `parameters` and hands it to the analytics service. A send never throws into its
// caller and never waits: a value that cannot be sent is logged and the event dropped.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Json.h"

class AnalyticsParameters;
struct SingleRewardContent;

class GromvarAnalyticsController : public engine::Component {
 public:
  // The last event's parameters.
  engine::Json parameters = engine::Json::object();

  // Shared readings.
  static int IsPremiumWheelActive() { return 1; }
  static int IsMegaWheelActive();
  // "tutorial_game_id" of an ordinary match by the matches finished before it: 1 for none, 2 for one;
  // none from the third match on.
  static std::optional<int> TutorialGameIdForPlayedMatches(int totalPlayedMatches);
  // "tutorial_game_id" of a mode's first match: 4 for Co-op, 3 for Survive; none otherwise.
  static std::optional<int> TutorialGameIdForModeStart(Enums::GameMode mode, int modePlayCount);

  // Match.
  void MatchMakingStart();
  void MatchMakingEnd(float duration);
  void StageStart(int heroLevel, int heroId, const std::string& matchId);
  void StageStep(int killedCashBoss, int slainedEnemies, int waveCompleted, int heroLvl, int gameLvl, int gameRank,
                 int gameScore, int stepNumber, int modeId);
  void StageEnd(int totalKilledCashBossInGame, int killedCashBoss, int slainedEnemies, int waveCompleted, int heroLvl,
                int gameLvl, int gameRank, float earnedCash, float gameDuration, int gameScore, int earnedTrophy,
                int earnedGems, int earned_hero_token, int earnedGold, int earnedBattleToken, int modeId,
                const std::string& endType);
  void StageVictoryClaim(const std::string& matchId, int continueOrVictory, const std::string& endType);
  void CashBossKilled(const std::string& matchId, bool isCashCollected, float gameDuration, int killerType);
  void EventsStart(int heroId, int heroLvl, const std::string& matchId, int event_id);
  void EventsEnd(int earnedBattleToken, int earnedGold, int earnedHeroToken, int earnedGems, int killedCashBoss,
                 int slainedEnemies, int waveCompleted, float earnedCash, float gameDuration, int gameLvl, int gameRank,
                 int gameScore, int earnedTrophy, int eventId, const std::string& endType);
  void AfterGromWheelSteps(int step);
  void AfterMegaWheelSteps(int step, const std::array<int, 2>& rewardList);

  // Tutorials.
  void TutorialGameStart(int tutGameId, const std::string& matchId);
  void TutorialGameStep(int tutGameId, const std::string& matchId, float stepNumber);
  void TutorialGameEnd(int tutGameId, const std::string& matchId, float tutDuration);
  void TutorialFeatureStart(int tutFeatureId);
  void TutorialFeatureStep(int tutFeatureId, int stepNumber);
  void TutorialFeatureEnd(int tutFeatureId, int tutDuration);

  // Menus, progression, shop, wheels and offers.
  // Handler of the bottom bar's tab changes: "events_open" on entering the Events tab from another,
  // "events_quit" on leaving it; the state seen last starts at Home.
  void OnBottomTabChanged(Enums::MenuState state);
  void EventsOpen();
  void EventsQuit(const std::string& matchId);
  void HeroesPageOpen(int heroId, int heroLvl);
  void HeroPageEnd(int heroId, int heroLvl);
  void HeroSelect(int heroId, int heroLvl, int heroToken);
  void HeroTry(int heroId, int heroLvl, int heroToken);
  void HeroUpgrade(int heroId, int heroLvl, int heroToken, int currencyId, int upgradeCost);
  void RateUsClaim();
  void MailSupportClaim();
  void RewardCollect(int seasonPassId, int hero_id, int earnedGems, int earned_hero_token, int earnedGold,
                     int earnedBattleToken, int featureId, float earnedCash, int seasonPassTrackIndex);
  // "reward_collect" for a granted bundle: its entries summed by type at their maximum amounts (hero
  // tokens and counts truncated per entry, `hero_id` of the last hero-token entry), with the active
  // season of the progress record.
  void RewardCollect(const SingleRewardContent& bundle, int featureId, int seasonPassTrackIndex);
  void TrophyRoadOpen(bool hasClaimableReward, int trophyRoadLevel);
  void TrophyRoadClaim(int trophyRoadLevel);
  void TrophyRoadEnd(int trophyRoadLevel);
  void MonsbookOpen(bool hasClaimableReward);
  void MonsbookClaim(int huntTaskMonster, int huntTaskLevel, int huntTaskEnv, int huntTaskId);
  void SeasonPassOpen(bool hasClaimableReward, int activePassCount);
  void SeasonPassClaim(int seasonPassId, int seasonPassLevel);
  void QuestsOpen(bool hasClaimableReward);
  void QuestsClaim(int huntTaskMonster, int huntTaskLevel, int huntTaskEnv, int huntTaskId);
  void FreeRewardsOpen(bool hasClaimableReward);
  void FreeRewardsClaim(int rewardLvl, int rewardId, int earnedBattleToken, int earnedGold, int earnedHeroToken,
                        float earnedCash, int earnedGems);
  void ShopOpen(bool hasClaimableReward, const std::string& dealList);
  void ShopDealClaim(int dealCategory, int dealId, int currencyId, float claimCost, int earnedBattleToken,
                     int earnedGold, int earnedHeroToken, float earnedCash, int earnedGems);
  void MultiplierWheelOpen();
  void MultiplierWheelClick(int deal_play);
  void MultiplierWheelCollect(float duration);
  void MegaWheelOpen(const std::array<int, 2>& rewardList);
  void MegaWheelClick(int deal_play, const std::array<int, 2>& rewardList);
  void MegaWheelCollect(float duration, const std::array<int, 2>& rewardList);
  void OfferOpen(int offerId);
  void OfferClaim(int offerId, const std::string& offerKey);

  // Wallet, exchange and account.
  void WalletClick();
  void GoogleSignInPanelOpen();
  void GooglesignInClick(int sign_in_or_guest);
  void GoogleSignInDone(const std::string& playerMail);
  void CorvaniSignupLink();
  void WalletIdControl(const std::string& corvaniId, bool isValid, int resultCode);
  void ValidWalletOpen(bool isButtonActive, bool specialOffer, const std::string& walletId, int corvaniStatus);
  void FirstTradeLink(const std::string& walletId);
  void FirstTradeClaim(float amount, const std::string& walletId);
  void CoinRequest(const std::string& walletId, const std::string& transactionId);
  void CoinRequestResulted(const std::string& walletId, int resultCode, int status, const std::string& transactionId);
  void CashRallyClaim(int rewardLevel, int rewardID, float earnedCash);
  void CorvaniTask(int stepNumber, float earnedCash);

  Enums::MenuState CurrentMenuState() const { return _currentMenuState; }

 private:
  void Send(const char* name, const std::string& logSuffix, const std::function<void(AnalyticsParameters&)>& fill);
  void Send(const char* name, const std::function<void(AnalyticsParameters&)>& fill) { Send(name, "", fill); }

  Enums::MenuState _currentMenuState = Enums::MenuState::Home;
};
