/*
 * Owns one instance of each state and moves the enemy between them through ChangeState. On the
 * state authority, Spawned enters the None state, ActivateEnemy leaves it for the state the match
 * mode asks for, and each network tick then updates the current state and applies the boss rule.
 * States share TargetInArea and PlayersAround: SearchTargets fills the hit list, and the
 * closest-player methods read it, so the search must come first. Pause and match-end events are
 * subscribed while the component is enabled.
 */
#include "ai/enemy/EnemyAIStateMachine.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIAttackState.h"
#include "ai/enemy/EnemyAIChaseState.h"
#include "ai/enemy/EnemyAIDeadState.h"
#include "ai/enemy/EnemyAIHomeState.h"
#include "ai/enemy/EnemyAIIdleState.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemyAINoneState.h"
#include "ai/enemy/EnemyAIPatrolState.h"
#include "ai/enemy/EnemyAIStunnedState.h"
#include "ai/enemy/EnemyAITargetState.h"
#include "ai/enemy/EnemyAITryState.h"
#include "ai/enemy/EnemyStateDisplayer.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/GameContext.h"
#include "common/Utilities.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Rpc.h"
#include "platform/physics/LayerMask.h"

EnemyAIStateMachine::EnemyAIStateMachine()
    : NoneState(std::make_unique<EnemyAINoneState>(this)),
      AttackState(std::make_unique<EnemyAIAttackState>(this)),
      IdleState(std::make_unique<EnemyAIIdleState>(this)),
      ChaseState(std::make_unique<EnemyAIChaseState>(this)),
      ReturnHomeState(std::make_unique<EnemyAIHomeState>(this)),
      TargetState(std::make_unique<EnemyAITargetState>(this)),
      StunnedState(std::make_unique<EnemyAIStunnedState>(this)),
      PatrolState(std::make_unique<EnemyAIPatrolState>(this)),
      TryState(std::make_unique<EnemyAITryState>(this)),
      DeadState(std::make_unique<EnemyAIDeadState>(this)) {}

// Defined here, where the state classes are complete: the unique_ptr members can't delete types
// that are only forward-declared in the header.
EnemyAIStateMachine::~EnemyAIStateMachine() = default;

// Having no current state also reads as None, so callers can't tell the two apart by this name.
Enums::EnemyAIStates EnemyAIStateMachine::CurrentStateName() const {
  return _current ? _current->StateName : Enums::EnemyAIStates::None;
}

void EnemyAIStateMachine::OnEnable() {
  _subscriptions += IEnemyMatchRules::OnMatchPaused.Subscribe(this, [this](bool paused) { GamePaused(paused); });
  _subscriptions += IEnemyMatchRules::OnMatchEnded.Subscribe(this, [this] { GameEnded(); });
}

void EnemyAIStateMachine::OnDisable() { _subscriptions.Clear(); }

void EnemyAIStateMachine::Spawned() {
  EnemyAIRef = GetGameObject().GetComponent<EnemyAI>();
  _playerLayerMask = physics::LayerMask::NameToLayer("Player");
  _enemyStateDisplayer = GetGameObject().GetComponentInChildren<EnemyStateDisplayer>(true);
  if (HasStateAuthority()) {
    _current = NoneState.get();
    _current->Enter();
  }
}

void EnemyAIStateMachine::Despawned(net::NetworkRunner*, bool) { _current = nullptr; }

// Keeps the state objects and resets each one, so the same machine can be spawned again. The
// current state is dropped without its Exit being called.
void EnemyAIStateMachine::ResetState() {
  TargetInArea = nullptr;
  PlayersAround.clear();
  CompleteStateWithoutInterrupt = false;
  _current = nullptr;
  for (EnemyAIBaseState* s :
       {static_cast<EnemyAIBaseState*>(NoneState.get()), static_cast<EnemyAIBaseState*>(AttackState.get()),
        static_cast<EnemyAIBaseState*>(IdleState.get()), static_cast<EnemyAIBaseState*>(ChaseState.get()),
        static_cast<EnemyAIBaseState*>(ReturnHomeState.get()), static_cast<EnemyAIBaseState*>(TargetState.get()),
        static_cast<EnemyAIBaseState*>(StunnedState.get()), static_cast<EnemyAIBaseState*>(PatrolState.get()),
        static_cast<EnemyAIBaseState*>(TryState.get()), static_cast<EnemyAIBaseState*>(DeadState.get())})
    s->Reset();
}

void EnemyAIStateMachine::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_current) return;
  _current->UpdateLogic();
  // Runs after the state's own logic, so a nearby boss overrides whatever state that logic has
  // just chosen.
  CheckBossAround();
}

// Exit of the old state runs before the switch, and listeners are told before Enter of the new
// one: they already see the new name, but none of its setup. Passing the current state again runs
// its Exit and Enter once more, and null changes nothing.
void EnemyAIStateMachine::ChangeState(EnemyAIBaseState* newState) {
  if (!newState) return;
  if (_current) _current->Exit();
  _current = newState;
  OnEnemyStateChanged.Raise(this, newState->StateName);
  _current->Enter();
}

void EnemyAIStateMachine::ActivateEnemy() {
  // Only a waiting enemy is given its first state, so activating one that already chases or
  // attacks doesn't interrupt it. The aura is started in either case.
  if (CurrentStateName() == Enums::EnemyAIStates::None) ChangeState(GetInitialState());
  ActivateAura();
}

EnemyAIBaseState* EnemyAIStateMachine::GetInitialState() {
  EnemyAI* enemy = Enemy();
  // Allies start idle whatever the mode, so they don't walk to the goal or stand in the Try state.
  if (enemy && enemy->IsAlly) return IdleState.get();
  return GetInitialStateForCurrentGame();
}

EnemyAIBaseState* EnemyAIStateMachine::GetInitialStateForCurrentGame() {
  switch (EnemyMatchRules().GameEnemiesDefaultState()) {
    case Enums::EnemyAIStates::Target:
      return TargetState.get();
    case Enums::EnemyAIStates::Try:
      return TryState.get();
    default:
      return IdleState.get();
  }
}

// Chooses where a state goes when its target is gone. Allies head home in any mode; for others the
// match's default state decides. In the Idle case an enemy whose data says it can't move goes idle
// on the spot, since it could not walk home.
void EnemyAIStateMachine::EnemyExitingStateWithObsoloteTarget() {
  EnemyAI* enemy = Enemy();
  if (!enemy) return;
  if (enemy->IsAlly) {
    ChangeState(ReturnHomeState.get());
    return;
  }
  EnemyAIMovementController* move = enemy->MovementController.Get();
  switch (EnemyMatchRules().GameEnemiesDefaultState()) {
    case Enums::EnemyAIStates::Idle:
      if (move) move->RPC_ResetTarget();
      ChangeState(enemy->EnemyData().CanMove() ? static_cast<EnemyAIBaseState*>(ReturnHomeState.get())
                                               : static_cast<EnemyAIBaseState*>(IdleState.get()));
      break;
    case Enums::EnemyAIStates::Try:
      if (move) move->RPC_ResetTarget();
      ChangeState(TryState.get());
      break;
    case Enums::EnemyAIStates::Target:
      // No RPC_ResetTarget here, unlike the other modes: the Target state sets a new destination
      // at each update, which replaces the old one.
      ChangeState(TargetState.get());
      break;
    default:
      if (move) move->RPC_ResetTarget();
      ChangeState(ReturnHomeState.get());
      break;
  }
}

void EnemyAIStateMachine::ActivateAura() {
  EnemyAI* enemy = Enemy();
  if (enemy && enemy->AuraController) enemy->AuraController->RPC_Attack();
}

void EnemyAIStateMachine::StopAura() {
  EnemyAI* enemy = Enemy();
  // The RPC goes through the network object, and a pause or match end may arrive when that is
  // missing or no longer valid.
  if (!enemy || !enemy->AuraController || !Object() || !Object()->IsValid()) return;
  enemy->AuraController->RPC_Stop();
}

void EnemyAIStateMachine::RPC_PlayerInAttackState(bool isTrue) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerInAttackState, isTrue)) return;
  if (EnemyStateDisplayer* d = _enemyStateDisplayer.Get()) d->PlayerInAttackState(isTrue);
}

net::PlayerRef EnemyAIStateMachine::GetInpuAuthotirty() const {
  return Object() ? Object()->InputAuthority() : net::PlayerRef::None();
}

// Sends an ordinary enemy home when it is closer than 6 units to the boss position the match rules
// report; at exactly 6 it stays. Idle attackers and enemies of another style than Standart are
// exempt, and an empty position means there is nothing to keep away from.
void EnemyAIStateMachine::CheckBossAround() {
  EnemyAI* enemy = Enemy();
  if (!enemy) return;
  const SingleEnemyData& data = enemy->EnemyData();
  if (data.IsIdleAttacker() || data.EnemyStyleType != Enums::EnemyType::Standart) return;
  std::optional<engine::Vector3> boss = EnemyMatchRules().RejectingBossPosition();
  if (!boss) return;
  if (engine::Vector3::Distance(*boss, GetTransform().GetPosition()) < 6) {
    // Set before the change, so that it is already true when the home state's Enter runs.
    CompleteStateWithoutInterrupt = true;
    ChangeState(ReturnHomeState.get());
  }
}

float EnemyAIStateMachine::DetectRange() const {
  EnemyAI* enemy = Enemy();
  return enemy ? enemy->EnemyData().EnemyRangeStats.GetEnemyTargetDetectRange() : 0.0f;
}

bool EnemyAIStateMachine::SearchTargets(float radius) {
  // Emptied before the checks below, so a search that can't run leaves no old hits for the
  // closest-player methods.
  PlayersAround.clear();
  net::NetworkRunner* runner = Runner();
  EnemyAI* enemy = Enemy();
  if (!runner || !enemy) return false;
  // TargetLayer is a layer index and the query wants a bit mask: layer 3 becomes 8, which selects
  // that layer alone.
  const int mask = 1 << enemy->TargetLayer;
  return runner->LagCompensation().OverlapSphere(GetTransform().GetPosition(), radius, GetInpuAuthotirty(),
                                                 PlayersAround, mask) > 0;
}

engine::Transform* EnemyAIStateMachine::GetClosestPlayer() {
  // A target already held wins without looking at PlayersAround or its distance, so clear
  // TargetInArea first when a fresh choice is wanted.
  if (engine::Transform* t = TargetInArea.Get()) return t;
  engine::Transform* best = nullptr;
  float bestDistance = 10000;
  const engine::Vector3 me = GetTransform().GetPosition();
  for (const net::LagCompensatedHit& hit : PlayersAround) {
    engine::Transform* t = hit.Transform.Get();
    if (!t) continue;
    const float d = engine::Vector3::Distance(t->GetPosition(), me);
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

engine::Transform* EnemyAIStateMachine::GetClosestPlayerOnGround() {
  // Heights say nothing about who is nearer on the ground: compare over x and z.
  engine::Transform* best = nullptr;
  float bestDistance = 10000;
  const engine::Vector3 me = GetTransform().GetPosition();
  for (const net::LagCompensatedHit& hit : PlayersAround) {
    engine::Transform* t = hit.Transform.Get();
    if (!t) continue;
    const engine::Vector3 p = t->GetPosition();
    // Seen from the origin, a hit at (3, 20, 4) counts as 5 units away here, where the 3-D
    // distance would be about 20.6.
    const float d = engine::Vector2::Distance({p.x, p.z}, {me.x, me.z});
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best;
}

void EnemyAIStateMachine::GamePaused(bool paused) {
  if (!HasStateAuthority() || !_current) return;
  EnemyAI* enemy = Enemy();
  // A dead enemy stays dead through a pause.
  if (enemy && enemy->LifeController && enemy->LifeController->IsKilled()) return;
  // Pausing goes through ChangeState as well, so the interrupted state gets its Exit and can clean
  // up.
  if (paused) {
    StopAura();
    ChangeState(NoneState.get());
  } else {
    ActivateAura();
    // Back to what the mode's rule gives, so Target and Try enemies fight again after a pause.
    ChangeState(GetInitialState());
  }
}

void EnemyAIStateMachine::GameEnded() { StopAura(); }
