#include "match_ui/UICoopCompletePanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/TimeManager.h"
#include "match_ui/ResultMatchFacts.h"
#include "match_ui/ResultPlacing.h"
#include "match_ui/ResultServer.h"
#include "match_ui/UIPiggyRewards.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

void UICoopCompletePanel::ActivatePanel(bool isWinner) { InitPanel(GetStateInfo(isWinner)); }

void UICoopCompletePanel::InitPanel(const std::string& /*stateInfo: not shown*/) {
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerStatsCloudDataController* stats = hub ? hub->PlayerStatsController : nullptr;
  const int playCount = stats ? stats->GetModeData(1).Play : 0;
  ShowContent();
  if (!BeginBuild("co-op")) return;
  if (playCount == 0)
    if (AttributionController* attribution = AttributionController::Instance())
      attribution->SendAttributionEvent(AttributionConstants::coopmode_end);
  Player* hero = LocalHero();
  if (hero) SetGainedRewardPanel(hero);
  SelectedRewardedHeroControl();
  if (ResultHooks::OfferVisible(ResultOfferType::HeroRewardedOffer))
    ResultServer::RaiseOffer(ResultOfferType::HeroRewardedOffer);
  _summary.Header = "Victory";
  if (hero) {
    PlayerXPController* xp = hero->PlayerXPController();
    const int trophies = xp ? xp->PlayerCurrentTrophyIncome() : 0;
    const int tokens = xp ? xp->PlayerCurrentBattleTokenIncome() : 0;
    ResultServer::HandMatchDollarsOn();
    const int wave = ResultMatchFacts::CoopWave();
    if (stats) stats->TrophyGained(Enums::GameMode::Coop, trophies, false);
    PlayerPrefsManager::SetTotalPlayedMatchCount(PlayerPrefsManager::TotalPlayedMatchCount() + 1);
    if (stats) stats->GameCompleted(Enums::GameMode::Coop, IsWon(wave), 1);
    SendAnalytics(hero, playCount == 0);
    if (_gainedTrophyText) _gainedTrophyText->SetText(std::to_string(trophies));
    if (_gainedBatleTokenText) _gainedBatleTokenText->SetText(std::to_string(tokens));
    MainApp* app = MainApp::Instance();
    if (app && app->IsLocalPlayer(hero)) ResultServer::SendSessionStats();
    SpawnPlayerModel("Victory", -1);
    _summary.CompletionType = "Victory";
  } else {
    if (_gainedTrophyText) _gainedTrophyText->SetText("0");
    if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");
    _summary.CompletionType = "No Local Player";
  }
  SwitchToPodium();
  CelebrationOfSuccesAnimationsStart(false, -1);
  FinishBuild();
}

void UICoopCompletePanel::SetGainedRewardPanel(Player* hero) {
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
    StartMoneyRoutine(MoneyTargetFor(multiplier));
  } else {
    SetDollarLine(false, {});
  }
}

void UICoopCompletePanel::SendAnalytics(Player* hero, bool firstCoopMatch) {
  PlayerXPController* xp = hero->PlayerXPController();
  MainApp* app = MainApp::Instance();
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  const int level = xp ? xp->GetPlayerLevel() : 0;
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  const int trophies = xp ? xp->PlayerCurrentTrophyIncome() : 0;
  const std::string matchId = ResultServer::MatchId();
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) {
    const int rank = ResultPlacing::PlaceLocalPlayer().Place;
    const float dollars =
        (xp ? xp->GetPlayerUSDIncome() : 0.0f) * static_cast<float>(PlayerPrefsManager::USDMultiply());
    product->StageEnd(xp ? xp->TotalKilledCashBoss() : 0, xp ? xp->TotalKilledCashBoss() : 0,
                      xp ? xp->TotalKilledEnemies() : 0, ResultMatchFacts::EnemyWave(), local ? local->HeroLevel() : 0,
                      level, rank, dollars, elapsed, xp ? xp->GetPlayerGainTotalXP() : 0, trophies, 0, 0, 0,
                      xp ? xp->PlayerCurrentBattleTokenIncome() : 0, static_cast<int>(Enums::GameMode::Coop),
                      "Victory");
    if (firstCoopMatch) product->TutorialGameEnd(4, matchId, elapsed);
  }
  if (!app || app->CurrentGameMode() != Enums::GameMode::Coop) return;
  PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session();
  if (!session) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  const int stageId = hub && hub->PlayerStatsController ? hub->PlayerStatsController->GetModeData(1).Play : 0;
  if (local)
    session->CoopModeStageEnd("coopmode_stage_end", stageId, -1, level, "CoopGameComplete",
                              ResultMatchFacts::CoopWave(), trophies);
  else
    session->CoopModeStageEnd("coopmode_stage_end", stageId, -1, -1, "Invalid", -1, -1);
}
