/*
 * An attack start hands a coroutine to the strike helper, and the network tick passes it the
 * hero's movement so that moving can cancel the blow during its delay. After the delay the
 * coroutine searches the range, turns the hero to the nearest enemy and strikes it, then the
 * others from the same search. The range first seen after spawn is kept as the base for the
 * effect's size.
 */
#include "heroes/attacks/DragonKnightAttackController.h"

#include <cmath>

#include "heroes/Player.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

float DragonKnightAttackController::EffectScale(float currentRange, float rangeAtSpawn) {
  // NaN, infinity and ranges of 0 or less all fall back to the template's own size.
  if (!(rangeAtSpawn > 0) || !std::isfinite(rangeAtSpawn) || !std::isfinite(currentRange)) return 1;
  // A range of 2 at spawn and 3 now gives 1 + 1 / 2 = 1.5.
  return 1 + (currentRange - rangeAtSpawn) / rangeAtSpawn;
}

void DragonKnightAttackController::Spawned() {
  HeroAttackController::Spawned();
  _firstRangeTaken = false;
  TakeFirstRange();
}

void DragonKnightAttackController::TakeFirstRange() {
  // The hero lays its stat sheet down later in its own spawn: the range at spawn is the first
  // value seen once it is there (before any tick can change it).
  if (_firstRangeTaken) return;
  _firstRange = Stat(Enums::StatTypes::Range);
  // A value of 0 or less does not count as taken, so the next tick on the state authority tries
  // again.
  _firstRangeTaken = _firstRange > 0;
}

void DragonKnightAttackController::AttackStart() {
  AnnounceAttackStart();
  _strike.Start(*this, BlowRoutine());
}

void DragonKnightAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority()) return;
  TakeFirstRange();
  Player* hero = RelatedPlayer();
  if (PlayerStateMachine* machine = hero ? hero->StateMachine() : nullptr)
    _strike.StopOnMove(machine->PlayerMoveDirection);
}

engine::Routine DragonKnightAttackController::BlowRoutine() {
  PlayAttackAnim();
  co_await engine::WaitForSeconds(_attackDelayTime);
  // Without this, a search that finds nobody would strike the previous blow's target again.
  _target.Reset();
  if (RangeQuery(_hits) > 0) {
    engine::Transform* nearest = MeleeStrike::NearestTarget(GetTransform(), _hits);
    _target = MeleeStrike::ValidTarget(nearest);
    if (nearest) FaceHorizontally(nearest->GetPosition());
  }
  net::NetworkObject* target = _target.Get();
  // The hero may already have turned to an enemy that is no valid target; the blow then ends
  // without effect or damage.
  if (!target) co_return;
  if (net::NetworkObject* effect =
          SpawnEffect(_attackEffect, GetTransform().GetPosition(), GetTransform().GetRotation())) {
    engine::Transform& t = effect->GetTransform();
    t.SetLocalScale(t.GetLocalScale() * EffectScale(Stat(Enums::StatTypes::Range), _firstRange));
  }
  const int damage = DamageStat();
  AnnounceShot("blow");
  AttackHitDispatch::Hit(&target->GetGameObject(), damage, HeroObject(), AttackHitDispatch::Order::HittableFirst);
  // The main target is left out of this list, so it does not take the damage twice.
  for (engine::Transform* other : MeleeStrike::Others(_hits, &target->GetTransform()))
    AttackHitDispatch::Hit(&other->GetGameObject(), damage, HeroObject(), AttackHitDispatch::Order::HittableFirst);
}
