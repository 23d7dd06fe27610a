/*
 * Fills the result panel of a survive or bounty-hunt match. InitPanel settles the match, starts
 * the build, looks up the earnings record by match id and then fills in the rewards, summary,
 * analytics and hero model. With no local hero it shows zeros and sends no analytics. The dollar
 * amounts come from the settlement record and are not worked out here.
 */
#include "match_ui/UISurviveCompletePanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "match/ResultMatchFacts.h"
#include "match/TimeManager.h"
#include "match_ui/ResultServer.h"
#include "platform/engine/Debug.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"

Enums::GameMode UISurviveCompletePanel::Mode() const {
  MainApp* app = MainApp::Instance();
  // Every mode other than bounty hunt counts as survive, and so does a missing app object.
  return app && app->CurrentGameMode() == Enums::GameMode::BounterHunter ? Enums::GameMode::BounterHunter
                                                                         : Enums::GameMode::SurvivorIO;
}

void UISurviveCompletePanel::ActivatePanel(bool /*isWinner: not used*/) { InitPanel(GetStateInfo()); }

std::string UISurviveCompletePanel::GetPlayerCompletitionType() const {
  Player* hero = LocalHero();
  if (!hero) return "No Local Player";
  // A hero without an XP controller is treated as level 0, which falls in the "Defeated" range.
  return CompletionTypeForLevel(hero->PlayerXPController() ? hero->PlayerXPController()->GetPlayerLevel() : 0);
}

void UISurviveCompletePanel::InitPanel(const std::string& /*stateInfo: not shown*/) {
  const Enums::GameMode mode = Mode();
  ShowContent();
  MatchSettlement* settlement = MatchSettlement::Ensure();
  // Settling has to come before EarningsFor below, which finds only a match that has been settled.
  settlement->SettleForResult();
  // When BeginBuild returns false, the content is already shown and the settlement already asked
  // for; only the filling in is skipped.
  if (!BeginBuild(mode == Enums::GameMode::BounterHunter ? "bounty hunt" : "survive")) return;
  const MatchEarnings* earnings = settlement->EarningsFor(_summary.MatchId);
  if (!earnings) {
    engine::Debug::LogError("Result panel: match {0} is not settled; nothing to show", _summary.MatchId);
    return;
  }
  const MatchEarnings& e = *earnings;
  // The hero counts only if the settlement recorded one as well. Otherwise the zero branch below
  // is taken, even with a hero in the scene.
  Player* hero = e.HasLocalHero ? LocalHero() : nullptr;
  if (hero) SetGainedRewardPanel(e);
  SelectedRewardedHeroControl();
  if (ResultHooks::OfferVisible(ResultOfferType::HeroRewardedOffer))
    ResultServer::RaiseOffer(ResultOfferType::HeroRewardedOffer);
  _summary.Header = "Survived!";
  _summary.CompletionType = e.CompletionType;
  if (hero) {
    SendAnalytics(hero, e);
    // What the service credited of the earnings bundle, once it answered.
    ShowGrantOf(e.MatchId, false);
    SpawnPlayerModel("Victory", -1);
  } else {
    if (_gainedTrophyText) _gainedTrophyText->SetText("0");
    if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");
  }
  SwitchToPodium();
  CelebrationOfSuccesAnimationsStart(false, -1);
  FinishBuild();
}

// Either hides the dollar line and starts no money routine, or shows the credited amount and lets
// the multiplier pick the target: 1 gives the piggy-bank amount, 2 the wallet counter.
void UISurviveCompletePanel::SetGainedRewardPanel(const MatchEarnings& e) {
  if (!e.DollarsShown()) {
    SetDollarLine(false, {});
    return;
  }
  SetDollarLine(true, DollarText(e.CreditedDollars));
  StartMoneyRoutine(MoneyTargetFor(static_cast<float>(e.Multiplier)));
}

void UISurviveCompletePanel::SendAnalytics(Player* hero, const MatchEarnings& e) {
  // The wave doubles as the test for a spawn area: without a value nothing is sent, including the
  // tutorial event at the end.
  const std::optional<int> wave = ResultMatchFacts::SurvivorWave();
  if (!wave) {
    engine::Debug::Log("There is no spawn area. Not sending analytics");
    return;
  }
  GromvarAnalyticsController* product = CloudAnalyticsController::Product();
  if (!product) return;
  // A missing XP controller or clock does not hold the event back; the values read from it go out
  // as 0.
  PlayerXPController* xp = hero->PlayerXPController();
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  using RT = Enums::RewardType;
  product->EventsEnd(ResultMatchFacts::Earnings(RT::BattleToken), ResultMatchFacts::Earnings(RT::Gold),
                     ResultMatchFacts::Earnings(RT::CharacterToken), ResultMatchFacts::Earnings(RT::Diamond),
                     xp ? xp->TotalKilledCashBoss() : 0, xp ? xp->TotalKilledEnemies() : 0, *wave, e.MatchDollars,
                     elapsed, xp ? xp->GetPlayerLevel() : 0, 0, xp ? xp->GetPlayerGainTotalXP() : 0,
                     ResultMatchFacts::Earnings(RT::Trophy), static_cast<int>(Mode()), e.CompletionType);
  // Sent in addition to the normal end event, with the same elapsed time, and only when the record
  // counts no earlier survive plays.
  if (e.SurvivePlaysBefore == 0) product->TutorialGameEnd(3, e.MatchId, elapsed);
}
