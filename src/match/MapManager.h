#pragma once
// Chooses which map of the mode's list to spawn (by the hunt play count, so new players meet the
// maps in a fixed order), remembers the choice and spawns it.
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class Map;

class MapManager : public net::NetworkBehaviour, public engine::Singleton<MapManager> {
 public:
  int SelectedMapIndex() const { return _selectedMapIndex; }
  void SpawnMap();
  // The map this manager spawned; null before the spawn or once it is gone.
  Map* SpawnedMap() const { return _spawnedMap.Get(); }

  // The hunt map index for a hunt play count (random where the order leaves a choice).
  static int HuntMapIndex(int playCount, int mapCount);

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void SpawnMapAt(int index);

  net::Networked<int> _selectedMapIndex{this, 0};
  engine::Ref<Map> _spawnedMap;
};
