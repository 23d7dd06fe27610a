#pragma once
// Spawns the effects, missiles and pickups enemies use by template name, through the runner (and so
// the pool). A name the templates lack (an empty one, or a kind not built yet) spawns nothing and is
// logged once.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/PlayerRef.h"

class EnemySpawner {
 public:
  static net::NetworkObject* Spawn(net::NetworkRunner* runner, const std::string& templateName,
                                   const engine::Vector3& position,
                                   const engine::Quaternion& rotation = engine::Quaternion::Identity(),
                                   net::PlayerRef inputAuthority = net::PlayerRef::None());
  // Despawns a spawned object through its runner, or destroys it when it is not networked.
  static void Despawn(engine::GameObject* object);
};
