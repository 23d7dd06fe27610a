#pragma once
// Spawns the networked objects attacks name by template (weapons, areas, effects). A name the
// templates lack, or a spawn the pool cannot serve, spawns nothing and is logged once per name.
#include <string>

#include "platform/engine/Math.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

class AttackSpawner {
 public:
  static net::NetworkObject* Spawn(net::NetworkRunner* runner, const std::string& templateName,
                                   const engine::Vector3& position, const engine::Quaternion& rotation,
                                   const std::string& spawnedBy);
  // An effect: as Spawn, and nothing (silently) when no effect is named.
  static net::NetworkObject* SpawnEffect(net::NetworkRunner* runner, const std::string& templateName,
                                         const engine::Vector3& position, const engine::Quaternion& rotation,
                                         const std::string& spawnedBy);
};
