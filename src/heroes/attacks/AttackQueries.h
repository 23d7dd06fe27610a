#pragma once
// The lag-compensated overlaps hero attacks make on the enemy layer. A radius or size that is not
// above 0 (or not finite) finds nothing instead of reaching the physics world.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/PlayerRef.h"

class AttackQueries {
 public:
  using HitList = std::vector<net::LagCompensatedHit>;
  static int EnemyMask();
  static int Sphere(net::NetworkRunner* runner, const engine::Vector3& center, float radius, net::PlayerRef player,
                    HitList& hits);
  // A box along the world axes (identity rotation), whatever the caller's own turn.
  static int WorldBox(net::NetworkRunner* runner, const engine::Vector3& center, const engine::Vector3& halfExtents,
                      net::PlayerRef player, HitList& hits);
};
