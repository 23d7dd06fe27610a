#pragma once
// What the three arrows share: the reset at launch, the hit check against the enemy nearest the
// arrow, the enemies hit so far, the 6-unit leash from the owner and the tick order (hit check,
// life check, move). Each arrow decides what a hit does and whether it jumps on.
#include <vector>

#include "heroes/attacks/StraightProjectile.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class ArrowMissile : public StraightProjectile {
 public:
  static constexpr float LeashDistance = 6;

  float _missilePlayerDetectionRange = 0.5f;
  float _jumpSearchRange = 3;

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void ResetState() override;

  int CurrentJumpCount() const { return _currentJumpCount; }
  // Every enemy this arrow hit, in order (destroyed ones read as none).
  const std::vector<engine::Ref<engine::Transform>>& AttackedTargets() const { return _attackedTargets; }
  bool GetCharacterControl(const engine::Transform* t) const;

 protected:
  void SimulateFlight() override;
  virtual void CheckPlayerHit() = 0;
  // The hit check of the ricochet and poison arrows: a new nearest enemy is damaged, remembered and
  // marked, then the arrow jumps; else the leash may end the flight.
  void HitNewNearestThenJump();
  virtual void OnEnemyHit(engine::Transform& /*enemy*/) {}
  virtual void CheckRichocetJumps() {}
  // The owner still exists and the arrow is more than 6 units from it.
  bool BeyondLeash() const;
  std::vector<engine::Transform*> AttackedList() const;
  // Damage through the enemy's life controller, else IHittable; the explosion effect at it.
  void DamageCandidate(engine::Transform& candidate, int damage);

  std::vector<engine::Ref<engine::Transform>> _attackedTargets;
  engine::Ref<engine::Transform> _lastContactedEnemy;
  int _currentJumpCount = 0;
};
