#pragma once
// The enemy test scene's manager: the enemies found at the match start, stepped through one at a
// time (name and scale shown, the scale made larger or smaller by 0.25), the hero switched to the
// next hero, and the heroes' attacks switched off (heroes read the switch through
// HeroMatchContext). With no enemy listed every enemy button does nothing.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/PlayerRef.h"

class EnemyTestManager : public net::NetworkBehaviour {
 public:
  struct EnemyInformation {
    std::string EnemyName;
    engine::Vector3 EnemyScale;
  };

  // The newest instance; absent outside the enemy test scene.
  static EnemyTestManager* Instance() { return _instance.Get(); }

  std::vector<engine::Ref<engine::GameObject>> EnemyLists;
  std::vector<EnemyInformation> EnemyInformationLists;
  std::vector<engine::Ref<engine::Component>> FightStickList;
  int EnemyIndex = 0;
  std::string EnemyName;
  engine::Ref<engine::Text> EnemyNameUi;
  engine::Ref<engine::Text> EnemyScaleUi;
  net::PlayerRef PlayerRef = net::PlayerRef::None();
  bool IsPlayerAttackDisabled = false;
  engine::Ref<engine::GameObject> ButtonInducator;

  // Places the manager in every "EnemyTestScene" the match builds (called at start-up).
  static void InstallSceneBuilder();
  // How far a scale button changes each axis.
  static constexpr float ScaleStep = 0.25f;
  // The heroes the switch runs through: the catalogue's (21), not AppConstants::CharacterCount
  // (17), so that every hero of the catalogue can be looked at.
  static int HeroCount();

  void NextEnemyButton();
  void PreviousEnemyButton();
  void SetEnemyInfo();
  void BigEnemyButton();
  void SmallEnemyButton();
  // Empties both lists, index 0, and finds the enemies again.
  void Refresh();
  // One enemy of each kind of the content, placed in a row (the scene holds none of its own).
  void PlaceContentEnemies();
  // Lists every enemy of the scene after those listed already.
  void InitializeEnemy();
  // The on-screen switch: toggles the heroes' attacks; the indicator shows while they are off.
  void PlayerAttackEnableControlButton();
  // When the match has participants: their heroes go, the next hero is selected and spawned.
  void ChangeCharacter();
  // "SelectedPlayer" + 1, back to 0 at HeroCount().
  static int SetSelectedPlayer();

  // The selected enemy's object while it exists.
  engine::GameObject* SelectedEnemy() const;
  std::string NameText() const;
  std::string ScaleText() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Spawned() override;
  void OnDestroy() override;

 private:
  void ScaleSelected(float delta);
  void DestroyPlayers();
  void SpawnNextPlayer();

  engine::Subscription _gameStarted;
  static inline engine::Ref<EnemyTestManager> _instance;
};
