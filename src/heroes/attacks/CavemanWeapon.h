#pragma once
// The Caveman's bone line: ceil(2 x Range) bones 0.4 apart in front of the weapon, laid 5 below the
// ground, each raised 0.05 s after the one before it (in 0.05 s) and sunk 0.7 s after it started
// rising (in 0.3 s). A bone that has risen hurts each enemy within its radius, and an enemy is hurt
// at most once by one line. The weapon and its bones go back to the pool once the last bone sank.
#include <string>
#include <vector>

#include "heroes/IPlayerAttackWeapon.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class CavemanBone;

class CavemanWeapon : public net::NetworkBehaviour, public IPlayerAttackWeapon {
 public:
  static constexpr float BuriedHeight = -5;
  float _attackDelayTime = 0.2f;
  float _boneSpacing = 0.4f;
  std::string _boneTooth = "CavemanBone";

  void InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) override;
  void Spawnbones();

  // How many bones a range lays: ceil(2 x range), none for a range of 0 or less.
  static int BoneCount(float range);
  const std::vector<engine::Ref<engine::Transform>>& Bones() const { return _boneTransforms; }
  // Enemies this line has hurt.
  int EnemiesHit() const { return static_cast<int>(_hitEnemies.size()); }

  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void ResetState() override;

 private:
  engine::Routine SetPositions();
  engine::Routine DownBone(engine::Ref<engine::Transform> bone);
  void HitAround(engine::Transform& bone);
  void DespawnBones(net::NetworkRunner* runner);

  engine::Vector3 _targetPos{};
  IPlayer* _owner = nullptr;
  net::TickTimer _attackDelayTimer;
  bool _attackDelayed = false;
  std::vector<engine::Ref<engine::Transform>> _boneTransforms;
  std::vector<engine::Ref<engine::GameObject>> _hitEnemies;
  std::vector<net::LagCompensatedHit> _hits;
  bool _missingTemplateLogged = false;
};
