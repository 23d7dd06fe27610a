/*
 * Turns game moments into analytics events: a method names the event and describes its parameters,
 * and Send logs, fills and records it. Values come from the caller's arguments or from
 * argument-free calls such as PlayerState(), which look them up while the event is being filled.
 * Each event starts with CloudPlayerId(); the mega wheel events add MegaWheelActive(), and most
 * others PremiumWheelActive(). Between calls the object keeps the last parameter set and the open
 * menu tab, which decides whether a tab change is reported.
 */
#include "services/GromvarAnalyticsController.h"

#include <exception>

#include "common/GameContext.h"
#include "common/SingleRewardContent.h"
#include "platform/cloud/Analytics.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "services/AnalyticsParameters.h"
#include "services/CloudAnalyticsController.h"

using P = AnalyticsParameters;

// Logs, fills and records one event. The fill function runs before Send returns, so lambdas may
// capture the caller's arguments by reference. A std::exception from filling or recording ends as
// a warning, so a failed event does not interrupt the game code that reported it.
void GromvarAnalyticsController::Send(const char* name, const std::string& logSuffix,
                                      const std::function<void(AnalyticsParameters&)>& fill) {
  try {
    engine::Debug::Write(engine::LogLevel::Info,
                         std::string("<color=#D4E784>Sending analytics data: </color>") + name + logSuffix);
    AnalyticsParameters p;
    fill(p);
    // Assigned only after fill has finished: if fill throws, the member still holds the previous
    // event's parameters.
    parameters = p.Take();
    cloud::Analytics::RecordEvent(name, parameters);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("Analytics event {0} dropped: {1}", name, e.what());
  }
}

// A missing hub or bank controller counts as inactive. A MegaCashWheel of 3 gives 1, and a value
// of 0 or less gives 0.
int GromvarAnalyticsController::IsMegaWheelActive() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController && hub->BankDataController->BankData.Data.MegaCashWheel > 0 ? 1 : 0;
}

// Maps the number of matches already played to a tutorial game id: 0 gives 1 and 1 gives 2. From 2
// on the result is empty, meaning that the match is no tutorial.
std::optional<int> GromvarAnalyticsController::TutorialGameIdForPlayedMatches(int totalPlayedMatches) {
  if (totalPlayedMatches == 0) return 1;
  if (totalPlayedMatches == 1) return 2;
  return std::nullopt;
}

// Gives an id for the first start of a mode only, so a play count other than 0 ends at once. A
// first Coop start gives 4 and a first SurvivorIO start 3, which keeps them apart from the ids 1
// and 2 of TutorialGameIdForPlayedMatches.
std::optional<int> GromvarAnalyticsController::TutorialGameIdForModeStart(Enums::GameMode mode, int modePlayCount) {
  if (modePlayCount != 0) return std::nullopt;
  if (mode == Enums::GameMode::Coop) return 4;
  if (mode == Enums::GameMode::SurvivorIO) return 3;
  return std::nullopt;
}

// ---- Match

void GromvarAnalyticsController::MatchMakingStart() {
  Send("matchmaking_start", [](P& p) { p.CloudPlayerId(); });
}

void GromvarAnalyticsController::MatchMakingEnd(float duration) {
  Send("matchmaking_end", [&](P& p) { p.CloudPlayerId().Float("duration", duration); });
}

// matchId serves the log line only; the event's own match id comes from MatchId(). The mode is
// read from GameContext at this moment, while StageStep and StageEnd take it from the caller.
void GromvarAnalyticsController::StageStart(int heroLevel, int heroId, const std::string& matchId) {
  Send("stage_start", " GameId: " + matchId, [&](P& p) {
    p.CloudPlayerId().CashMultiplier().PlayerState().Int("hero_lvl", heroLevel).Int("hero_id", heroId).MatchId();
    p.Int("mode_id", static_cast<int>(GameContext::CurrentGameMode())).PremiumWheelActive();
  });
}

// The match id for the log is fetched before Send is entered, the one for the event by MatchId()
// during filling. All nine arguments are ints, so a swapped pair still compiles; check a call's
// order against the keys.
void GromvarAnalyticsController::StageStep(int killedCashBoss, int slainedEnemies, int waveCompleted, int heroLvl,
                                           int gameLvl, int gameRank, int gameScore, int stepNumber, int modeId) {
  Send("stage_step", " GameId: " + CloudAnalyticsController::CurrentMatchId(), [&](P& p) {
    p.CloudPlayerId().CashMultiplier().Int("killed_cash_boss", killedCashBoss).Int("slain_enemies", slainedEnemies);
    p.Int("waves_completed", waveCompleted).Int("hero_lvl", heroLvl).Int("game_lvl", gameLvl);
    p.Int("game_rank", gameRank).Int("game_score", gameScore).PlayerState().Int("mode_id", modeId);
    p.Int("step_number", stepNumber).MatchId().PremiumWheelActive();
  });
}

// Sends the total of cash bosses killed in the game beside the killed_cash_boss count that
// StageStep also sends. The key endType differs in style from its neighbours, but
// stage_victory_claim and events_end spell it the same way, so a rename would have to cover all
// three.
void GromvarAnalyticsController::StageEnd(int totalKilledCashBossInGame, int killedCashBoss, int slainedEnemies,
                                          int waveCompleted, int heroLvl, int gameLvl, int gameRank, float earnedCash,
                                          float gameDuration, int gameScore, int earnedTrophy, int earnedGems,
                                          int earned_hero_token, int earnedGold, int earnedBattleToken, int modeId,
                                          const std::string& endType) {
  Send("stage_end", " GameId: " + CloudAnalyticsController::CurrentMatchId(), [&](P& p) {
    p.CloudPlayerId().CashMultiplier().Int("total_killed_cash_boss", totalKilledCashBossInGame);
    p.Int("killed_cash_boss", killedCashBoss).Int("slain_enemies", slainedEnemies);
    p.Int("waves_completed", waveCompleted).Int("hero_lvl", heroLvl).Int("game_lvl", gameLvl);
    p.Int("game_rank", gameRank).Int("game_score", gameScore).Int("earned_trophy", earnedTrophy);
    p.Int("earned_gems", earnedGems).Float("earned_cash", earnedCash).Int("earned_hero_token", earned_hero_token);
    p.Int("earned_gold", earnedGold).Int("earned_battle_token", earnedBattleToken).PlayerState();
    p.Float("game_duration", gameDuration).Int("mode_id", modeId).Text("endType", endType).MatchId();
    p.PremiumWheelActive();
  });
}

// The first argument is ignored; the match id in the event comes from MatchId().
void GromvarAnalyticsController::StageVictoryClaim(const std::string&, int continueOrVictory,
                                                   const std::string& endType) {
  Send("stage_victory_claim", [&](P& p) {
    p.CloudPlayerId().CashMultiplier().MatchId().Int("continue_victory", continueOrVictory).PremiumWheelActive();
    p.Text("endType", endType);
  });
}

// Ignores its first argument, as StageVictoryClaim does. The killer type goes out as the integer
// player_bot.
void GromvarAnalyticsController::CashBossKilled(const std::string&, bool isCashCollected, float gameDuration,
                                                int killerType) {
  Send("cash_boss_killed", [&](P& p) {
    p.CloudPlayerId().CashMultiplier().MatchId().Bool("cash_collect", isCashCollected);
    p.Float("game_duration", gameDuration).PremiumWheelActive().Int("player_bot", killerType);
  });
}

// Sends the match id it is given, while EventsEnd takes its id from MatchId().
void GromvarAnalyticsController::EventsStart(int heroId, int heroLvl, const std::string& matchId, int event_id) {
  Send("events_start", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("hero_id", heroId).Int("hero_lvl", heroLvl).Int("event_id", event_id);
    p.Text("match_id", matchId).PremiumWheelActive();
  });
}

// Reports earnings as StageEnd does, but carries event_id in place of mode_id and leaves out the
// hero level, the total boss count and the cash multiplier.
void GromvarAnalyticsController::EventsEnd(int earnedBattleToken, int earnedGold, int earnedHeroToken, int earnedGems,
                                           int killedCashBoss, int slainedEnemies, int waveCompleted, float earnedCash,
                                           float gameDuration, int gameLvl, int gameRank, int gameScore,
                                           int earnedTrophy, int eventId, const std::string& endType) {
  Send("events_end", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("killed_cash_boss", killedCashBoss).Int("slain_enemies", slainedEnemies);
    p.Int("waves_completed", waveCompleted).Int("game_lvl", gameLvl).Int("game_rank", gameRank);
    p.Int("game_score", gameScore).Int("earned_trophy", earnedTrophy).Int("earned_gems", earnedGems);
    p.Float("earned_cash", earnedCash).Int("earned_gold", earnedGold).Int("earned_hero_token", earnedHeroToken);
    p.Int("earned_battle_token", earnedBattleToken).Float("game_duration", gameDuration).Int("event_id", eventId);
    p.Text("endType", endType).MatchId().PremiumWheelActive();
  });
}

void GromvarAnalyticsController::AfterGromWheelSteps(int step) {
  // The funnel carries the Hunt play count where other events carry the match id.
  const std::string huntPlays = std::to_string(P::HuntPlayCount());
  // Log and event use the same text, so they agree: step 3 after 7 Hunt plays logs "3--7" and
  // sends step_id 3 with match_id "7".
  Send("after_grom_wheel_step", " with step Id & match id: " + std::to_string(step) + "--" + huntPlays, [&](P& p) {
    p.CloudPlayerId().Int("step_id", step).Text("match_id", huntPlays).CashMultiplier().PremiumWheelActive();
  });
}

// Sends the Hunt play count as match_id, like the funnel above. The multipliers are read by
// position, jackpot first: a list of 50 and 5 sends multiplier_jackpot 50 and multiplier_mini 5.
void GromvarAnalyticsController::AfterMegaWheelSteps(int step, const std::array<int, 2>& rewardList) {
  const std::string huntPlays = std::to_string(P::HuntPlayCount());
  Send("after_mega_wheel_step", " with step Id & match id: " + std::to_string(step) + "--" + huntPlays, [&](P& p) {
    p.CloudPlayerId().Int("step_id", step).Text("match_id", huntPlays).Int("multiplier_jackpot", rewardList[0]);
    p.Int("multiplier_mini", rewardList[1]).CashMultiplier().MegaWheelActive();
  });
}

// ---- Tutorials

void GromvarAnalyticsController::TutorialGameStart(int tutGameId, const std::string& matchId) {
  // The log shows the tutorial game id under the label GameId, where the stage events show the
  // match id. Here the match id is in the event only.
  Send("tutorial_game_start", " GameId: " + std::to_string(tutGameId), [&](P& p) {
    p.CloudPlayerId().Int("tutorial_game_id", tutGameId).Text("match_id", matchId).PremiumWheelActive();
  });
}

// The step is a float, so steps between whole numbers can be reported. The feature tutorials send
// the same key, step_number, as an int.
void GromvarAnalyticsController::TutorialGameStep(int tutGameId, const std::string& matchId, float stepNumber) {
  Send("tutorial_game_step",
       " Tut Game Id: " + std::to_string(tutGameId) + " Step numb: " + engine::ShortestText(stepNumber), [&](P& p) {
         p.CloudPlayerId().Int("tutorial_game_id", tutGameId).Text("match_id", matchId);
         p.Float("step_number", stepNumber).PremiumWheelActive();
       });
}

// tutorial_duration is a float here but an int in TutorialFeatureEnd, so the same key arrives with
// two types.
void GromvarAnalyticsController::TutorialGameEnd(int tutGameId, const std::string& matchId, float tutDuration) {
  Send("tutorial_game_end", " GameId: " + std::to_string(tutGameId), [&](P& p) {
    p.CloudPlayerId().Int("tutorial_game_id", tutGameId).Text("match_id", matchId);
    p.Float("tutorial_duration", tutDuration).PremiumWheelActive();
  });
}

// Feature tutorials are numbered under their own key, tutorial_feature_id, and carry no match id.
void GromvarAnalyticsController::TutorialFeatureStart(int tutFeatureId) {
  Send("tutorial_feature_start",
       [&](P& p) { p.CloudPlayerId().Int("tutorial_feature_id", tutFeatureId).PremiumWheelActive(); });
}

void GromvarAnalyticsController::TutorialFeatureStep(int tutFeatureId, int stepNumber) {
  Send("tutorial_feature_step", [&](P& p) {
    p.CloudPlayerId().Int("tutorial_feature_id", tutFeatureId).Int("step_number", stepNumber).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::TutorialFeatureEnd(int tutFeatureId, int tutDuration) {
  Send("tutorial_feature_end", [&](P& p) {
    p.CloudPlayerId().Int("tutorial_feature_id", tutFeatureId).Int("tutorial_duration", tutDuration);
    p.PremiumWheelActive();
  });
}

// ---- Menus, progression, shop, wheels and offers

void GromvarAnalyticsController::OnBottomTabChanged(Enums::MenuState state) {
  // Only entering or leaving the Events tab is reported. Choosing Events while it is already open
  // sends nothing, and neither does a move between two other tabs.
  if (state == Enums::MenuState::Events && _currentMenuState != Enums::MenuState::Events)
    EventsOpen();
  else if (state != Enums::MenuState::Events && _currentMenuState == Enums::MenuState::Events)
    EventsQuit(CloudAnalyticsController::CurrentMatchId());
  // Updated last, because both tests above need the tab that was open before.
  _currentMenuState = state;
}

void GromvarAnalyticsController::EventsOpen() {
  Send("events_open", [](P& p) { p.CloudPlayerId().PlayerState().PremiumWheelActive(); });
}

// Reports the battle tokens alone instead of the whole player state. Without a hub or bank
// controller the count is 0, the same as for an empty balance.
void GromvarAnalyticsController::EventsQuit(const std::string& matchId) {
  Send("events_quit", [&](P& p) {
    CloudSaveController* hub = CloudSaveController::Instance();
    const int tokens = hub && hub->BankDataController ? hub->BankDataController->BankData.Data.BattleTokens : 0;
    p.CloudPlayerId().Text("match_id", matchId).Int("player_battle_token", tokens).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::HeroesPageOpen(int heroId, int heroLvl) {
  Send("heroes_page_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("hero_id", heroId).Int("hero_lvl", heroLvl).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::HeroPageEnd(int heroId, int heroLvl) {
  Send("hero_page_end", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("hero_id", heroId).Int("hero_lvl", heroLvl).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::HeroSelect(int heroId, int heroLvl, int heroToken) {
  Send("hero_select", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("hero_id", heroId).Int("hero_lvl", heroLvl).Int("hero_token", heroToken);
    p.PremiumWheelActive();
  });
}

// Leaves out the player state that HeroSelect and HeroUpgrade send.
void GromvarAnalyticsController::HeroTry(int heroId, int heroLvl, int heroToken) {
  Send("hero_try", [&](P& p) {
    p.CloudPlayerId().Int("hero_id", heroId).Int("hero_lvl", heroLvl).Int("hero_token", heroToken);
    p.PremiumWheelActive();
  });
}

// upgrade_cost is an amount in the currency that currency_id gives, so the two have to be passed
// as a pair.
void GromvarAnalyticsController::HeroUpgrade(int heroId, int heroLvl, int heroToken, int currencyId, int upgradeCost) {
  Send("hero_upgrade", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("hero_id", heroId).Int("hero_lvl", heroLvl).Int("hero_token", heroToken);
    p.Int("currency_id", currencyId).Int("upgrade_cost", upgradeCost).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::RateUsClaim() {
  Send("rate_us_claim", [](P& p) { p.CloudPlayerId().PremiumWheelActive(); });
}

void GromvarAnalyticsController::MailSupportClaim() {
  Send("mail_support_claim", [](P& p) { p.CloudPlayerId().PremiumWheelActive(); });
}

// Takes totals that are already added up; the overload for a SingleRewardContent does the adding
// and ends here. The track index goes out as seasonpass_premium_id.
void GromvarAnalyticsController::RewardCollect(int seasonPassId, int hero_id, int earnedGems, int earned_hero_token,
                                               int earnedGold, int earnedBattleToken, int featureId, float earnedCash,
                                               int seasonPassTrackIndex) {
  Send("reward_collect", [&](P& p) {
    p.CloudPlayerId().Int("seasonpass_id", seasonPassId).Int("feature_id", featureId).Int("hero_id", hero_id);
    p.Int("earned_gems", earnedGems).Float("earned_cash", earnedCash).Int("earned_hero_token", earned_hero_token);
    p.Int("earned_gold", earnedGold).Int("earned_battle_token", earnedBattleToken).PremiumWheelActive();
    p.Int("seasonpass_premium_id", seasonPassTrackIndex);
  });
}

// Adds a bundle up by reward type and sends one event for all of it: two Gold rewards of 100 and
// 50 give earned_gold 150. Types without a case are left out, and an empty bundle still sends an
// event, with every amount 0.
void GromvarAnalyticsController::RewardCollect(const SingleRewardContent& bundle, int featureId,
                                               int seasonPassTrackIndex) {
  float cash = 0;
  // Summed in 64 bits: two gold rewards of 2000000000 make 4000000000, which a 32-bit int cannot
  // hold.
  int64_t tokens = 0, battleTokens = 0, gold = 0, gems = 0;
  int heroId = 0;
  for (const SingleReward& r : bundle.Reward) {
    const int amount = engine::TruncToInt(r.MaxAmount);
    switch (r.RewardType) {
      case Enums::RewardType::USD:
        // Cash is sent as a float, so it adds MaxAmount itself and not the int amount the other
        // types use.
        cash += r.MaxAmount;
        break;
      case Enums::RewardType::CharacterToken:
        tokens += amount;
        // The event has room for one hero_id, so the last token reward sets it: 10 tokens for hero
        // 3 and then 20 for hero 5 send 30 tokens with hero_id 5.
        heroId = r.RewardID;
        break;
      case Enums::RewardType::BattleToken:
        battleTokens += amount;
        break;
      case Enums::RewardType::Gold:
        gold += amount;
        break;
      case Enums::RewardType::Diamond:
        gems += amount;
        break;
      default:
        break;
    }
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  // The season is not part of the bundle and is looked up here; without a hub or progress
  // controller it is sent as 0.
  const int season = hub && hub->PlayerProgressDataController
                         ? hub->PlayerProgressDataController->ProgressData.Data.ActiveSeasonID
                         : 0;
  // The overload below takes ints, so the 64-bit sums are brought back to int here, by way of the
  // double that SaturatingToInt is given.
  auto clamp = [](int64_t v) { return engine::SaturatingToInt(static_cast<double>(v)); };
  RewardCollect(season, heroId, clamp(gems), clamp(tokens), clamp(gold), clamp(battleTokens), featureId, cash,
                seasonPassTrackIndex);
}

void GromvarAnalyticsController::TrophyRoadOpen(bool hasClaimableReward, int trophyRoadLevel) {
  Send("trophy_road_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Bool("claimable_button", hasClaimableReward);
    p.Int("trophy_road_lvl", trophyRoadLevel).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::TrophyRoadClaim(int trophyRoadLevel) {
  Send("trophy_road_claim",
       [&](P& p) { p.CloudPlayerId().PlayerState().Int("trophy_road_lvl", trophyRoadLevel).PremiumWheelActive(); });
}

void GromvarAnalyticsController::TrophyRoadEnd(int trophyRoadLevel) {
  Send("trophy_road_end",
       [&](P& p) { p.CloudPlayerId().PlayerState().Int("trophy_road_lvl", trophyRoadLevel).PremiumWheelActive(); });
}

void GromvarAnalyticsController::MonsbookOpen(bool hasClaimableReward) {
  Send("monsbook_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Bool("claimable_button", hasClaimableReward).PremiumWheelActive();
  });
}

// The event is named monsbook_hunttask_claim, not monsbook_claim. Its four hunttask keys and the
// order of the arguments are the same as in QuestsClaim.
void GromvarAnalyticsController::MonsbookClaim(int huntTaskMonster, int huntTaskLevel, int huntTaskEnv,
                                               int huntTaskId) {
  Send("monsbook_hunttask_claim", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("hunttask_monster", huntTaskMonster).Int("hunttask_lvl", huntTaskLevel);
    p.Int("hunttask_environment", huntTaskEnv).Int("hunttask_id", huntTaskId).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::SeasonPassOpen(bool hasClaimableReward, int activePassCount) {
  Send("seasonpass_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Bool("claimable_button", hasClaimableReward);
    p.Int("active_passes", activePassCount).PremiumWheelActive();
  });
}

// The pass id comes first in the arguments, the level first in the event. Both are ints, so a
// swapped call compiles and sends each number under the other's key.
void GromvarAnalyticsController::SeasonPassClaim(int seasonPassId, int seasonPassLevel) {
  Send("seasonpass_claim", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("seasonpass_lvl", seasonPassLevel).Int("seasonpass_id", seasonPassId);
    p.PremiumWheelActive();
  });
}

void GromvarAnalyticsController::QuestsOpen(bool hasClaimableReward) {
  Send("quest_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Bool("claimable_button", hasClaimableReward).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::QuestsClaim(int huntTaskMonster, int huntTaskLevel, int huntTaskEnv, int huntTaskId) {
  Send("quest_claim", [&](P& p) {
    // The player-state block without the gold.
    CloudSaveController* hub = CloudSaveController::Instance();
    // Copied by value, with a default record when the hub or bank controller is missing, so the
    // lines below need no null checks.
    const PlayerBankData bank =
        hub && hub->BankDataController ? hub->BankDataController->BankData.Data : PlayerBankData{};
    p.CloudPlayerId().Int("player_battle_token", bank.BattleTokens).Int("player_trophy", bank.PlayerTrophies);
    p.Float("player_cash", P::DollarBalance()).Int("player_gems", bank.PlayerDiamond);
    p.Int("hunttask_monster", huntTaskMonster).Int("hunttask_lvl", huntTaskLevel);
    p.Int("hunttask_environment", huntTaskEnv).Int("hunttask_id", huntTaskId).PremiumWheelActive();
  });
}

void GromvarAnalyticsController::FreeRewardsOpen(bool hasClaimableReward) {
  Send("free_rewards_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Bool("claimable_button", hasClaimableReward).PremiumWheelActive();
  });
}

// The earnings run from battle tokens to gems, while RewardCollect starts with gems and ends the
// int amounts with battle tokens. Arguments copied from one call to the other would compile and
// land under the wrong keys.
void GromvarAnalyticsController::FreeRewardsClaim(int rewardLvl, int rewardId, int earnedBattleToken, int earnedGold,
                                                  int earnedHeroToken, float earnedCash, int earnedGems) {
  Send("free_rewards_claim", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("earned_gems", earnedGems).Float("earned_cash", earnedCash);
    p.Int("earned_hero_token", earnedHeroToken).Int("earned_gold", earnedGold);
    p.Int("earned_battle_token", earnedBattleToken).Int("reward_id", rewardId).Int("reward_lvl", rewardLvl);
    p.PremiumWheelActive();
  });
}

// The deal list goes out as the one string the caller has built; nothing here splits or checks it.
void GromvarAnalyticsController::ShopOpen(bool hasClaimableReward, const std::string& dealList) {
  Send("shop_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().Bool("claimable_button", hasClaimableReward).Text("deal_list", dealList);
    p.PremiumWheelActive();
  });
}

// Takes the five earnings in the same order as FreeRewardsClaim. claim_cost is a float, while
// HeroUpgrade sends its cost as an int.
void GromvarAnalyticsController::ShopDealClaim(int dealCategory, int dealId, int currencyId, float claimCost,
                                               int earnedBattleToken, int earnedGold, int earnedHeroToken,
                                               float earnedCash, int earnedGems) {
  Send("shop_deal_claim", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("earned_gems", earnedGems).Float("earned_cash", earnedCash);
    p.Int("earned_hero_token", earnedHeroToken).Int("earned_gold", earnedGold);
    p.Int("earned_battle_token", earnedBattleToken).Int("deal_category", dealCategory).Int("deal_id", dealId);
    p.Int("currency_id", currencyId).Float("claim_cost", claimCost).PremiumWheelActive();
  });
}

// PlayerMail() goes into the parameters. The line Send logs beforehand holds the name and suffix
// only, so the parameters do not show up in it.
void GromvarAnalyticsController::MultiplierWheelOpen() {
  Send("multiplier_wheel_open",
       [](P& p) { p.CloudPlayerId().PlayerState().PlayerMail().PremiumWheelActive().CashMultiplier(); });
}

void GromvarAnalyticsController::MultiplierWheelClick(int deal_play) {
  Send("multiplier_wheel_click", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("deal_play", deal_play).PlayerMail().PremiumWheelActive().CashMultiplier();
  });
}

// The event is named multiplier_collect, without the word wheel that the open and click events
// have.
void GromvarAnalyticsController::MultiplierWheelCollect(float duration) {
  Send("multiplier_collect", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().PremiumWheelActive().CashMultiplier().Float("duration", duration);
  });
}

// The mega wheel events send MegaWheelActive() where the multiplier wheel events send
// PremiumWheelActive(). As in AfterMegaWheelSteps, the jackpot multiplier comes first in the list.
void GromvarAnalyticsController::MegaWheelOpen(const std::array<int, 2>& rewardList) {
  Send("mega_wheel_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().MegaWheelActive().Int("multiplier_jackpot", rewardList[0]);
    p.Int("multiplier_mini", rewardList[1]).CashMultiplier();
  });
}

void GromvarAnalyticsController::MegaWheelClick(int deal_play, const std::array<int, 2>& rewardList) {
  Send("mega_wheel_click", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("deal_play", deal_play).PlayerMail().MegaWheelActive();
    p.Int("multiplier_jackpot", rewardList[0]).Int("multiplier_mini", rewardList[1]).CashMultiplier();
  });
}

void GromvarAnalyticsController::MegaWheelCollect(float duration, const std::array<int, 2>& rewardList) {
  Send("mega_wheel_collect", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().MegaWheelActive().Int("multiplier_jackpot", rewardList[0]);
    p.Int("multiplier_mini", rewardList[1]).CashMultiplier().Float("duration", duration);
  });
}

void GromvarAnalyticsController::OfferOpen(int offerId) {
  Send("offer_open", [&](P& p) { p.CloudPlayerId().Int("offer_id", offerId).PremiumWheelActive(); });
}

// offer_key and the cash multiplier go out with the claim only; OfferOpen sends neither.
void GromvarAnalyticsController::OfferClaim(int offerId, const std::string& offerKey) {
  Send("offer_claim", [&](P& p) {
    p.CloudPlayerId().Int("offer_id", offerId).Text("offer_key", offerKey).CashMultiplier().PremiumWheelActive();
  });
}

// ---- Wallet, exchange and account

void GromvarAnalyticsController::WalletClick() {
  Send("wallet_click", [](P& p) { p.CloudPlayerId().PlayerState().PremiumWheelActive(); });
}

void GromvarAnalyticsController::GoogleSignInPanelOpen() {
  Send("google_sign_in_panel_opened", [](P& p) { p.CloudPlayerId(); });
}

void GromvarAnalyticsController::GooglesignInClick(int sign_in_or_guest) {
  Send("google_sign_in_click",
       [&](P& p) { p.CloudPlayerId().Int("sign_in_or_guest", sign_in_or_guest).PremiumWheelActive(); });
}

// The mail is an argument and not a PlayerMail() lookup, so the event does not depend on what that
// lookup gives at this moment.
void GromvarAnalyticsController::GoogleSignInDone(const std::string& playerMail) {
  Send("google_sign_in_done",
       [&](P& p) { p.CloudPlayerId().PlayerState().Text("player_mail", playerMail).PremiumWheelActive(); });
}

void GromvarAnalyticsController::CorvaniSignupLink() {
  Send("corvani_sign_up_link", [](P& p) { p.CloudPlayerId().PlayerMail().PremiumWheelActive(); });
}

// corvaniId goes out under wallet_id, the key the other wallet events use, so they can be matched
// by it.
void GromvarAnalyticsController::WalletIdControl(const std::string& corvaniId, bool isValid, int resultCode) {
  Send("wallet_id_control", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().Text("wallet_id", corvaniId).Bool("valid_invalid", isValid);
    p.PremiumWheelActive().Int("result_code", resultCode);
  });
}

// Two bools stand side by side in the arguments, the button state first and the special offer
// second. The event sends them in the other order, each under its own key.
void GromvarAnalyticsController::ValidWalletOpen(bool isButtonActive, bool specialOffer, const std::string& walletId,
                                                 int corvaniStatus) {
  Send("valid_wallet_open", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().Text("wallet_id", walletId).Bool("special_offer", specialOffer);
    p.Bool("claimable_button", isButtonActive).PremiumWheelActive().Int("corvani_status", corvaniStatus);
  });
}

void GromvarAnalyticsController::FirstTradeLink(const std::string& walletId) {
  Send("first_trade_link", [&](P& p) { p.CloudPlayerId().Text("wallet_id", walletId).PremiumWheelActive(); });
}

void GromvarAnalyticsController::FirstTradeClaim(float amount, const std::string& walletId) {
  Send("first_trade_claim", [&](P& p) {
    p.CloudPlayerId().Float("reward_amount", amount).Text("wallet_id", walletId).PremiumWheelActive();
  });
}

// requested_cash is the balance at the moment of sending, not an amount passed in, so its value
// depends on whether the call comes before or after a change of the balance.
void GromvarAnalyticsController::CoinRequest(const std::string& walletId, const std::string& transactionId) {
  Send("coin_request", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().Text("wallet_id", walletId).PremiumWheelActive();
    p.Float("requested_cash", P::DollarBalance()).Text("transaction_id", transactionId);
  });
}

// Reads the balance again: if it was 12.5 at the request and is 2.5 now, the two events carry
// different requested_cash values. transaction_id is what ties them together.
void GromvarAnalyticsController::CoinRequestResulted(const std::string& walletId, int resultCode, int status,
                                                     const std::string& transactionId) {
  Send("coin_request_result", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().Text("wallet_id", walletId).PremiumWheelActive();
    p.Float("requested_cash", P::DollarBalance()).Int("transaction_status", status).Int("result_code", resultCode);
    p.Text("transaction_id", transactionId);
  });
}

void GromvarAnalyticsController::CashRallyClaim(int rewardLevel, int rewardID, float earnedCash) {
  Send("cash_rally_claim", [&](P& p) {
    p.CloudPlayerId().PlayerState().Int("reward_lvl", rewardLevel).Int("reward_id", rewardID);
    p.Float("earned_cash", earnedCash);
  });
}

// No wallet id is passed in, so P::WalletId() supplies it. Like cash_rally_claim, this event
// carries no wheel flag.
void GromvarAnalyticsController::CorvaniTask(int stepNumber, float earnedCash) {
  Send("corvani_tasks", [&](P& p) {
    p.CloudPlayerId().PlayerState().PlayerMail().Text("wallet_id", P::WalletId()).Int("step_number", stepNumber);
    p.Float("earned_cash", earnedCash);
  });
}
