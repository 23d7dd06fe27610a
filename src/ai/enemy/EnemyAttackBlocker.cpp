/*
 * Runs a two-phase clock for a boss. Spawned reads both durations and starts the first timer,
 * FixedUpdateNetwork waits on the state authority for it to expire, and ChangePhase flips the flag
 * and drives the aura and the state machine. The timer is then restarted from the flag, so
 * ChangePhase must come first or the new phase would run for the old one's length.
 */
#include "ai/enemy/EnemyAttackBlocker.h"

#include <cmath>

#include "ai/enemy/BossAIStateMachine.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIIdleState.h"
#include "ai/enemy/EnemyAINoneState.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkObject.h"
#include "services/RemoteConfigDataManager.h"

void EnemyAttackBlocker::Start() { _relatedEnemy = GetGameObject().GetComponent<EnemyAI>(); }

void EnemyAttackBlocker::Spawned() {
  _relatedEnemy = GetGameObject().GetComponent<EnemyAI>();
  _timer = net::TickTimer::None();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const ModeFeatures features =
      remote ? remote->GetModeData(Enums::GameMode::BounterHunter).ModeFeatures : ModeFeatures{};
  const auto& v = features.FeatureValues;
  // Entries 4 and 5 are read, so six is the minimum; the size is tested first so that a short list
  // is never indexed.
  if (v.size() < 6 || !std::isfinite(v[4]) || !std::isfinite(v[5])) {
    // No timings: no timer, and the boss keeps the phase it starts in.
    engine::Debug::LogWarning("Attack blocker: the bounty feature values hold no phase times ({0} entries)", v.size());
    return;
  }
  _attackTime = engine::TruncToInt(v[4]);
  _idleTime = engine::TruncToInt(v[5]);
  _timer = net::TickTimer::CreateFromSeconds(Runner(), static_cast<float>(_isOnAttackState ? _attackTime : _idleTime));
}

void EnemyAttackBlocker::FixedUpdateNetwork() {
  if (!HasStateAuthority()) return;
  IEnemyMatchRules& rules = EnemyMatchRules();
  // A pause only skips the check and does not extend the timer: one that runs out meanwhile flips
  // the phase on the first active tick.
  if (!rules.IsGameActive() || rules.IsGamePaused()) return;
  // Unlike ExpiredOrNotRunning, a timer that was never started does not count as expired.
  if (!_timer.IsRunning() || !_timer.Expired(Runner())) return;
  ChangePhase();
  _timer = net::TickTimer::CreateFromSeconds(Runner(), static_cast<float>(_isOnAttackState ? _attackTime : _idleTime));
}

void EnemyAttackBlocker::ChangePhase() {
  EnemyAI* enemy = _relatedEnemy.Get();
  // Leaving here keeps the flag, and FixedUpdateNetwork then restarts the timer for the same
  // phase.
  if (!enemy || !enemy->Object() || !enemy->Object()->IsValid()) return;
  _isOnAttackState = !_isOnAttackState;
  EnemyAIStateMachine* machine = enemy->StateMachineController.Get();
  // The boss machine is looked up only when the controller reference is empty, so at most one
  // machine is driven.
  auto* boss = machine ? nullptr : enemy->GetGameObject().GetComponent<BossAIStateMachine>();
  if (_isOnAttackState) {
    if (enemy->AuraController) enemy->AuraController->RPC_Attack();
    if (machine) machine->ChangeState(machine->IdleState.get());
    if (boss) boss->ChangeState(boss->IdleState.get());
  } else {
    if (enemy->AuraController) enemy->AuraController->RPC_Stop();
    if (machine) machine->ChangeState(machine->NoneState.get());
    if (boss) boss->ChangeState(boss->NoneState.get());
  }
  OnPhaseChanged.Raise(enemy, _isOnAttackState);
}
