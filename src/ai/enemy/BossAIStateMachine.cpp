/*
 * Runs a boss as a set of state objects, of which FixedUpdateNetwork ticks the current one. Idle
 * and Home look for a target through SearchTarget, which stores it in TargetInArea and enters
 * Chase; Chase closes in and hands over to Attack, which goes back to Chase when the target is out
 * of reach. A lost target leads to Idle, while match end, a pause or the boss's death parks the
 * machine in None. Spawned has to run first, since it finds the enemy and builds the states.
 */
#include "ai/enemy/BossAIStateMachine.h"

#include <cmath>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIAnimationController.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/Utilities.h"
#include "heroes/Player.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

namespace {

using Base = BossAIStateMachine::BossAIBaseState;

// This helper and the two below return null when the enemy is gone, and the controllers may be
// missing too, so callers test the result.
EnemyAIMovementController* Movement(BossAIStateMachine* m) {
  EnemyAI* e = m->Enemy.Get();
  return e ? e->MovementController.Get() : nullptr;
}
EnemyAIAnimationController* Animation(BossAIStateMachine* m) {
  EnemyAI* e = m->Enemy.Get();
  return e ? e->AnimationController.Get() : nullptr;
}
const SingleEnemyData* Design(BossAIStateMachine* m) {
  EnemyAI* e = m->Enemy.Get();
  return e ? &e->EnemyData() : nullptr;
}

class IdleState : public Base {
 public:
  explicit IdleState(BossAIStateMachine* m) : Base("Idle", m) {}
  void Enter() override {
    PlyStateMachine->RPC_PlayerInAttackState(false);
    if (auto* a = Animation(PlyStateMachine)) a->RPC_PlayIdleAnim();
    PlyStateMachine->TargetInArea = nullptr;
  }
  void UpdateLogic() override { PlyStateMachine->SearchTarget(); }
};

// Adds no logic of its own to the base state; the boss is parked here.
class NoneState : public Base {
 public:
  explicit NoneState(BossAIStateMachine* m) : Base("None", m) {}
};

class ChaseState : public Base {
 public:
  explicit ChaseState(BossAIStateMachine* m) : Base("Chase", m) {}
  // Sets no destination: whoever enters Chase sends the movement target right after ChangeState.
  void Enter() override {
    PlyStateMachine->RPC_PlayerInAttackState(true);
    if (auto* a = Animation(PlyStateMachine)) a->RPC_PlayRunAnim();
  }
  void UpdateLogic() override {
    BossAIStateMachine* m = PlyStateMachine;
    if (!m->HasStateAuthority()) return;
    engine::Transform* target = m->TargetInArea.Get();
    const SingleEnemyData* design = Design(m);
    if (!target || !design) {
      m->EnemyExitingStateWithObsoloteTarget();
      return;
    }
    const engine::Vector3 self = m->GetTransform().GetPosition();
    const engine::Vector3 t = target->GetPosition();
    // The target is taken at the boss's own height, so only ground distance counts: a target at
    // (3, 4, 0) seen from the origin is 3 away, not 5.
    const engine::Vector3 destination{t.x, self.y, t.z};
    if (auto* move = Movement(m)) move->UpdateTarget(t);
    const float d = engine::Vector3::Distance(destination, self);
    const auto& ranges = design->EnemyRangeStats;
    // With a lost range of 12 and a prepare range of 4, a target at 8 is chased on, one at 3
    // starts the attack and one at 12 is given up.
    if (d < ranges.GetEnemyTargetLostRange()) {
      if (d < ranges.EnemyPrepareAttackRange) {
        if (auto* move = Movement(m)) move->RPC_ResetTarget();
        m->ChangeState(m->AttackState.get());
      }
      return;
    }
    m->EnemyExitingStateWithObsoloteTarget();
  }
};

class AttackState : public Base {
 public:
  explicit AttackState(BossAIStateMachine* m) : Base("AttackState", m) {}
  void Enter() override {
    PlyStateMachine->RPC_PlayerInAttackState(true);
    if (auto* move = Movement(PlyStateMachine)) move->RPC_ResetTarget();
    if (auto* a = Animation(PlyStateMachine)) a->RPC_PlayIdleAnim();
  }
  void UpdateLogic() override {
    BossAIStateMachine* m = PlyStateMachine;
    if (!m->HasStateAuthority()) return;
    engine::Transform* target = m->TargetInArea.Get();
    const engine::Vector3 self = m->GetTransform().GetPosition();
    if (target) {
      const engine::Vector3 t = target->GetPosition();
      const float dx = t.x - self.x, dz = t.z - self.z;
      // Yaw is measured from the z axis in degrees: dx = 1, dz = 0 gives 90. The outer test keeps
      // the old facing when the target is straight above or below.
      if (dx != 0 || dz != 0) m->GetTransform().SetYaw(std::atan2(dx, dz) * 57.2957795f);
    }
    // Facing comes before this return, so the boss keeps turning toward its target between
    // attacks. A timer that was never started lets the first attack through at once, and a lost
    // target is acted on only after the wait.
    if (m->EnemyAttackTimer.IsRunning() && !m->EnemyAttackTimer.Expired(m->Runner())) return;
    if (!target) {
      m->EnemyExitingStateWithObsoloteTarget();
      return;
    }
    EnemyAI* enemy = m->Enemy.Get();
    const SingleEnemyData* design = Design(m);
    if (!enemy || !design) return;
    // Unlike the chase, this distance includes height.
    const float d = engine::Vector3::Distance(target->GetPosition(), self);
    if (d < design->EnemyRangeStats.EnemtAttackRange) {
      // Forgetting a dead hero does not stop this attack, because the local pointer is still used;
      // the next pass after the timer finds no target and leaves for Idle.
      if (Player* hero = target->GetGameObject().GetComponent<Player>(); hero && hero->IsDead())
        m->TargetInArea = nullptr;
      if (auto* a = Animation(m)) a->RPC_PlayAttackAnim();
      if (enemy->AttackController) enemy->AttackController->Attack();
      // EnemySpeed serves as the seconds between attacks, so a larger value means a slower boss.
      m->EnemyAttackTimer = net::TickTimer::CreateFromSeconds(m->Runner(), design->EnemySpeed);
      return;
    }
    m->ChangeState(m->ChaseState.get());
    if (auto* move = Movement(m)) move->RPC_SetTarget(target->GetPosition());
  }
};

class HomeState : public Base {
 public:
  explicit HomeState(BossAIStateMachine* m) : Base("Home", m) {}
  void Enter() override {
    PlyStateMachine->RPC_PlayerInAttackState(false);
    EnemyAI* enemy = PlyStateMachine->Enemy.Get();
    if (auto* move = Movement(PlyStateMachine); move && enemy) move->RPC_SetTarget(enemy->InitialPosition.Get());
    if (auto* a = Animation(PlyStateMachine)) a->RPC_PlayRunAnim();
  }
  void UpdateLogic() override {
    BossAIStateMachine* m = PlyStateMachine;
    // SearchTarget may already have switched to Chase, so a true result must end this pass before
    // the arrival check can put the boss into Idle.
    if (m->SearchTarget() || !m->HasStateAuthority()) return;
    EnemyAI* enemy = m->Enemy.Get();
    if (enemy && engine::Vector3::Distance(m->GetTransform().GetPosition(), enemy->InitialPosition.Get()) < 1.0f) {
      m->ChangeState(m->IdleState.get());
      if (auto* move = Movement(m)) move->RPC_ResetTarget();
    }
  }
};

}  // namespace

void BossAIStateMachine::Spawned() {
  Enemy = GetGameObject().GetComponent<EnemyAI>();
  // The global qualifier is needed because the members share their names with the state classes
  // and hide them here.
  NoneState = std::make_unique<::NoneState>(this);
  IdleState = std::make_unique<::IdleState>(this);
  ChaseState = std::make_unique<::ChaseState>(this);
  HomeState = std::make_unique<::HomeState>(this);
  AttackState = std::make_unique<::AttackState>(this);
  TargetsAround.clear();
  // Clearing first keeps a repeated Spawned from subscribing the same handlers twice.
  _subscriptions.Clear();
  _subscriptions += IEnemyMatchRules::OnMatchEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += IEnemyMatchRules::OnMatchPaused.Subscribe(this, [this](bool p) { GamePaused(p); });
  // Only the authority receives a starting state; elsewhere the pointer is left alone and the null
  // checks below make ticks and match events do nothing. Entering directly also means
  // OnBossStateChanged is not raised for the first state.
  if (HasStateAuthority()) {
    _currentEnemyState = GetInitialState();
    _currentEnemyState->Enter();
  }
}

void BossAIStateMachine::Despawned(net::NetworkRunner*, bool) { _subscriptions.Clear(); }

void BossAIStateMachine::ResetState() {
  // The pointer does not own its state, and Spawned replaces the state objects, so one kept from
  // an earlier life would dangle.
  _currentEnemyState = nullptr;
  TargetInArea = nullptr;
  EnemyAttackTimer = net::TickTimer::None();
}

const std::string& BossAIStateMachine::CurrentStateName() const {
  static const std::string none;
  return _currentEnemyState ? _currentEnemyState->StateName : none;
}

// Runs Exit on the old state, then Enter on the new one, and raises the event last, so listeners
// find the new state already entered. Passing the current state is not filtered out: it exits and
// enters again. The state objects outlive the switch, which lets a state call this from its own
// UpdateLogic.
void BossAIStateMachine::ChangeState(BossAIBaseState* newState) {
  if (!newState) return;
  if (_currentEnemyState) _currentEnemyState->Exit();
  _currentEnemyState = newState;
  newState->Enter();
  if (HasStateAuthority()) OnBossStateChanged.Raise(this, newState->StateName);
}

void BossAIStateMachine::GameEnded() {
  if (_currentEnemyState) ChangeState(NoneState.get());
}

void BossAIStateMachine::GamePaused(bool isGamePaused) {
  if (!_currentEnemyState) return;
  // Resuming goes through Idle, whose Enter drops the target held before the pause, so the boss
  // has to search afresh.
  ChangeState(isGamePaused ? NoneState.get() : IdleState.get());
}

void BossAIStateMachine::EnemyExitingStateWithObsoloteTarget() {
  // When the match's default enemy state is Target, the movement target is kept even though the
  // boss goes idle.
  if (EnemyMatchRules().GameEnemiesDefaultState() != Enums::EnemyAIStates::Target)
    if (auto* move = Movement(this)) move->RPC_ResetTarget();
  ChangeState(IdleState.get());
}

void BossAIStateMachine::RPC_PlayerInAttackState(bool isTrue) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerInAttackState, isTrue)) return;
}

// Returns true as soon as the sphere reports a hit, even if no nearest transform comes out of the
// list and the state stays the same. Without authority, a runner or an enemy it returns false.
bool BossAIStateMachine::SearchTarget() {
  net::NetworkRunner* runner = Runner();
  EnemyAI* enemy = Enemy.Get();
  if (!HasStateAuthority() || !runner || !enemy) return false;
  TargetsAround.clear();
  const float range = enemy->EnemyData().EnemyRangeStats.GetEnemyTargetDetectRange();
  // The mask is one bit for the layer index: layer 6 gives 64.
  const int hits = runner->LagCompensation().OverlapSphere(
      GetTransform().GetPosition(), range, Object()->InputAuthority(), TargetsAround, 1 << enemy->TargetLayer);
  engine::Debug::Log("TargetLayer {0} {1}", enemy->TargetLayer, hits);
  if (hits <= 0) return false;
  if (engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), TargetsAround)) {
    TargetInArea = nearest;
    ChangeState(ChaseState.get());
    if (auto* move = Movement(this)) move->RPC_SetTarget(nearest->GetPosition());
  }
  return true;
}

void BossAIStateMachine::FixedUpdateNetwork() {
  if (!_currentEnemyState) return;
  EnemyAI* enemy = Enemy.Get();
  // A dead boss acts no more; its death effect and despawn keep their own timing.
  if (enemy && (enemy->IsDead || (enemy->LifeController && enemy->LifeController->IsKilled()))) {
    // Makes the switch to None happen once rather than on each tick of a dead boss. The check runs
    // ahead of UpdateLogic, so a boss that a resumed match put back into Idle is parked again
    // before it can search.
    if (_currentEnemyState != NoneState.get()) {
      TargetInArea = nullptr;
      ChangeState(NoneState.get());
    }
    return;
  }
  _currentEnemyState->UpdateLogic();
}
