#pragma once
// The try-out match's controls: level the hero up (19 times at most until a reset), reset it to its
// base stats and level 0, switch the enemies' attacks off and on (off at the start), and go home.
// Added to a match scene of the try-out mode only. Its whole state is one View.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"

class GromButton;
class Player;

class TrySceneUIManager : public engine::Component, public engine::Singleton<TrySceneUIManager> {
 public:
  static constexpr int MaxLevelUps = 19;

  struct View {
    int LevelCount = 0;
    bool LevelUpShown = true;
    bool IsEnemyAttackDisabled = true;
    bool operator==(const View&) const = default;
  };
  struct Parts {
    GromButton* LevelUp = nullptr;
    GromButton* Reset = nullptr;
    GromButton* EnemyAttack = nullptr;
    GromButton* Home = nullptr;
    engine::GameObject* EnemyAttackDisabledImage = nullptr;
  };

  // The try-out mode's scenes get the controls.
  static void AddToMatchScenes();
  static TrySceneUIManager* CreateDefault();

  void Wire(const Parts& parts);
  void LevelUp();
  void ResetLevel();
  void ToggleEnemyAttack();
  void Home();
  const View& GetView() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static Player* LocalHero();
  void Apply();

  Parts _parts;
  View _view;
  engine::Subscriptions _controls;
};
