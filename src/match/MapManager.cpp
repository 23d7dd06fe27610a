/*
 * Picks a map index for the current mode and spawns that map through the network runner. SpawnMap
 * decides the index from the stored selection, the hunt play count or a fixed 0; SpawnMapAt turns
 * it into a networked object and keeps that object's Map component for later readers.
 */
#include "match/MapManager.h"

#include <algorithm>

#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MatchRecords.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/navigation/Navigation.h"

// Counts 0 to 2 give map 0, 3 gives map 1, 4 to 6 draw with the bounds 0 and 2, 7 gives map 2, and
// from 8 on the draw spans the mode's list. The fixed answers ignore mapCount, so SpawnMapAt has
// to clamp them.
int MapManager::HuntMapIndex(int playCount, int mapCount) {
  if (playCount < 3) return 0;
  if (playCount == 3) return 1;
  if (playCount <= 6) return engine::Random::Range(0, 2);
  if (playCount == 7) return 2;
  return engine::Random::Range(0, mapCount);
}

void MapManager::SpawnMapAt(int index) {
  GameManager* gm = GameManager::Instance();
  const GameModeData* mode = gm ? gm->CurrentGameModeData() : nullptr;
  if (!mode || mode->Maps.empty()) {
    engine::Debug::LogWarning("The match mode has no map to spawn");
    return;
  }
  // Fewer maps than the order expects: the last one of the list.
  const int count = static_cast<int>(mode->Maps.size());
  // With two maps, index 2 becomes 1. The empty list was turned away above, so count - 1 is at
  // least 0 and the bounds stay in order.
  const int clamped = std::clamp(index, 0, count - 1);
  if (clamped != index) engine::Debug::LogWarning("Map index {0} is beyond the mode's {1} maps", index, count);
  net::NetworkObject* obj = Runner()->Spawn(mode->Maps[clamped], engine::Vector3{},
                                            engine::Quaternion::Euler(0, -45, 0), Object()->InputAuthority());
  _spawnedMap = obj ? obj->GetGameObject().GetComponent<Map>() : nullptr;
}

void MapManager::SpawnMap() {
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  if (mode == Enums::GameMode::Try || !MatchRecords::IsGamePlayCompleted()) {
    SpawnMapAt(_selectedMapIndex);
    nav::Navigation::Rescan();
    return;
  }
  int index = 0;
  switch (mode) {
    case Enums::GameMode::Hunt: {
      GameManager* gm = GameManager::Instance();
      const GameModeData* data = gm ? gm->CurrentGameModeData() : nullptr;
      const int mapCount = data ? static_cast<int>(data->Maps.size()) : 0;
      index = HuntMapIndex(MatchRecords::ModePlayCount(Enums::GameMode::Hunt), mapCount);
      break;
    }
    case Enums::GameMode::Coop:
    case Enums::GameMode::SurvivorIO:
    case Enums::GameMode::BounterHunter:
      index = 0;
      break;
    default:
      return;
  }
  _selectedMapIndex = index;
  SpawnMapAt(index);
}
