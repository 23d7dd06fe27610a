#pragma once
// A bot's brain, added to a bot's hero when the match makes it a bot. It chooses where the hero
// goes and never attacks itself: standing lets the hero's own state machine attack what is in range,
// walking hands the hero's path agent a destination. Every frame (and whenever the agent is about to
// search a path) the decision layer runs, then the current state. Only the host thinks.
//
// The headless autopilot runs the same machine for the local hero with a steering of its own (the
// joystick), so the local hero stays the player's: it is never registered as a bot.
#include <memory>
#include <string>
#include <vector>

#include "ai/bots/AIBaseState.h"
#include "ai/bots/IBotSteering.h"
#include "common/AIStyleData.h"
#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"

class CoopSceneBoosterPoint;
class IBotMap;
class Player;
class PlayerSorroundingController;
class PlayerStateMachine;
class AINoneState;
class AIWaitState;
class AIDeadState;
class AITargetAreaState;
class AIFollowEnemyState;
class AIAttackEnemyState;
class AICollectStarState;
class AIReturnBaseState;
class AIPatrolState;
class AIShadowState;
namespace nav {
class NavAgent;
}

class AIStateMachine : public engine::Component {
 public:
  // Raised by whatever spawns and kills the match's mini boss; every bot's machine listens.
  static inline engine::Event<engine::Transform*> OnMiniBossSpawned;
  static inline engine::Event<> OnMiniBossDead;
  // Every change of a machine's state after its first (raised after the new state's Enter): machine,
  // old, new.
  static inline engine::Event<AIStateMachine*, Enums::PlayerAIStates, Enums::PlayerAIStates> OnStateChanged;

  // Wall seconds spent in every machine's decision layer and state since measuring was switched on
  // (the benchmark's share of the decision per tick); off by default.
  static inline bool MeasureDecisions = false;
  static inline double DecisionSeconds = 0;

  static constexpr float CheckStarRange = 5;
  static constexpr float PlayersAroundRadius = 2;
  static constexpr float StarReachThreshold = 0.5f;

  AIStateMachine();
  ~AIStateMachine() override;

  bool IsAIActive = false;
  const AIStyleData* AIStyle = nullptr;
  engine::Ref<Player> RelatedPlayer;
  engine::Ref<::PlayerStateMachine> PlayerStateMachine;
  engine::Ref<PlayerSorroundingController> PlayerSorroundings;
  engine::Vector3 DestPosition{};
  engine::Ref<nav::NavAgent> AI;
  std::vector<net::LagCompensatedHit> hits;
  engine::Ref<engine::Transform> CustomTarget;
  engine::Ref<engine::GameObject> _customTargetEnemyAI;  // the mini boss's object while it lives
  engine::Ref<engine::Transform> EnemyInArea;
  engine::Ref<engine::Transform> ClosestXPStarInSight;
  int EnemyLayer = -1, StarLayer = -1, PlayerLayer = -1;
  bool DoNotDisturb = false;

  // A bot: the style from the match, an agent on the hero's object, the initial state on the host.
  void Initialize();
  // The autopilot: the given hero, style and steering; the machine may sit on another object.
  void Initialize(Player& hero, const AIStyleData* style, IBotSteering* steering);

  void ChangeState(AIBaseState* newState);
  virtual AIBaseState* GetInitialState();
  virtual Enums::PlayerAIStates GetCurrentState() const;
  AIBaseState* CurrentState() const { return _current; }

  void AIDead();
  // The match started or ended (the match's events call these; a machine created mid-match is
  // started by its creator).
  void GameStarted();
  void GameEnded();
  void UpdateAStarTarget(const engine::Vector3& pos);
  void ResetAStarTarget();
  // Walk (a non-zero move direction) or stand (zero, agent stopped).
  void Walk();
  void Stand();
  int CheckPlayersInArea();
  void DecisionTake();
  engine::Routine WaitForNextMove();

  // The decision layer and the current state, as one frame runs them.
  void Think();
  // The parts of the decision layer (public for the tests that drive them).
  void CheckFirstMatch();
  void CheckInitialMatchsAIBossInteraction();
  bool CompareXPWithLocalPlayer();
  bool CheckStarsInArea();

  // Helpers the states share.
  engine::Vector3 HeroPosition() const;
  float HeroStat(Enums::StatTypes stat) const;
  int HeroMatchXP() const;
  float HeroLifeFillRate() const;
  int HeroCoins() const;
  // Enemies within `radius` into `out`; how many.
  int QueryLayer(float radius, int layer, std::vector<net::LagCompensatedHit>& out);
  engine::Transform* Nearest(const std::vector<net::LagCompensatedHit>& list) const;
  bool HasStateAuthority() const;
  // A target still in the world (not destroyed, not despawned into a pool).
  static bool Exists(const engine::Ref<engine::Transform>& target);
  // The custom target is a pickup sent for (it exists and is no enemy): it is taken by walking onto it.
  bool HasPickupTarget() const;
  int ShadowCallCount() const { return _shadowCallCount; }
  int SavedModePlayCount() const { return _currentModeData; }
  // Seconds this machine spent in each state so far (printed by the app).
  const std::vector<double>& SecondsPerState() const { return _secondsPerState; }

  AINoneState* NoneState() const { return _none.get(); }
  AIWaitState* WaitState() const { return _wait.get(); }
  AIDeadState* DeadState() const { return _dead.get(); }
  AITargetAreaState* TargetAreaState() const { return _targetArea.get(); }
  AIFollowEnemyState* FollowEnemyState() const { return _followEnemy.get(); }
  AIAttackEnemyState* AttackEnemyState() const { return _attackEnemy.get(); }
  AICollectStarState* CollectStarState() const { return _collectStar.get(); }
  AIReturnBaseState* ReturnBaseState() const { return _returnBase.get(); }
  AIPatrolState* PatrolState() const { return _patrol.get(); }
  AIShadowState* ShadowState() const { return _shadow.get(); }
  // The co-op states (Defend is entered when a co-op match starts).
  std::unique_ptr<AIBaseState> DefendState, HealBoosterState, LevelUpBoosterState;

  // The co-op scene: the map, its booster points, the first point of a kind (or none), and the
  // points' solid colliders switched off for the one the bot walks onto (none given: all on). The
  // trigger that sells stays on.
  IBotMap* GetMapObject() const;
  std::vector<CoopSceneBoosterPoint*> GetBoosterPoints() const;
  CoopSceneBoosterPoint* GetBoosterArea(Enums::CoopBoosterTypes reqBoosterType) const;
  void ActivateBoosterAreaForAI(CoopSceneBoosterPoint* boosterPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Decide();
  void CreateStates();
  void BindLayers();
  void Steer(const engine::Vector3& direction);

  std::unique_ptr<AINoneState> _none;
  std::unique_ptr<AIWaitState> _wait;
  std::unique_ptr<AIDeadState> _dead;
  std::unique_ptr<AITargetAreaState> _targetArea;
  std::unique_ptr<AIFollowEnemyState> _followEnemy;
  std::unique_ptr<AIAttackEnemyState> _attackEnemy;
  std::unique_ptr<AICollectStarState> _collectStar;
  std::unique_ptr<AIReturnBaseState> _returnBase;
  std::unique_ptr<AIPatrolState> _patrol;
  std::unique_ptr<AIShadowState> _shadow;
  AIBaseState* _current = nullptr;
  IBotSteering* _steering = nullptr;  // null: the hero's move direction and the path agent
  int _shadowCallCount = 0;
  int _currentModeData = 0;
  bool _initialized = false;
  std::vector<double> _secondsPerState;
  engine::Subscriptions _subscriptions;
  engine::Subscription _pathSearch;
};
