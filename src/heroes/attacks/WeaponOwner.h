#pragma once
// The hero a weapon, projectile or area was launched by: its stats (0 once it is gone), its
// networked object (credited with the damage) and its place.
#include "common/Enums.h"
#include "heroes/IPlayer.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkObject.h"

class WeaponOwner {
 public:
  void Set(IPlayer* owner) { _owner = owner; }
  void Clear() { _owner.Reset(); }
  IPlayer* Get() const { return _owner.Get(); }
  explicit operator bool() const { return _owner.Get() != nullptr; }

  float Stat(Enums::StatTypes stat) const;
  // The Damage stat truncated to an integer (saturating).
  int Damage() const;
  // The hero's networked object while the simulation holds it, else null.
  net::NetworkObject* Object() const;
  engine::Transform* Transform() const;

 private:
  engine::Ref<IPlayer> _owner;
};
