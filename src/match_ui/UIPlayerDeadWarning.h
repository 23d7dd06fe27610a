#pragma once
// The death warning: the dead hero's name and icon and the enemy that killed it grow in, hold for
// 2 s and shrink away; then the local player's match ends in defeat, or in co-op its revive begins.
#include <string>

#include "match_ui/IWarningPanel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

class Player;

class UIPlayerDeadWarning : public engine::Component, public IWarningPanel {
 public:
  void Wire(engine::Transform* panel, engine::Text* playerName, engine::Image* playerIcon, engine::Image* enemyImage);
  // attackerEnemyImage empty: the enemy picture keeps what it showed.
  void DisplayDeadWarning(Player* deadPlayer, const std::string& attackerEnemyImage);
  void DisplayPanel(const std::string&) override {}

  bool IsShown() const { return _panel && _panel->GetGameObject().ActiveSelf(); }
  const engine::Text* PlayerNameText() const { return _playerName.Get(); }
  const engine::Image* EnemyImage() const { return _enemyImage.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResetPanel(bool shown);
  engine::Routine WarningRoutine(const std::string& attackerEnemyImage);

  engine::Ref<engine::Transform> _panel;
  engine::Ref<engine::Text> _playerName;
  engine::Ref<engine::Image> _playerIcon;
  engine::Ref<engine::Image> _enemyImage;
  engine::Ref<Player> _deadPlayer;
  bool _isGameEnded = false;
  engine::RoutineHandle _routine;
  engine::Subscriptions _subscriptions;
};
