/*
 * Turns a template name into a networked object and takes such objects away again, checking the
 * name first so that an unknown template gives null instead of reaching the runner.
 */
#include "ai/enemy/EnemySpawner.h"

#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"

net::NetworkObject* EnemySpawner::Spawn(net::NetworkRunner* runner, const std::string& templateName,
                                        const engine::Vector3& position, const engine::Quaternion& rotation,
                                        net::PlayerRef inputAuthority) {
  if (!runner || templateName.empty()) return nullptr;
  if (!engine::Templates::Has(templateName)) {
    // The set lives as long as the process, so a name asked for on each attack still warns once.
    static std::set<std::string> reported;
    if (reported.insert(templateName).second)
      engine::Debug::LogWarning("Template {0} is not available; enemies spawn nothing for it", templateName);
    return nullptr;
  }
  return runner->Spawn(templateName, position, rotation, inputAuthority);
}

void EnemySpawner::Despawn(engine::GameObject* object) {
  if (!object) return;
  auto* networked = object->GetComponent<net::NetworkObject>();
  // Without a valid network object and runner, the object is destroyed locally.
  if (networked && networked->IsValid() && networked->Runner()) {
    networked->Runner()->Despawn(networked);
    return;
  }
  engine::Destroy(object);
}
