#pragma once
// The poison cloud a poison arrow leaves on each enemy it hits: sized by the owner's BigToxicCloud
// stat (scale, reach half of it), living DiseaseCloud seconds; every second it poisons each enemy
// inside for 3 s and damages it. Objects without an enemy life are left out.
#include "heroes/attacks/PulseArea.h"

class PoisonAreaController : public PulseArea {
 public:
  float _poisonLifeTimer = 1;

  void Init(IPlayer* relatedPlayer);
  void InitAttackWeapon(IPlayer* owner, const engine::Vector3&) override { Init(owner); }

 protected:
  Enums::DebuffTypes PulseDebuff() const override { return Enums::DebuffTypes::Poison; }
  AttackHitDispatch::PulseRule PulseRule() const override { return AttackHitDispatch::PulseRule::SkipWithoutLife; }
  std::optional<float> FirstPulseDelay() const override { return _poisonLifeTimer; }
};
