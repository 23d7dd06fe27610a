#pragma once
// The web: sized by the owner's ImprovedWeb stat (scale and reach both the stat itself), its first
// pulse after the template's delay, then one a second: each enemy inside is slowed for 3 s and
// damaged. Objects without an enemy life are left out. Its template's timed despawn ends it.
#include "heroes/attacks/PulseArea.h"

class BlackWidowWeaponArea : public PulseArea {
 public:
  float _webLifeTimer = 1;

  void Init(IPlayer* owner);
  void InitAttackWeapon(IPlayer* owner, const engine::Vector3&) override { Init(owner); }

 protected:
  Enums::DebuffTypes PulseDebuff() const override { return Enums::DebuffTypes::Slow; }
  AttackHitDispatch::PulseRule PulseRule() const override { return AttackHitDispatch::PulseRule::SkipWithoutLife; }
  std::optional<float> FirstPulseDelay() const override { return _webLifeTimer; }
};
