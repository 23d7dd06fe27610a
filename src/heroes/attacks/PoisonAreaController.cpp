/*
 * Sets a cloud's scale, reach and lifetime from its owner's stats.
 */
#include "heroes/attacks/PoisonAreaController.h"

void PoisonAreaController::Init(IPlayer* relatedPlayer) {
  // Must come first: the stats below are read through _owner.
  TakeOwner(relatedPlayer);
  const float size = _owner.Stat(Enums::StatTypes::BigToxicCloud);
  GetTransform().SetLocalScale(engine::Vector3::One() * size);
  _attackRange = size * 0.5f;
  SetLifetime(_owner.Stat(Enums::StatTypes::DiseaseCloud));
}
