/*
 * Fills the co-op result screen from the settlement's record of the match and reports the result
 * to analytics. ActivatePanel leads to InitPanel, which settles first, then looks the earnings up
 * by match id and builds the rewards, the hero model and the podium. Without a local hero the
 * screen is still built, with zero trophies and tokens, and no analytics are sent.
 */
#include "match_ui/UICoopCompletePanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "match/MatchSettlement.h"
#include "match/ResultMatchFacts.h"
#include "match/ResultPlacing.h"
#include "match/TimeManager.h"
#include "match_ui/ResultServer.h"
#include "platform/engine/Debug.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

void UICoopCompletePanel::ActivatePanel(bool isWinner) { InitPanel(GetStateInfo(isWinner)); }

void UICoopCompletePanel::InitPanel(const std::string& /*stateInfo: not shown*/) {
  ShowContent();
  MatchSettlement* settlement = MatchSettlement::Ensure();
  // Settling comes before BeginBuild can turn the call away and before EarningsFor looks up the
  // record, so the match is settled even when no panel is built.
  settlement->SettleForResult();
  if (!BeginBuild("co-op")) return;
  const MatchEarnings* earnings = settlement->EarningsFor(_summary.MatchId);
  if (!earnings) {
    engine::Debug::LogError("Result panel: match {0} is not settled; nothing to show", _summary.MatchId);
    return;
  }
  const MatchEarnings& e = *earnings;
  // A null hero covers both a record without a local hero and a hero that cannot be found; the
  // rewards, the analytics and the model all depend on it.
  Player* hero = e.HasLocalHero ? LocalHero() : nullptr;
  if (hero) SetGainedRewardPanel(e);
  SelectedRewardedHeroControl();
  if (ResultHooks::OfferVisible(ResultOfferType::HeroRewardedOffer))
    ResultServer::RaiseOffer(ResultOfferType::HeroRewardedOffer);
  _summary.Header = "Victory";
  _summary.CompletionType = e.CompletionType;
  if (hero) {
    SendAnalytics(hero, e);
    if (_gainedTrophyText) _gainedTrophyText->SetText(std::to_string(e.Trophies));
    if (_gainedBatleTokenText) _gainedBatleTokenText->SetText(std::to_string(e.BattleTokens));
    SpawnPlayerModel("Victory", -1);
  } else {
    if (_gainedTrophyText) _gainedTrophyText->SetText("0");
    if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");
  }
  SwitchToPodium();
  CelebrationOfSuccesAnimationsStart(false, -1);
  FinishBuild();
}

void UICoopCompletePanel::SetGainedRewardPanel(const MatchEarnings& e) {
  if (!e.DollarsShown()) {
    SetDollarLine(false, {});
    return;
  }
  SetDollarLine(true, DollarText(e.CreditedDollars));
  StartMoneyRoutine(MoneyTargetFor(e.Multiplier));
}

void UICoopCompletePanel::SendAnalytics(Player* hero, const MatchEarnings& e) {
  PlayerXPController* xp = hero->PlayerXPController();
  MainApp* app = MainApp::Instance();
  PlayerNetworkObject* local = app ? app->GetPlayerNetworkData(net::PlayerRef::None()) : nullptr;
  const int level = xp ? xp->GetPlayerLevel() : 0;
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product()) {
    const int rank = ResultPlacing::PlaceLocalPlayer().Place;
    // The amount after the multiplier: 12.5 match dollars at a multiplier of 2 are reported as 25.
    const float dollars = e.MatchDollars * static_cast<float>(e.Multiplier);
    product->StageEnd(xp ? xp->TotalKilledCashBoss() : 0, xp ? xp->TotalKilledCashBoss() : 0,
                      xp ? xp->TotalKilledEnemies() : 0, ResultMatchFacts::EnemyWave(), local ? local->HeroLevel() : 0,
                      level, rank, dollars, elapsed, xp ? xp->GetPlayerGainTotalXP() : 0, e.Trophies, 0, 0, 0,
                      e.BattleTokens, static_cast<int>(Enums::GameMode::Coop), "Victory");
    // Sent only when the record counts no plays before this match.
    if (e.PlaysBefore == 0) product->TutorialGameEnd(4, e.MatchId, elapsed);
  }
  // The product events above do not depend on the current mode; the session event below needs
  // co-op.
  if (!app || app->CurrentGameMode() != Enums::GameMode::Coop) return;
  PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session();
  if (!session) return;
  // The session event goes out in both cases with the play count; without local player data the
  // level, wave and trophies are sent as -1 and the label as "Invalid".
  if (local)
    session->CoopModeStageEnd("coopmode_stage_end", e.PlaysAfter, -1, level, "CoopGameComplete",
                              ResultMatchFacts::CoopWave(), e.Trophies);
  else
    session->CoopModeStageEnd("coopmode_stage_end", e.PlaysAfter, -1, -1, "Invalid", -1, -1);
}
