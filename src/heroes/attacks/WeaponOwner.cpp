/*
 * Reads the launching hero through a reference that is looked up anew on each call, so a weapon
 * that outlives its hero gets zero or null.
 */
#include "heroes/attacks/WeaponOwner.h"

#include "heroes/IPlayer.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Numbers.h"

float WeaponOwner::Stat(Enums::StatTypes stat) const {
  IPlayer* owner = _owner.Get();
  ::SkillStatController* stats = owner ? owner->SkillStatController() : nullptr;
  return stats ? stats->GetStatValue(stat) : 0.0f;
}

// A stat of 12.9 deals 12; without an owner the damage is 0.
int WeaponOwner::Damage() const { return engine::TruncToInt(Stat(Enums::StatTypes::Damage)); }

net::NetworkObject* WeaponOwner::Object() const {
  IPlayer* owner = _owner.Get();
  net::NetworkObject* obj = owner ? owner->NetworkObj() : nullptr;
  return obj && obj->IsValid() ? obj : nullptr;
}

engine::Transform* WeaponOwner::Transform() const {
  IPlayer* owner = _owner.Get();
  return owner ? &owner->PlayerTransform() : nullptr;
}
