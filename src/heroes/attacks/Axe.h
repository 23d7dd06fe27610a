#pragma once
// The thrown axe: it flies straight along the forward axis its launcher gave it at 5 units a
// second, spinning, and breaks on its first contact after hurting every enemy it touches in that
// tick. It lives 3 s from its spawn at most.
#include "heroes/attacks/StraightProjectile.h"
#include "platform/engine/Tween.h"

class Axe : public StraightProjectile {
 public:
  float _axeSpeed = 5;
  float _radius = 0.2f;
  float _spinSeconds = 0.5f;

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void ResetWeapon();
  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;

 protected:
  void SimulateFlight() override;

 private:
  engine::Transform* AxeChild() const;
  engine::Tween _axeTween;
};
