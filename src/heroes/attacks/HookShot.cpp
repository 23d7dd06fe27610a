/*
 * Handles a hook's contacts on top of ArrowMissile: touching nothing only checks the leash, the
 * ignored enemy is flown past, and another enemy is struck, which leads to a jump or to the end.
 */
#include "heroes/attacks/HookShot.h"

#include "common/Utilities.h"
#include "platform/engine/GameObject.h"

void HookShot::ResetState() {
  ArrowMissile::ResetState();
  _lastDamagedEnemy.Reset();
  _hitCount = 0;
}

void HookShot::CheckPlayerHit() {
  Overlap(_missilePlayerDetectionRange, _hits);
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!nearest) {
    if (BeyondLeash()) DestroyMissile();
    return;
  }
  _lastContactedEnemy = nearest;
  net::NetworkObject* ignored = _lastDamagedEnemy.Get();
  // The enemy the hero aimed at is left to the special shot: the hook flies on past it.
  if (ignored && &ignored->GetTransform() == nearest) return;
  ++_hitCount;
  DamageCandidate(*nearest, _owner.Damage());
  CheckRichocetJumps();
}

void HookShot::CheckRichocetJumps() {
  // With Ricochet 2, a jump count of 0 or 1 still allows a jump and a count of 2 ends the hook.
  if (_owner.Stat(Enums::StatTypes::Ricochet) <= static_cast<float>(_currentJumpCount)) {
    DestroyMissile();
    return;
  }
  ++_currentJumpCount;
  // This refills _hits, which is free for reuse because the contact has already been dealt with.
  Overlap(_jumpSearchRange, _hits);
  net::NetworkObject* ignored = _lastDamagedEnemy.Get();
  engine::Transform* next =
      Utilities::GetClosestVisibleEnemy(GetTransform(), _hits, ignored ? &ignored->GetTransform() : nullptr);
  if (!next) {
    DestroyMissile();
    return;
  }
  _targetPosition = next->GetPosition();
  AimAt(_targetPosition);
}
