#pragma once
// Handlers of the result animations' events: the crown by mode and place, the money bar, the
// money sound.
#include "common/Enums.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class LevelCompleteAnim : public engine::Component {
 public:
  void Wire(engine::GameObject* crownParent, engine::Animator* moneyAnim, Enums::GameMode gameMode) {
    _crownParent = crownParent;
    _moneyAnim = moneyAnim;
    _gameMode = gameMode;
  }
  void CrownImageControl();
  void MoneyAnimControl();
  void MoneyPlaySound();

 private:
  engine::Ref<engine::GameObject> _crownParent;
  engine::Ref<engine::Animator> _moneyAnim;
  Enums::GameMode _gameMode = Enums::GameMode::Hunt;
};
