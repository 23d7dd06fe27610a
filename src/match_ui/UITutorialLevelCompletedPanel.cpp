/*
 * Builds the result shown after the tutorial match. InitPanel first does the work that does not
 * depend on the panel: the map's light, the stored game mode and the tutorial-end event. It then
 * settles the match with the configured place, reads the earnings record back by match id, and
 * fills the texts, model and summary from it. The dollar line is handled apart and needs both a
 * hero and a positive amount.
 */
#include "match_ui/UITutorialLevelCompletedPanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MatchRecords.h"
#include "match/MatchSettlement.h"
#include "match/TimeManager.h"
#include "match_ui/ResultServer.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"

bool UITutorialLevelCompletedPanel::IsGainedUSD() const {
  Player* hero = LocalHero();
  // A missing hero or XP controller counts as no income.
  return hero && hero->PlayerXPController() && hero->PlayerXPController()->GetPlayerUSDIncome() > 0;
}

void UITutorialLevelCompletedPanel::InitPanel() {
  if (Map* map = engine::FindObjectOfType<Map>()) map->DeactiveDirectionalLight();
  // The mode change and the analytics event after it come before the BeginBuild check, so they do
  // not depend on whether the panel gets built.
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    PlayerPrefsManager::SetActiveGameMode(remote->GetFirstMode());
  TimeManager* clock = TimeManager::Instance();
  const float elapsed = clock ? static_cast<float>(clock->ElapsedTime()) : 0.0f;
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->TutorialGameEnd(0, ResultServer::MatchId(), elapsed);
  if (_playAgainButton) _playAgainButton->SetActive(false);
  ShowContent();
  MatchSettlement* settlement = MatchSettlement::Ensure();
  // Must run before EarningsFor, which looks up the settled record; without one the build stops
  // with an error in the log.
  settlement->SettleTutorial(_playerOrder);
  if (!BeginBuild("intro tutorial")) return;
  const MatchEarnings* earnings = settlement->EarningsFor(_summary.MatchId);
  if (!earnings) {
    engine::Debug::LogError("Result panel: match {0} is not settled; nothing to show", _summary.MatchId);
    return;
  }
  const MatchEarnings& e = *earnings;

  // With a FinishedBefore of 0 or 1 the button's effect is hidden too; from 2 on it is left as it
  // is.
  if (e.FinishedBefore < 2) {
    if (_playAgainButton) _playAgainButton->SetActive(false);
    if (_playAgainButtonEffect) _playAgainButtonEffect->SetActive(false);
  }
  MainApp* app = MainApp::Instance();
  // The hero is used only if the app also has network data for the None player reference.
  // Otherwise the dollar line and the listener step below are skipped.
  Player* hero = app && app->GetPlayerNetworkData(net::PlayerRef::None()) ? LocalHero() : nullptr;
  if (hero) SetGainedRewardPanel(e);
  if (_gainedTrophyText) _gainedTrophyText->SetText("0");
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("0");
  SpawnPlayerModel("MenuIdle", -1);
  const int score = e.Score;
  if (_scoreText) _scoreText->SetText(std::to_string(score));
  // Places count from 0, so place 0 is shown as rank 1. RankName and HeaderFor take the place
  // without the added 1.
  if (_currentRankText) _currentRankText->SetText(std::to_string(e.Place + 1));
  if (_rankText) _rankText->SetText(UILevelCompletedPanel::RankName(e.Place));
  if (_gainedTrophyText) _gainedTrophyText->SetText("+" + std::to_string(e.Trophies));
  if (_gainedBatleTokenText) _gainedBatleTokenText->SetText("+" + std::to_string(e.BattleTokens));
  // What the service credited, once it answered.
  if (e.Roll.TierFound) ShowGrantOf(e.MatchId, true);
  SwitchToPodium();
  // The hero's audio listener is disabled, not removed, and nothing in this panel enables it
  // again.
  if (hero)
    if (auto* listener = hero->GetGameObject().GetComponentInChildren<engine::AudioListener>(true))
      listener->SetEnabled(false);
  CelebrationOfSuccesAnimationsStart(true, e.Place);
  _summary.Place = e.Place;
  _summary.Header = UILevelCompletedPanel::HeaderFor(e.Place);
  // Fixed text: the summary says "Victory" whatever the place.
  _summary.CompletionType = "Victory";
  FinishBuild();
}

void UITutorialLevelCompletedPanel::SetGainedRewardPanel(const MatchEarnings& e) {
  // Returning here leaves the summary untouched, so a match without dollars records no dollar
  // line.
  if (e.MatchDollars <= 0) return;
  StartMoneyRoutine(MoneyTarget::None);
  // Two decimals, no multiplier and no piggy share in the first match.
  const std::string text = DollarText(e.MatchDollars, 2);
  if (_gainedUSDText) _gainedUSDText->SetText(text);
  if (_animation) _animation->Play("cos_start");
  // The summary mirrors what was just put on screen, so its text and animation state must change
  // together with the lines above. It is filled even if the text or animation is not wired.
  _summary.DollarLineShown = true;
  _summary.Dollars = text;
  _summary.AnimatorState = "cos_start";
}
