/*
 * Runs the attack as a routine: wind up, then for each strike pick the nearest enemy, hit it and
 * hit the others in front. AreaControl fills _hits and _target, which the splash reads afterwards,
 * so it must come first in each strike. On the state authority, FixedUpdateNetwork hands the
 * hero's move direction to _strike, which can stop the routine.
 */
#include "heroes/attacks/BarbarianAttackController.h"

#include "heroes/Player.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/AttackTiming.h"
#include "heroes/attacks/BarbarianAttackEnded.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"

int BarbarianAttackController::StrikeDamage(int damage, int killCount) {
  // The sum is made in double so that it cannot overflow an int before it is saturated. Damage 10
  // with 4 kills gives 10 + 3 x 4 = 22.
  return engine::SaturatingToInt(static_cast<double>(damage) + static_cast<double>(KillBonus) * killCount);
}

void BarbarianAttackController::Spawned() {
  HeroAttackController::Spawned();
  _barbarianAttackEnded = GetComponent<BarbarianAttackEnded>();
}

void BarbarianAttackController::AttackStart() {
  AnnounceAttackStart();
  _strike.Start(*this, AttackRoutine());
}

void BarbarianAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority()) return;
  Player* hero = RelatedPlayer();
  if (PlayerStateMachine* machine = hero ? hero->StateMachine() : nullptr)
    _strike.StopOnMove(machine->PlayerMoveDirection);
}

engine::Routine BarbarianAttackController::AttackRoutine() {
  PlayAttackAnim();
  co_await engine::WaitForSeconds(_attackDelayTime);
  for (int i = 0; i < _attackCount; ++i) {
    AreaControl();
    engine::Transform* target = _target.Get() ? &_target.Get()->GetTransform() : nullptr;
    // With no valid target the whole attack ends here, including any strikes left.
    if (!target) co_return;
    const int damage = DamageStat();
    AnnounceShot("strike");
    AttackTarget(*target, damage);
    DealSplashDamage(damage);
    // An AttackSpeed of 1.2 waits 0.6 s; a negative or NaN stat gives a wait of 0.
    co_await engine::WaitForSeconds(AttackTiming::Wait(Stat(Enums::StatTypes::AttackSpeed) * 0.5f));
  }
}

void BarbarianAttackController::AreaControl() {
  _target.Reset();
  if (RangeQuery(_hits) == 0) return;
  engine::Transform* nearest = MeleeStrike::NearestTarget(GetTransform(), _hits);
  _target = MeleeStrike::ValidTarget(nearest);
  // This uses the nearest enemy and not _target, so the hero turns to it even when ValidTarget
  // yields none.
  if (nearest) FaceHorizontally(nearest->GetPosition());
}

void BarbarianAttackController::AttackTarget(engine::Transform& target, int damage) {
  SpawnEffect(_attackEffect, GetTransform().GetPosition(), GetTransform().GetRotation());
  // The count is read at each hit, main or splash, so a change during the attack affects the hits
  // that follow.
  const int kills = _barbarianAttackEnded ? _barbarianAttackEnded->GetMonsterCount() : 0;
  AttackHitDispatch::Hit(&target.GetGameObject(), StrikeDamage(damage, kills), HeroObject(),
                         AttackHitDispatch::Order::HittableFirst);
}

void BarbarianAttackController::DealSplashDamage(int damage) {
  net::NetworkObject* target = _target.Get();
  for (engine::Transform* other : MeleeStrike::Others(_hits, target ? &target->GetTransform() : nullptr))
    if (MeleeStrike::IsTargetInFront(GetTransform(), other->GetPosition())) AttackTarget(*other, damage);
}
