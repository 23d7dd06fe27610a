#pragma once
// One ring of skulls around the Skull Master: it turns at AttackSpeed x 75 degrees a second on the
// host and runs its skulls' hit tests every tick. Ring g of n has radius Range / n x (g + 1); its
// skulls are spread evenly and offset by 30 degrees from the ring inside it.
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class IPlayer;
class SkullMasterMissile;

class SkullMasterMissileGroup : public net::NetworkBehaviour {
 public:
  std::string _skullMissile = "SkullMasterMissile";

  void InitializeGroup(int groupID, int initialMissileCount, int totalGroupCount);
  void UpdateGroup(int missileCount, int totalGroupCount);
  void SetSpeed();
  void CalculateRadius(int totalGroupCount);
  void SpawnMissiles(int reqMissileCount);
  void UpdateMissiles();
  void CheckMissileCollisions();
  void DestroyOldMissiles();

  int GroupID() const { return _groupID; }
  float GroupRadius() const { return _groupRadius; }
  float RotationSpeed() const { return _rotationSpeed; }
  bool IsActive() const { return _isActive; }
  const std::vector<engine::Ref<SkullMasterMissile>>& Missiles() const { return _missilesOnGroup; }

  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  IPlayer* _relatedPlayer = nullptr;
  std::vector<engine::Ref<SkullMasterMissile>> _missilesOnGroup;
  bool _isActive = false;
  int _groupID = 0;
  float _groupRadius = 1.5f;
  float _rotationSpeed = 75;
  bool _missingTemplateLogged = false;
};
