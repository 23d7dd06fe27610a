#pragma once
// The Shaman's toxic area: lifted a little off the ground, it poisons (3 s) and damages every
// object inside at the owner's attack rate (1 / AttackSpeed, fixed when it is made) and lives as
// many seconds as the owner's ToxicPlague stat. Objects without an enemy life still take damage
// through IHittable. An attack speed of 0 or less makes an area that never pulses.
#include "heroes/attacks/PulseArea.h"

class ShamanPoisonArea : public PulseArea {
 public:
  float _heighttoxicCloud = 0.05f;

  void Init(IPlayer* relatedPlayer);
  void InitAttackWeapon(IPlayer* owner, const engine::Vector3&) override { Init(owner); }
  void Spawned() override;

 protected:
  Enums::DebuffTypes PulseDebuff() const override { return Enums::DebuffTypes::Poison; }
  AttackHitDispatch::PulseRule PulseRule() const override { return AttackHitDispatch::PulseRule::KeepWithoutLife; }
};
