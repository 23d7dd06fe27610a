/*
 * Drives the auto-attack while the hero stands near an enemy. Enter stops earlier movement, picks
 * a target, starts the turn toward it and sets the first wait; UpdateLogic then reads input each
 * tick and, on the state authority only, runs AttackCheck, which attacks whenever the timer runs
 * out and sets the next wait. PlayerAttackCadence supplies the waits. The time of the last attack
 * is kept across entries, so leaving the state and coming back does not skip the cooldown.
 */
#include "heroes/PlayerAttackState.h"

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/Utilities.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/PlayerAttackCadence.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::AppConstants;

namespace {
float AttackSpeedOf(PlayerStateMachine* machine) {
  SkillStatController* stats = machine->Stats();
  // No stat component counts as attack speed 0, which the cadence treats as a hero that cannot
  // attack.
  return stats ? stats->GetStatValue(Enums::StatTypes::AttackSpeed) : 0.0f;
}
float MagicalAttack() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData.MagicalAtttak : 0.0f;
}
}  // namespace

void PlayerAttackState::StartTimer(float seconds) {
  PlayerAttackTimer = net::TickTimer::CreateFromSeconds(_stateMachine->Runner(), seconds);
}

void PlayerAttackState::Enter() {
  engine::GameObject& hero = _stateMachine->GetGameObject();
  const int playerLayer = physics::LayerMask::NameToLayer(AppConstants::PlayerLayerName);
  // A negative index means the layer name is unknown, and the hero then keeps its present layer.
  if (playerLayer >= 0) hero.SetLayer(playerLayer);
  _enemyLayer = physics::LayerMask::NameToLayer(AppConstants::EnemyLayerName);
  // The momentum bonus builds up only during one stay in the state, so each entry starts from
  // zero.
  TimeElapsedOnAttackState = 0;
  _stateMachine->PlayerMoveDirection = engine::Vector3::Zero();
  // Tweens still running on the transform would fight the turn started below.
  engine::tween::Kill(&_stateMachine->GetTransform());
  _sequence.Kill();

  _stateMachine->RangeQuery(hits);
  engine::Transform& self = _stateMachine->GetTransform();
  engine::Transform* enemy = hits.empty() ? nullptr : Utilities::GetClosestVisibleEnemy(self, hits);
  // Covers both an empty range and enemies that are in range but not visible. It returns before a
  // turn or timer is started.
  if (!enemy) {
    _stateMachine->ChangeState(_stateMachine->IdleState());
    return;
  }
  // Takes the enemy's x and z but the hero's own height, so the hero turns without tilting. From
  // (0, 1, 0) to an enemy at (3, 0, 4) the direction is (3, 0, 4).
  const engine::Vector3 target{enemy->GetPosition().x, self.GetPosition().y, enemy->GetPosition().z};
  const engine::Vector3 toTarget = target - self.GetPosition();
  const engine::Quaternion look =
      toTarget.SqrMagnitude() > 0 ? engine::Quaternion::LookRotation(toTarget) : self.GetRotation();
  const float attackSpeed = AttackSpeedOf(_stateMachine);
  const float turn =
      PlayerAttackCadence::TurnDuration(PlayerAttackCadence::TurnAngle(self.GetRotation(), look), attackSpeed);
  _sequence = engine::tween::Rotate(self, look.EulerAngles(), turn);
  const float sinceLast = static_cast<float>(engine::Time::GameTime() - _playerLastAttackTime);
  std::optional<float> timer =
      PlayerAttackCadence::EntryTimer(turn, attackSpeed, _playerAttackSpeedMultiplier, sinceLast, MagicalAttack());
  // A hero that cannot attack (attack speed 0) gets a timer of its turn only; the attack check skips it.
  StartTimer(timer.value_or(turn));
  _stateMachine->PlayIdleAnimation();
}

void PlayerAttackState::UpdateLogic() {
  // The three steps run in the same tick, also when the move input has just changed the state.
  _stateMachine->GetPlayerInput();
  if (_stateMachine->HasMoveInput()) _stateMachine->ChangeState(_stateMachine->MoveState());
  if (_stateMachine->HasStateAuthority()) AttackCheck();
}

void PlayerAttackState::AttackCheck() {
  net::NetworkRunner* runner = _stateMachine->Runner();
  // Counted before the timer check, so momentum also grows on ticks without an attack. With a
  // divisor of 20, five seconds in the state add up to 0.25.
  TimeElapsedOnAttackState += runner->DeltaTime() / _momentumAttackSpeed;
  if (_stateMachine->RangeQuery(hits) == 0) {
    _stateMachine->ChangeState(_stateMachine->IdleState());
    return;
  }
  if (!PlayerAttackTimer.ExpiredOrNotRunning(runner)) return;
  const float attackSpeed = AttackSpeedOf(_stateMachine);
  // Worked out before the attack starts, so a stat changed by that attack affects only the wait
  // after the next one.
  std::optional<float> next =
      PlayerAttackCadence::NextTimer(attackSpeed, _playerAttackSpeedMultiplier, TimeElapsedOnAttackState);
  if (!next) {
    _stateMachine->ReportCannotAttack("its attack speed is not above 0");
    // Waits a second before looking again, which limits how often the report is made and still
    // picks up an attack speed that has risen since.
    StartTimer(1.0f);
    return;
  }
  const bool testSwitchOff =
      GameContext::CurrentGameMode() == Enums::GameMode::AdvancedTry && HeroMatchContext::IsPlayerAttackDisabled();
  // The switch is tested first, so StartAttack is not called when it is on. The count rises only
  // if StartAttack returns true, but the timer and last attack time below are set either way.
  if (!testSwitchOff && _stateMachine->StartAttack()) ++_attackCount;
  StartTimer(*next);
  _playerLastAttackTime = engine::Time::GameTime();
}
