/*
 * Keeps the dollar counter and its multiplier text current. Start and the game start event both
 * read the multiplier from the preferences; the game start also puts the total back to 0, and each
 * gain event then replaces it.
 */
#include "match_ui/UIGainedUSDPanel.h"

#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "platform/engine/Numbers.h"
#include "records/PlayerPrefsManager.h"

void UIGainedUSDPanel::Wire(engine::Text* multiplierText, engine::Text* totalUsdText) {
  _multiplierText = multiplierText;
  _totalUsdText = totalUsdText;
}

void UIGainedUSDPanel::Start() {
  if (_multiplierText) _multiplierText->SetText("x" + std::to_string(PlayerPrefsManager::USDMultiply()));
}

void UIGainedUSDPanel::OnEnable() {
  // Raised only on the peer that controls the hero: a bot's gains never reach this counter.
  _subscriptions += PlayerXPController::OnUSDGained.Subscribe(this, [this](float total) { UsdGained(total); });
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void UIGainedUSDPanel::GameStarted() {
  if (_multiplierText) _multiplierText->SetText("x" + std::to_string(PlayerPrefsManager::USDMultiply()));
  if (_totalUsdText) _totalUsdText->SetText("0");
}

void UIGainedUSDPanel::UsdGained(float totalUSDAmount) {
  // The amount is shown as it comes, as a running total; this panel adds nothing up.
  if (_totalUsdText) _totalUsdText->SetText(engine::FormatNumber(totalUSDAmount, -1));
}
