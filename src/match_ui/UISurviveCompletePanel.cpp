#include "match_ui/UISurviveCompletePanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "match/TimeManager.h"
#include "match_ui/ResultMatchFacts.h"
#include "match_ui/ResultServer.h"
#include "match_ui/UIPiggyRewards.h"
#include "platform/engine/Debug.h"
#include "progression/RewardManager.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsController.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"

namespace {
PlayerStatsCloudDataController* Stats() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerStatsController : nullptr;
}
}  // namespace

Enums::GameMode UISurviveCompletePanel::Mode() const {
  MainApp* app = MainApp::Instance();
  return app && app->CurrentGameMode() == Enums::GameMode::BounterHunter ? Enums::GameMode::BounterHunter
                                                                         : Enums::GameMode::SurvivorIO;
}

void UISurviveCompletePanel::ActivatePanel(bool /*isWinner: not used*/) { InitPanel(GetStateInfo()); }

std::string UISurviveCompletePanel::GetPlayerCompletitionType() const {
  Player* hero = LocalHero();
  if (!hero) return "No Local Player";
  return CompletionTypeForLevel(hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerLevel() : 0);
}

void UISurviveCompletePanel::InitPanel(const std::string& /*stateInfo: not shown*/) {
  const Enums::GameMode mode = Mode();
  PlayerStatsCloudDataController* stats = Stats();
  const int playCount = stats ? stats->GetModeData(mode == Enums::GameMode::BounterHunter ? 3 : 2).Play : 0;
  ShowContent();
  if (!BeginBuild(mode == Enums::GameMode::BounterHunter ? "bounty hunt" : "survive")) return;
  if (mode == Enums::GameMode::SurvivorIO && playCount == 0)
    if (AttributionController* attribution = AttributionController::Instance())
      attribution->SendAttributionEvent(AttributionConstants::events_mode1_end);
  Player* hero = LocalHero();
  if (hero) SetGainedRewardPanel(hero);
  SelectedRewardedHeroControl();
  if (ResultHooks::OfferVisible(ResultOfferType::HeroRewardedOffer))
    ResultServer::RaiseOffer(ResultOfferType::HeroRewardedOffer);
  _summary.Header = "Survived!";
  _summary.CompletionType = GetPlayerCompletitionType();
  if (hero) {
    SendAnalytics(hero);
    if (_gainedTrophyText)
      _gainedTrophyText->SetText(std::to_string(ResultMatchFacts::Earnings(Enums::RewardType::Trophy)));
    if (_gainedBatleTokenText)
      _gainedBatleTokenText->SetText(std::to_string(ResultMatchFacts::Earnings(Enums::RewardType::BattleToken)));
    RewardPlayer(hero);
    MainApp* app = MainApp::Instance();
    if (app && app->IsLocalPlayer(hero)) {
      ResultServer::HandMatchDollarsOn();
      ResultServer::RewardPlayerOnLevelComplete(app->SessionID());
      ResultServer::SendSessionStats();
    }
    SpawnPlayerModel("Victory", -1);
    CloudSaveController* hub = CloudSaveController::Instance();
    if (stats && stats->GetModeData(0).Play == 0 && hub && hub->PlayerBasicDataController) {
      hub->PlayerBasicDataController->SetFirstMatchCompleted();
      hub->PlayerBasicDataController->SavePlayerBasicData();
    }
    PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + 1);
  } else {
    if (_gainedTrophyText) _gainedTrophyText->SetText("0");
    if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");
  }
  SwitchToPodium();
  CelebrationOfSuccesAnimationsStart(false, -1);
  FinishBuild();
}

void UISurviveCompletePanel::SetGainedRewardPanel(Player* hero) {
  PlayerXPController* xp = hero->PlayerXPController();
  const float matchDollars = xp ? xp->GetPlayerUSDIncome() : 0.0f;
  UIPiggyRewards* piggy = UIPiggyRewards::Instance();
  const float share = piggy ? piggy->GetGainedReward() : 0.0f;
  if (matchDollars > 0 || share > 0) {
    engine::Debug::Log("Player Gained USD for killing boss on level complete. Adding usd to player: {0}",
                       hero->GetPlayerName());
    PlayerPrefsManager::SetUsdGainedOnLastSession(true);
    const int multiplier = PlayerPrefsManager::USDMultiply();
    SetDollarLine(true, DollarText((matchDollars + share) * static_cast<float>(multiplier)));
    StartMoneyRoutine(MoneyTargetFor(static_cast<float>(multiplier)));
  } else {
    SetDollarLine(false, {});
  }
}

void UISurviveCompletePanel::RewardPlayer(Player* hero) {
  const Enums::GameMode mode = Mode();
  const int trophies = ResultMatchFacts::Earnings(Enums::RewardType::Trophy);
  const int tokens = ResultMatchFacts::Earnings(Enums::RewardType::BattleToken);
  PlayerXPController* xp = hero->PlayerXPController();
  const bool won = xp && xp->GetPlayerLevel() >= xp->MaxLevel();
  if (PlayerStatsCloudDataController* stats = Stats()) {
    stats->TrophyGained(mode, trophies, false);
    stats->GameCompleted(mode, won, 1);
  }
  SingleRewardContent bundle;
  bundle.RewardContentType = Enums::RewardContentType::Box;
  if (trophies > 0) {
    bundle.Reward.push_back(SingleReward{Enums::RewardType::Trophy, float(trophies), float(trophies), 0});
    if (PlayerStatsController* profile = PlayerStatsController::Instance()) profile->SetHighestTrophy(trophies);
  }
  if (tokens > 0)
    bundle.Reward.push_back(SingleReward{Enums::RewardType::BattleToken, float(tokens), float(tokens), 0});
  RewardManager::Ensure()->GainReward(bundle, false, RewardManager::RewardSource::ENDGAME,
                                      ResultServer::MatchId() + ":ENDGAME");
}

void UISurviveCompletePanel::SendAnalytics(Player* hero) {
  const std::optional<int> wave = ResultMatchFacts::SurvivorWave();
  if (!wave) {
    engine::Debug::Log("There is no spawn area. Not sending analytics");
    return;
  }
  GromvarAnalyticsController* product = CloudAnalyticsController::Product();
  if (!product) return;
  PlayerXPController* xp = hero->PlayerXPController();
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  using RT = Enums::RewardType;
  product->EventsEnd(ResultMatchFacts::Earnings(RT::BattleToken), ResultMatchFacts::Earnings(RT::Gold),
                     ResultMatchFacts::Earnings(RT::CharacterToken), ResultMatchFacts::Earnings(RT::Diamond),
                     xp ? xp->TotalKilledCashBoss() : 0, xp ? xp->TotalKilledEnemies() : 0, *wave,
                     xp ? xp->GetPlayerUSDIncome() : 0.0f, elapsed, xp ? xp->GetPlayerLevel() : 0, 0,
                     xp ? xp->GetPlayerGainTotalXP() : 0, ResultMatchFacts::Earnings(RT::Trophy),
                     static_cast<int>(Mode()), GetPlayerCompletitionType());
  PlayerStatsCloudDataController* stats = Stats();
  if (stats && stats->GetModeData(2).Play == 0) product->TutorialGameEnd(3, ResultServer::MatchId(), elapsed);
}
