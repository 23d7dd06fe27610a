#pragma once
// The co-op HUD line: the wave being fought and the trophies the local hero has earned so far.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

class Player;

class UICoopInfoPanel : public engine::Component {
 public:
  void Wire(engine::GameObject* panelContent, engine::Text* currentWaveText, engine::Text* currentTrophyReward);
  // Wave text "WAV1" + " " + (wave + 1), trophy text "+" + the local hero's trophy income.
  void UpdateWaveText();
  bool IsShown() const { return _panelContent && _panelContent->ActiveSelf(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void GameStarted();
  static bool IsCoopMatch();

  engine::Subscriptions _subscriptions;
  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::Text> _currentWaveText;
  engine::Ref<engine::Text> _currentTrophyReward;
  engine::Ref<Player> _localPlayer;
};
