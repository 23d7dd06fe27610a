#pragma once
// What a spawn area holds, read from the map: its enemies whose death was not reported yet.
#include <vector>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "match/spawning/EnemySpawnPos.h"
#include "platform/engine/World.h"

namespace spawntest {

inline std::vector<EnemyAI*> LivingEnemies(EnemySpawnAreaBase* area) {
  std::vector<EnemyAI*> out;
  for (EnemyAI* e : engine::FindObjectsOfType<EnemyAI>()) {
    if (!e->IsSpawned() || !e->IsInited || (e->LifeController && e->LifeController->IsKilled())) continue;
    auto* pos = dynamic_cast<EnemySpawnPos*>(e->GetRelatedArea());
    if (pos && pos->RelatedArea() == area) out.push_back(e);
  }
  return out;
}
inline int Living(EnemySpawnAreaBase* area) { return static_cast<int>(LivingEnemies(area).size()); }

// Every enemy the area counts is on the map or waiting behind its effect (or, in a bounty hunt,
// was replaced while idle).
inline bool CountIsWhole(EnemySpawnAreaBase* area) {
  return area->CurrentEnemyCountOnArea() == Living(area) + area->PendingSpawnCount() + area->ReplacedEnemyCount();
}

}  // namespace spawntest
