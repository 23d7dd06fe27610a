#pragma once
// A second, smaller state machine for bosses, on the host only: idle (search for a hero), chase,
// attack, return home and none. It drives the enemy's movement, animation and attack like the enemy
// state machine but has no visibility test and its own thresholds. The attack aims at this machine's
// target (it is the enemy's target source).
#include <memory>
#include <string>
#include <vector>

#include "ai/enemy/IEnemyTargetSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class EnemyAI;

class BossAIStateMachine : public net::NetworkBehaviour, public IEnemyTargetSource {
 public:
  class BossAIBaseState {
   public:
    BossAIBaseState(std::string name, BossAIStateMachine* machine)
        : StateName(std::move(name)), PlyStateMachine(machine) {}
    virtual ~BossAIBaseState() = default;
    const std::string StateName;
    BossAIStateMachine* const PlyStateMachine;
    virtual void Enter() {}
    virtual void UpdateLogic() {}
    virtual void Exit() {}
  };

  // Host: a boss machine changed state (the match report prints it).
  static inline engine::Event<BossAIStateMachine*, const std::string&> OnBossStateChanged;

  engine::Ref<EnemyAI> Enemy;
  std::unique_ptr<BossAIBaseState> NoneState, IdleState, ChaseState, HomeState, AttackState;
  engine::Ref<engine::Transform> TargetInArea;
  std::vector<net::LagCompensatedHit> TargetsAround;
  net::TickTimer EnemyAttackTimer;

  void ChangeState(BossAIBaseState* newState);
  virtual BossAIBaseState* GetInitialState() { return IdleState.get(); }
  BossAIBaseState* CurrentState() const { return _currentEnemyState; }
  const std::string& CurrentStateName() const;
  void GameEnded();
  void GamePaused(bool isGamePaused);
  void EnemyExitingStateWithObsoloteTarget();
  void RPC_PlayerInAttackState(bool isTrue);
  // The search of Idle and Home: true when the query hit anything.
  bool SearchTarget();

  engine::Transform* CurrentTarget() const override { return TargetInArea.Get(); }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  BossAIBaseState* _currentEnemyState = nullptr;
  engine::Subscriptions _subscriptions;
};
