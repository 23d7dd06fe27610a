#pragma once
// A Captain Hook hook: a straight projectile that damages the nearest enemy it touches (it flies on
// past the one enemy it was told to ignore), then jumps on while the owner's Ricochet allows, to the
// nearest visible enemy within 3 of it (the one just hit counts too); without a jump it ends there.
#include "heroes/attacks/ArrowMissile.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkObject.h"

class HookShot : public ArrowMissile {
 public:
  void SetLastDamagedEnemy(net::NetworkObject* enemy) { _lastDamagedEnemy = enemy; }
  net::NetworkObject* LastDamagedEnemy() const { return _lastDamagedEnemy.Get(); }
  int Hits() const { return _hitCount; }

  void ResetState() override;

 protected:
  void CheckPlayerHit() override;
  void CheckRichocetJumps() override;

 private:
  engine::Ref<net::NetworkObject> _lastDamagedEnemy;
  int _hitCount = 0;
};
