/*
 * Drives the co-op wave and trophy line from match events. Start writes the opening texts, the
 * game start shows the content and looks up the local hero, each new wave rewrites both texts, and
 * the game end hides the content. The trophy figure is read only when the texts are rewritten, so
 * it can lag behind the hero's income between waves.
 */
#include "match_ui/UICoopInfoPanel.h"

#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/ResultMatchFacts.h"
#include "services/TextLocalizationManager.h"

namespace {
std::string WaveTerm() {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  // Without a localization manager the key itself serves as the term.
  return texts ? texts->GetKeyTranslation("WAV1") : "WAV1";
}
}  // namespace

void UICoopInfoPanel::Wire(engine::GameObject* panelContent, engine::Text* currentWaveText,
                           engine::Text* currentTrophyReward) {
  _panelContent = panelContent;
  _currentWaveText = currentWaveText;
  _currentTrophyReward = currentTrophyReward;
}

bool UICoopInfoPanel::IsCoopMatch() {
  MainApp* app = MainApp::Instance();
  return app && app->CurrentGameMode() == Enums::GameMode::Coop;
}

void UICoopInfoPanel::Start() {
  if (_currentWaveText) _currentWaveText->SetText(WaveTerm() + "1");
  if (_currentTrophyReward) _currentTrophyReward->SetText("+0");
}

void UICoopInfoPanel::OnEnable() {
  // The mode is checked on enabling; outside co-op nothing is subscribed, so no match event
  // reaches the panel.
  if (!IsCoopMatch()) return;
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] {
    if (_panelContent) _panelContent->SetActive(false);
  });
  _subscriptions += ResultMatchFacts::OnNextWave.Subscribe(this, [this] { UpdateWaveText(); });
}

void UICoopInfoPanel::GameStarted() {
  if (_panelContent) _panelContent->SetActive(true);
  if (MainApp* app = MainApp::Instance()) _localPlayer = app->GetPlayer(net::PlayerRef::None());
  UpdateWaveText();
}

void UICoopInfoPanel::UpdateWaveText() {
  if (_currentWaveText) _currentWaveText->SetText(WaveTerm() + " " + std::to_string(ResultMatchFacts::CoopWave() + 1));
  PlayerXPController* xp = _localPlayer ? _localPlayer->PlayerXPController() : nullptr;
  if (_currentTrophyReward)
    _currentTrophyReward->SetText("+" + std::to_string(xp ? xp->PlayerCurrentTrophyIncome() : 0));
}
