#pragma once
// The enemy test scene's manager, as far as heroes use it: while IsPlayerAttackDisabled is set, heroes
// in the AdvancedTry mode start no attacks (heroes read the switch through HeroMatchContext).
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyTestManager : public net::NetworkBehaviour {
 public:
  // The newest instance; absent outside the enemy test scene.
  static EnemyTestManager* Instance() { return _instance.Get(); }

  bool IsPlayerAttackDisabled = false;
  engine::Ref<engine::GameObject> ButtonInducator;

  // Places the manager in every "EnemyTestScene" the match builds (called at start-up).
  static void InstallSceneBuilder();

  // The on-screen switch: toggles the heroes' attacks; the indicator shows while they are off.
  void PlayerAttackEnableControlButton();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<EnemyTestManager> _instance;
};
