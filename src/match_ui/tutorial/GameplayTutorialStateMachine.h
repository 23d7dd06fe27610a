#pragma once
// The in-match tutorial. When its object spawns it decides whether this match is a tutorial match
// (the player's very first match, or the first match of a mode) and which steps it runs; in such
// a match it owns the start: the camera hands over on the scene-ready event and the tutorial asks
// for the opening zoom when its steps allow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/CameraController.h"
#include "match_ui/tutorial/GameplayTutorialBaseState.h"
#include "platform/engine/CutoutMask.h"
#include "platform/engine/Event.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "platform/engine/Touch.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"

class GameplayTutorialDialogBoxController;
class TutorialTargetDisplayer;
class GameplayTutorialMoveState;
class GameplaytutorialAttackState;
class GameplayTutorialHealState;
class GameplayTutorialAbilityState;
class GameplayTutorialIntroState;
class GameplayTutorialSurviveState;
class GameplayTutorialBountyHuntState;
class GameplayTutorialCoopState;
class Player;

enum class GameplayTutorialModes { None = -1, Initial = 0, FirstMatch = 1, Survive = 2, BountyHunt = 3, Coop = 4 };

class GameplayTutorialStateMachine : public net::NetworkBehaviour,
                                     public engine::Singleton<GameplayTutorialStateMachine> {
 public:
  static GameplayTutorialStateMachine* Instance() {
    return engine::Singleton<GameplayTutorialStateMachine>::Instance();
  }
  // Raised by the camera 0.2 s after a tutorial match's start.
  static inline engine::Event<>& OnSceneReadyForTutorial = CameraController::OnSceneReadyForTutorial;
  // Every match scene gets the tutorial's object (it removes itself when no tutorial runs).
  static void AddToMatchScene();
  static GameplayTutorialStateMachine* CreateInScene();

  // What the mode introductions ask of the match's mode managers; left empty where a mode has
  // none, the step skips the call with a log line.
  struct ModeCalls {
    std::function<void(int)> SpawnMiniBoss;      // at one of the boss spawn points
    std::function<void()> SpawnTreasureChicken;  // the survive introduction's chicken
    std::function<void()> ForceSpawnNewWave;     // survive and bounty hunt, on leaving
  };
  static inline ModeCalls Modes;
  // Opens the tutorial match's result panel at the intro's end.
  static inline std::function<void()> TutorialCompletePanel;

  GameplayTutorialDialogBoxController* DialogBoxController = nullptr;
  TutorialTargetDisplayer* TargetDisplayer = nullptr;

  std::unique_ptr<GameplayTutorialMoveState> MoveState;
  std::unique_ptr<GameplaytutorialAttackState> AttackState;
  std::unique_ptr<GameplayTutorialHealState> HealState;
  std::unique_ptr<GameplayTutorialBossState> BossState;
  std::unique_ptr<GameplayTutorialAbilityState> AbilityState;
  std::unique_ptr<GameplayTutorialNoneState> NoneState;
  std::unique_ptr<GameplayTutorialIntroState> FirstMatchIntroState;
  std::unique_ptr<GameplayTutorialSurviveState> SurviveState;
  std::unique_ptr<GameplayTutorialBountyHuntState> BountyHuntState;
  std::unique_ptr<GameplayTutorialCoopState> CoopState;

  GameplayTutorialModes GameplayTutorialMode = GameplayTutorialModes::None;
  GameplayTutorialBaseState* CurrentTutorialState() const { return _currentTutorialState; }

  GameplayTutorialStateMachine();
  ~GameplayTutorialStateMachine() override;

  void Init();
  void ChangeState(GameplayTutorialBaseState* newState);
  virtual GameplayTutorialBaseState* GetInitialState();
  engine::Transform* GetAttackStateEnemyOnMap() const;
  int GetTotalEnemyInRange();
  void ResetSkillStatPanelForTutorial();
  void ActivateUIelements();
  void DisplayTime();
  void DisplayLeaderboard();
  void ActivateMask(engine::Transform* target, bool hand);
  void AnimateTutorialHand(engine::Transform* target);
  void StopTutorialAnimation();
  void AnimateCameraToPiggy(const engine::Vector3& camPlayerPosDifference);
  void AnimateCameraToBoss(const engine::Vector3& camPlayerPosDifference);
  void ResetCamToPlayer(const engine::Vector3& camPlayerPosDifference);
  void DislayTreasurePiggy(engine::Transform* target);
  void SetTreasurePiggyAnExpire();
  void BasicTutorialPanelState(bool isActive, const std::string& info, bool closeAfter);
  void HealPanelState(bool isActive, const std::string& info, bool closeAfter);
  void BossPanelState(bool isActive, const std::string& info, bool closeAfter);
  void TutorialComplete();
  void BeginCurrentTutorialState();
  void BeginPlayerLevelUpAnimations();
  // The match's treasure chicken appeared (the survive introduction follows it).
  void PiggySpawned(engine::Transform* chicken);

  // Scene pieces the steps drive.
  Player* LocalPlayer() const;
  engine::Transform* TutorialFinger() const { return _tutorialFinger.Get(); }
  engine::Transform* DisableFinger() const { return _disableFinger.Get(); }
  const engine::Vector3& DisableFingerPos() const { return _disableFingerPos; }
  engine::Transform* HealAreaDisplayer() const { return _healAreaDisplayer.Get(); }
  engine::Transform* HealArea() const { return _healArea.Get(); }
  bool IsMaskShown() const;
  const engine::CutoutMask* Mask() const { return _cutoutMaskObject.Get(); }
  bool IsHandShown() const;
  bool IsBasicPanelShown() const;
  std::string BasicPanelText() const;
  bool IsHealPanelShown() const;
  bool IsTutorialCompletePanelHidden() const;
  // Gameplay-tutorial preparations done at scene ready and at the game start.
  bool IsSceneReadyDone() const { return _sceneReadyDone; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Spawned() override;

 private:
  void Build();
  void ChooseTutorial();
  void GameStarted();
  void SceneReadyForTutorial();
  void FingerTapped(const engine::Touch& touch);
  void USDSpawned(engine::Transform* pickup);
  void PanelState(engine::Transform* panel, engine::Text* text, engine::RoutineHandle& closer, bool isActive,
                  const std::string& info, bool closeAfter);
  engine::Routine ClosePanelAfter(engine::Transform* panel);
  engine::Routine CameraToPiggy(engine::Vector3 offset);
  engine::Routine LevelUpTexts();
  void MoveCamera(const engine::Vector3& to, std::function<void()> done);
  void FetchPlayer();

  GameplayTutorialBaseState* _currentTutorialState = nullptr;
  bool _anyStateEntered = false;
  bool _sceneReadyDone = false;
  engine::Ref<engine::Camera> _mainCam;
  std::vector<net::LagCompensatedHit> _hits;
  engine::Ref<Player> _player;
  engine::Ref<engine::Transform> _tutorialCompletePanal;
  engine::Ref<engine::Transform> _basicTutorialPanel;
  engine::Ref<engine::Text> _basicTutorialInfoText;
  engine::Ref<engine::Transform> _bossTutorialPanel;
  engine::Ref<engine::Text> _bossTutorialInfoText;
  engine::Ref<engine::Transform> _healTutorialPanel;
  engine::Ref<engine::Text> _healTutorialInfoText;
  engine::RoutineHandle _basicCloser, _bossCloser, _healCloser;
  engine::Ref<engine::Transform> _tutorialFinger;
  engine::Vector3 _disableFingerPos{};
  engine::Ref<engine::Transform> _disableFinger;
  engine::Ref<engine::Transform> _healArea;
  engine::Ref<engine::Transform> _healAreaDisplayer;
  engine::Ref<engine::Transform> _maskPanel;
  engine::Ref<engine::CutoutMask> _cutoutMaskObject;
  engine::Ref<engine::Transform> _tutorialHand;
  engine::Subscriptions _subscriptions;
};
