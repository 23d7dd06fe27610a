/*
 * Ends the arrow's flight at the closest enemy found, with damage that grows with the owner's
 * distance, or once it passes its leash without a hit.
 */
#include "heroes/attacks/SniperArrow.h"

#include "common/Utilities.h"
#include "platform/engine/Numbers.h"

int SniperArrow::DistanceDamage(int damage, float distance) {
  // Damage 10 at distance 2.57 gives a bonus of 25.7, cut to 25, so 35 in all.
  const float bonus = distance * static_cast<float>(damage);
  return engine::SaturatingToInt(static_cast<double>(damage) + engine::TruncToInt(bonus));
}

void SniperArrow::CheckPlayerHit() {
  Overlap(_missilePlayerDetectionRange, _hits);
  engine::Transform* candidate = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!candidate) {
    if (BeyondLeash()) DestroyMissile();
    return;
  }
  engine::Transform* owner = _owner.Transform();
  // Without an owner transform the distance is 0, leaving the plain damage.
  const float distance = owner ? engine::Vector3::Distance(owner->GetPosition(), candidate->GetPosition()) : 0.0f;
  DamageCandidate(*candidate, DistanceDamage(_owner.Damage(), distance));
  DestroyMissile();
}
