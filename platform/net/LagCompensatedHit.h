#pragma once
// One result of a lag-compensated query. Handles, not raw pointers: a hit whose object was
// destroyed since the query reads as none.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace net {

struct LagCompensatedHit {
  engine::Ref<engine::GameObject> GameObject;
  engine::Ref<engine::Transform> Transform;
  // World point of the hit (for overlaps: the hit object's position).
  engine::Vector3 Point{};
  engine::Vector3 Normal{};
  // From the query origin (ray) or centre (overlap) to Point.
  float Distance = 0;
};

}  // namespace net
