#pragma once
// What a co-op bot reads of the map it defends: the route of tactical points and the hero spawn
// position the map hands out next. The spawned map answers; tests bring their own.
#include <vector>

namespace engine {
class Transform;
}

class IBotMap {
 public:
  virtual ~IBotMap() = default;
  // The tactical points in their order (the co-op bot's route).
  virtual const std::vector<engine::Transform*>& GetTachticalPoints() const = 0;
  // The spawn position the map hands out next, left to the next hero (the map does not move on).
  virtual engine::Transform* PeekNextSpawnPos() const = 0;
};
