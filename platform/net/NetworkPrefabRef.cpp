/*
 * Turns a template id into a name or a live instance by way of the template table and the engine's
 * templates.
 */
#include "platform/net/NetworkPrefabRef.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"

namespace net {

NetworkPrefabRef NetworkPrefabRef::FromName(const std::string& templateName) {
  return NetworkPrefabTable::Register(templateName);
}

const std::string& NetworkPrefabRef::Name() const { return NetworkPrefabTable::NameOf(*this); }

NetworkObject* NetworkPrefabRef::Instantiate(engine::Transform* parent) const {
  // Id 0, the none reference, ends here as well.
  if (!NetworkPrefabTable::Contains(*this)) {
    engine::Debug::LogError("Unknown network template id {0}", Id);
    return nullptr;
  }
  engine::GameObject* go = engine::Templates::Instantiate(Name(), parent);
  if (!go) return nullptr;
  auto* no = go->GetComponent<NetworkObject>();
  // A runner cannot track an instance without a NetworkObject, so it is destroyed instead of being
  // left in the world.
  if (!no) {
    engine::Debug::LogError("Template '{0}' has no NetworkObject and cannot be spawned", Name());
    engine::World::DestroyImmediate(go);
    return nullptr;
  }
  no->SetPrefab(*this);
  return no;
}

}  // namespace net
