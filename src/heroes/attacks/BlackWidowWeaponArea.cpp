/*
 * Takes the owner first, because the size is read from that owner's stat.
 */
#include "heroes/attacks/BlackWidowWeaponArea.h"

void BlackWidowWeaponArea::Init(IPlayer* owner) {
  TakeOwner(owner);
  const float size = _owner.Stat(Enums::StatTypes::ImprovedWeb);
  GetTransform().SetLocalScale(engine::Vector3::One() * size);
  _attackRange = size;
}
