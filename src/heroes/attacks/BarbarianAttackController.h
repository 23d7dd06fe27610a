#pragma once
// The Barbarian: each attack winds up 0.2 s, then strikes the enemy nearest to it twice, waiting
// AttackSpeed x 0.5 s after each strike (a larger stat waits longer); every strike also hits each
// other enemy in range in front of it. Each strike deals Damage plus 3 per counted kill. Moving
// stops the latest attack.
#include <string>

#include "heroes/attacks/HeroAttackController.h"
#include "heroes/attacks/MeleeStrike.h"
#include "platform/engine/Routine.h"

class BarbarianAttackEnded;

class BarbarianAttackController : public HeroAttackController {
 public:
  static constexpr int KillBonus = 3;

  std::string _attackEffect;
  int _attackCount = 2;
  float _attackDelayTime = 0.2f;

  void AttackStart() override;
  void Spawned() override;
  void FixedUpdateNetwork() override;

  net::NetworkObject* Target() const { return _target.Get(); }
  // Damage plus 3 per counted kill (saturating).
  static int StrikeDamage(int damage, int killCount);

 private:
  engine::Routine AttackRoutine();
  void AreaControl();
  void AttackTarget(engine::Transform& target, int damage);
  void DealSplashDamage(int damage);

  MeleeStrike _strike;
  HitList _hits;
  engine::Ref<net::NetworkObject> _target;
  engine::Ref<BarbarianAttackEnded> _barbarianAttackEnded;
};
