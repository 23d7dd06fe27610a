/*
 * Plays the death notice and then decides what the death means for this peer. DisplayDeadWarning
 * restarts a single coroutine that fills the name and pictures, grows the panel, holds it and
 * shrinks it. Afterwards only the local player's death goes further: to the defeat warning, or in
 * co-op to a revive request.
 */
#include "match_ui/UIPlayerDeadWarning.h"

#include "common/CharacterData.h"
#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

void UIPlayerDeadWarning::Wire(engine::Transform* panel, engine::Text* playerName, engine::Image* playerIcon,
                               engine::Image* enemyImage) {
  _panel = panel;
  _playerName = playerName;
  _playerIcon = playerIcon;
  _enemyImage = enemyImage;
}

void UIPlayerDeadWarning::OnEnable() {
  // Remembered because a co-op revive must not begin once the match is over.
  _subscriptions += GameManager::OnGameEnded.Subscribe(this, [this] { _isGameEnded = true; });
}

void UIPlayerDeadWarning::OnDisable() { _subscriptions.Clear(); }

void UIPlayerDeadWarning::ResetPanel(bool shown) {
  // Without a panel nothing is reset, the name text included.
  if (!_panel) return;
  _panel->SetLocalScale({0, 0, 0});
  _panel->GetGameObject().SetActive(shown);
  if (_playerName) _playerName->SetText("");
}

void UIPlayerDeadWarning::DisplayDeadWarning(Player* deadPlayer, const std::string& attackerEnemyImage) {
  _deadPlayer = deadPlayer;
  // Stopping the old routine keeps it from hiding the new notice and from running its own defeat
  // or revive step.
  StopCoroutine(_routine);
  ResetPanel(true);
  _routine = StartCoroutine(WarningRoutine(attackerEnemyImage));
}

engine::Routine UIPlayerDeadWarning::WarningRoutine(const std::string& attackerEnemyImage) {
  if (Player* hero = _deadPlayer.Get()) {
    if (_playerName) _playerName->SetText(hero->GetPlayerName());
    const CharacterData* character = hero->GetCharacterData();
    if (_playerIcon && character) _playerIcon->SetSprite(character->CharacterIcon);
  }
  // The string is a reference parameter, so it is read before the first co_await; the caller's
  // string may be gone after it.
  if (_enemyImage && !attackerEnemyImage.empty()) _enemyImage->SetSprite(attackerEnemyImage);
  if (_panel) {
    engine::Tween grow = engine::tween::Scale(*_panel, 1.0f, 0.1f).SetEase(engine::Ease::InOutSine);
    co_await grow.WaitForCompletion();
  }
  co_await engine::WaitForSeconds(2.0f);
  if (_panel) {
    engine::Tween shrink = engine::tween::Scale(*_panel, 0.0f, 0.1f).SetEase(engine::Ease::InOutSine);
    co_await shrink.WaitForCompletion();
  }
  ResetPanel(false);
  // Fetched again because the hero may have disappeared during the roughly 2.2 s of animation.
  Player* hero = _deadPlayer.Get();
  MainApp* app = MainApp::Instance();
  if (!hero || !app || !app->IsLocalPlayer(hero)) co_return;
  if (app->CurrentGameMode() != Enums::GameMode::Coop) {
    if (UIWarningPanel* warnings = UIWarningPanel::Instance())
      warnings->DisplayGameEndWarning(GameEndType::Defeat, "", true);
  } else if (!_isGameEnded) {
    hero->RPC_BeginRevive();
  }
}
