#pragma once
// Drives one enemy: ten states, the current one run on the host every tick, the target searches
// they share, the exit taken when a target is gone, pause and resume, and the keep-away rule around
// a mini boss.
#include <memory>
#include <string>
#include <vector>

#include "ai/enemy/EnemyAIBaseState.h"
#include "ai/enemy/IEnemyTargetSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"

class EnemyAI;
class EnemyStateDisplayer;
class EnemyAINoneState;
class EnemyAIAttackState;
class EnemyAIIdleState;
class EnemyAIChaseState;
class EnemyAIHomeState;
class EnemyAITargetState;
class EnemyAIStunnedState;
class EnemyAIPatrolState;
class EnemyAITryState;
class EnemyAIDeadState;

class EnemyAIStateMachine : public net::NetworkBehaviour, public IEnemyTargetSource {
 public:
  EnemyAIStateMachine();
  ~EnemyAIStateMachine() override;

  // Raised on the host at every state change: (machine, new state).
  static inline engine::Event<EnemyAIStateMachine*, Enums::EnemyAIStates> OnEnemyStateChanged;

  engine::Ref<EnemyAI> EnemyAIRef;
  std::unique_ptr<EnemyAINoneState> NoneState;
  std::unique_ptr<EnemyAIAttackState> AttackState;
  std::unique_ptr<EnemyAIIdleState> IdleState;
  std::unique_ptr<EnemyAIChaseState> ChaseState;
  std::unique_ptr<EnemyAIHomeState> ReturnHomeState;
  std::unique_ptr<EnemyAITargetState> TargetState;
  std::unique_ptr<EnemyAIStunnedState> StunnedState;
  std::unique_ptr<EnemyAIPatrolState> PatrolState;
  std::unique_ptr<EnemyAITryState> TryState;
  std::unique_ptr<EnemyAIDeadState> DeadState;

  engine::Ref<engine::Transform> TargetInArea;
  std::vector<net::LagCompensatedHit> PlayersAround;
  bool CompleteStateWithoutInterrupt = false;

  EnemyAI* Enemy() const { return EnemyAIRef.Get(); }
  EnemyAIBaseState* CurrentState() const { return _current; }
  Enums::EnemyAIStates CurrentStateName() const;
  engine::Transform* CurrentTarget() const override { return TargetInArea.Get(); }

  void ChangeState(EnemyAIBaseState* newState);
  void ActivateEnemy();
  EnemyAIBaseState* GetInitialState();
  EnemyAIBaseState* GetInitialStateForCurrentGame();
  void EnemyExitingStateWithObsoloteTarget();
  void ActivateAura();
  void StopAura();
  void RPC_PlayerInAttackState(bool isTrue);
  net::PlayerRef GetInpuAuthotirty() const;
  void CheckBossAround();

  // The shared search: true when the sphere on the enemy's target layer found anything.
  bool SearchTargets(float radius);
  // Nearest hit by 3-D distance below 10000 (TargetInArea when set); earlier hit on ties.
  engine::Transform* GetClosestPlayer();
  // Nearest hit on the ground plane below 10000, TargetInArea not consulted.
  engine::Transform* GetClosestPlayerOnGround();
  float DetectRange() const;

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GamePaused(bool paused);
  void GameEnded();

  EnemyAIBaseState* _current = nullptr;
  engine::Ref<EnemyStateDisplayer> _enemyStateDisplayer;
  int _playerLayerMask = 0;
  engine::Subscriptions _subscriptions;
};
