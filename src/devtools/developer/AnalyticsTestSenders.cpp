/*
 * Fires analytics events one after another with dummy arguments, so they can be tried without
 * playing the game. Both senders first compare the environment name with "testing" and return with
 * a warning when it differs, which keeps made-up values out of other environments. What follows is
 * a flat run of calls on the builder passed in: the product sender calls a separate method for
 * each event, while the session sender mostly passes the event's name along as text. No call
 * depends on another's result.
 */
#include "devtools/developer/AnalyticsTestSenders.h"

#include <array>

#include "platform/cloud/CloudServices.h"
#include "platform/engine/Debug.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

void AnalyticsTestSenders::SendProductEvents(GromvarAnalyticsController& product) {
  // This check must stay ahead of the first event, because nothing after it looks at the
  // environment again.
  if (cloud::CloudServices::EnvironmentName() != "testing") {
    engine::Debug::LogWarning("Analytics test events are sent only in the testing environment");
    return;
  }
  // One array serves the four mega wheel calls below, with the placeholder -1 in both slots.
  const std::array<int, 2> pair{-1, -1};
  product.MatchMakingStart();
  product.MatchMakingEnd(-1);
  product.StageStart(-1, -1, "-1");
  product.StageStep(-1, -1, -1, -1, -1, -1, -1, -1, -1);
  // The outcome is given as a real word, while the numbers stay at the placeholder -1.
  product.StageEnd(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, "Victory");
  product.StageVictoryClaim("-1", -1, "Victory");
  product.CashBossKilled("-1", false, -1, -1);
  product.EventsStart(-1, -1, "-1", -1);
  product.EventsEnd(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, "Victory");
  product.AfterGromWheelSteps(-1);
  product.AfterMegaWheelSteps(-1, pair);
  product.TutorialGameStart(-1, "-1");
  product.TutorialGameStep(-1, "-1", -1);
  product.TutorialGameEnd(-1, "-1", -1);
  product.TutorialFeatureStart(-1);
  product.TutorialFeatureStep(-1, -1);
  product.TutorialFeatureEnd(-1, -1);
  product.EventsOpen();
  product.EventsQuit("-1");
  product.HeroesPageOpen(-1, -1);
  product.HeroPageEnd(-1, -1);
  product.HeroSelect(-1, -1, -1);
  product.HeroTry(-1, -1, -1);
  product.HeroUpgrade(-1, -1, -1, 0, -1);
  product.RateUsClaim();
  product.MailSupportClaim();
  product.RewardCollect(-1, -1, -1, -1, -1, -1, -1, -1, -1);
  product.TrophyRoadOpen(false, -1);
  product.TrophyRoadClaim(-1);
  product.TrophyRoadEnd(-1);
  product.MonsbookOpen(false);
  product.MonsbookClaim(-1, -1, -1, -1);
  product.SeasonPassOpen(false, -1);
  product.SeasonPassClaim(-1, -1);
  product.QuestsOpen(false);
  product.QuestsClaim(-1, -1, -1, -1);
  product.FreeRewardsOpen(false);
  product.FreeRewardsClaim(-1, -1, -1, -1, -1, -1, -1);
  product.ShopOpen(false, "-1");
  product.ShopDealClaim(-1, -1, -1, -1, -1, -1, -1, -1, -1);
  product.MultiplierWheelOpen();
  product.MultiplierWheelClick(0);
  product.MultiplierWheelCollect(-1);
  product.MegaWheelOpen(pair);
  product.MegaWheelClick(0, pair);
  product.MegaWheelCollect(-1, pair);
  product.OfferOpen(-1);
  product.OfferClaim(-1, "-1");
  product.WalletClick();
  product.GoogleSignInPanelOpen();
  product.GooglesignInClick(0);
  product.GoogleSignInDone("-1");
  product.CorvaniSignupLink();
  // The id is passed as "111111" here and in the wallet, trade and coin calls that follow, not as
  // "-1".
  product.WalletIdControl("111111", false, -1);
  product.ValidWalletOpen(false, false, "111111", 0);
  product.FirstTradeLink("111111");
  product.FirstTradeClaim(-1, "111111");
  product.CoinRequest("111111", "-1");
  product.CoinRequestResulted("111111", -1, 0, "-1");
  product.CashRallyClaim(-1, -1, -1);
  product.CorvaniTask(-1, -1);
}

void AnalyticsTestSenders::SendSessionEvents(PlayerSessionAnalyticsData& session) {
  // Repeats the check of SendProductEvents because each sender can be called on its own; neither
  // relies on the other having run.
  if (cloud::CloudServices::EnvironmentName() != "testing") {
    engine::Debug::LogWarning("Analytics test events are sent only in the testing environment");
    return;
  }
  // These events carry nothing but a name, so one loop covers them, and another event without
  // parameters needs only a further entry in the list.
  for (const char* name : {"quests_tutorial_click", "quests_tutorial_claim_click", "hunters_tutorial2_upgrade_click",
                           "huntmode2_unlocked", "shop_unlocked", "clans_unlocked"})
    session.SendNoParamAnalyticsData(name);
  // From here the event's name is the first argument and its values follow. The name is plain
  // text, so the compiler cannot catch a misspelt one.
  session.BattlePassRewardClicked("battlepass_reward_click", -1);
  session.CoopModeTutorialGameEnd("coopmode_tutorialgame_end", -1);
  session.QuestsClicked("quests_click", "test quest", "daily");
  session.HuntModeStageStart("huntmode_stage_start", -1, -1, -1, -1);
  session.HuntModeStageEnd("huntmode_stage_end", -1, -1, -1, "Victory", -1);
  session.CoopModeStageStart("coopmode_stage_start", -1, -1, -1, -1);
  session.CoopModeStageEnd("coopmode_stage_end", -1, -1, -1, "Victory", -1, -1);
  session.SendMiniBossAnalyticsData("miniboss_rewarded", "-1", "-1");
  session.TutorialGame2LevelAchieved("tutorialgame2_level_achieved", -1, -1);
  session.TutorialGame3LevelAchieved("tutorialgame3_level_achieved", -1, -1);
  session.TutorialGame2End("tutorialgame2_end", -1, "Victory");
  session.TutorialGame3End("tutorialgame3_end", -1, "Victory");
  session.TrophyRoadLevelAchieved("trophyroad_level_achieved", -1);
  session.BattlePassLevelAchieved("battlepass_level_achieved", -1);
  session.BeastiaryClick("beastiary_click", -1, -1);
  session.PlayerUSDIncrease("increase_usd_balance", "-1");
  session.CorvaniVerificationError("corvani_invalid_id_error", "111111", "-1", "-1");
  session.CorvaniTransactionError("corvani_trans_timeout", "111111", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
  session.MicroTaskClaimResulted("microtask_claim_result", -1, -1);
  session.SendMicroTaskAnalyticsData("microtask_firstmatch_go");
  // Unlike the calls above, this one is given no event name; "-1" is its value.
  session.SendCloudDataCorruptedEvent("-1");
}
