#pragma once
// One skull of a Skull Master ring: once per tick on the host it looks for enemies in a tall box
// around itself and hurts them once per contact (an enemy that stays in contact is not hit again),
// putting the skull's element on them for 3 s.
#include <vector>

#include "heroes/IPlayerAttackWeapon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"

class SkullMasterMissileGroup;

class SkullMasterMissile : public net::NetworkBehaviour, public IPlayerAttackWeapon {
 public:
  static constexpr float ElementSeconds = 3;
  engine::Vector3 _hitHalfExtents{0.5f, 20, 0.5f};

  void InitAttackWeapon(IPlayer*, const engine::Vector3&) override {}
  void InitMissile(SkullMasterMissileGroup* group);
  void SetElementType();
  void ActivateMissileVisual(int element);
  void CheckMissileCollisions();

  // -1 none, 0 ice, 1 fire, 2 poison.
  int SelectedElement() const { return _selectedElementIndex; }
  // The visual shown: 0 plain, 1 ice, 2 fire, 3 poison (-1 before the first init).
  int ActiveVisual() const;
  bool IsInited() const { return _isInited; }

  void ResetState() override;

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> _missileVisuals;
  int _selectedElementIndex = -1;
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  engine::Ref<engine::Transform> _lastHitEnemy;
  bool _isInited = false;
};
