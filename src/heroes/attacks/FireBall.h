#pragma once
// The fire ball: flies straight at 15 units a second, explodes on the first enemy it touches
// (every enemy within the explosion radius takes the owner's damage) and, while the owner's Ricochet
// stat is above the jumps made, turns to the nearest visible enemy within 2 units other than the one
// just hit and explodes again. Its explosion grows with BiggerExplosion. It lives 3 s at most.
#include "heroes/attacks/StraightProjectile.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

class FireBall : public StraightProjectile {
 public:
  static constexpr float BaseExplosionRadius = 1.25f;
  static constexpr float BaseEffectRadius = 0.5f;

  float _missilePlayerDetectionRange = 0.5f;
  float _jumpSearchRange = 2;

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void ResetWeapon();
  void ResetState() override;

  float ExplosionRadius() const { return _explosionRadius; }
  float ExplosionEffectRadius() const { return _explosionEffectRadius; }
  int CurrentJumpCount() const { return _currentJumpCount; }
  int Explosions() const { return _explosions; }
  // Whole steps of the stat, rounded up (0 for none or less).
  static int ExplosionSteps(float biggerExplosion);

 protected:
  void SimulateFlight() override;

 private:
  void Explode();
  void Ricochet();

  float _explosionRadius = BaseExplosionRadius;
  float _explosionEffectRadius = BaseEffectRadius;
  engine::Ref<engine::Transform> _lastHitEnemy;
  int _currentJumpCount = 0;
  int _explosions = 0;
};
