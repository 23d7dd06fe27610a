#pragma once
// A spawn area as a mini boss blocks it while it lives (the spawning code implements it and keeps
// itself in All() while it exists).
#include <algorithm>
#include <vector>

#include "platform/engine/Math.h"

class IEnemySpawnArea {
 public:
  virtual ~IEnemySpawnArea() = default;
  virtual engine::Vector3 AreaPosition() const = 0;
  virtual void BlockSpawning() = 0;
  virtual void UnblockSpawning() = 0;

  // The scene's areas in creation order.
  static std::vector<IEnemySpawnArea*>& All() {
    static std::vector<IEnemySpawnArea*> areas;
    return areas;
  }
  static void Add(IEnemySpawnArea* area) { All().push_back(area); }
  static void Remove(IEnemySpawnArea* area) {
    auto& a = All();
    a.erase(std::remove(a.begin(), a.end(), area), a.end());
  }
};
