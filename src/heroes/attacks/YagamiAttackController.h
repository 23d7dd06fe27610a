#pragma once
// Yagami's life-draining beam: each attack with a visible enemy in range arms the beam and, a delay
// later (0.2 s over the animation's attack-speed multiplier), deals the hero's damage to the
// nearest enemy and heals the hero by as much (up to its maximum life). While armed the beam is
// drawn every tick from the hero to the nearest enemy; it goes out when no enemy is in range or the
// hero moves with both stick axes at once (a single-axis move keeps it).
#include "heroes/attacks/HeroAttackController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/net/TickTimer.h"

class YagamiAttackController : public HeroAttackController {
 public:
  static constexpr float BeamWidth = 0.3f;

  float _attackDelayTime = 0.2f;

  void AttackStart() override;
  void Spawned() override;
  void FixedUpdateNetwork() override;

  bool CanAttackStart() const { return _canAttackStart; }
  bool IsBeamShown() const;
  int AnimCount() const { return _animCount; }
  engine::LineRenderer* Beam() const { return _lineRenderer.Get(); }
  engine::Transform* ClosestEnemy() const { return _closestEnemy.Get(); }
  // Whether the attack animation plays on the attack numbered animCount (from 0) for an AttackSpeed.
  static bool PlaysAnimation(int animCount, float attackSpeed);

 private:
  void AreaControl();
  void AttackAnimation();
  void PlaceBeam(const engine::Transform& enemy);
  void SetBeamShown(bool shown);
  void StopBeam();
  void StartAttack();
  void SetAnimatorBool(const char* name, bool value);

  engine::Ref<engine::GameObject> _beginEffect;
  engine::Ref<engine::GameObject> _endEffect;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  engine::Ref<engine::Transform> _attackBeginEffectTransform;
  engine::Ref<engine::Transform> _closestEnemy;
  net::TickTimer _attackDelayTimer;
  HitList _hits;
  bool _canAttackStart = false;
  bool _isAnimationActive = false;
  int _animCount = 0;
};
