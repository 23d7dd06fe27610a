/*
 * Keeps one table of named factories and builds objects by looking a name up and calling its
 * factory. The Instantiate overload that takes a pose goes through the plain one, so both report
 * an unknown name in the same way.
 */
#include "platform/engine/Templates.h"

#include <map>

#include "platform/engine/Debug.h"

namespace engine {
namespace {
// A function-local static is built on first use, so registrations made during static
// initialisation find the map ready.
std::map<std::string, Templates::Factory>& Factories() {
  static std::map<std::string, Templates::Factory> f;
  return f;
}
}  // namespace

// A second registration under the same name replaces the first.
void Templates::Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }
bool Templates::Has(const std::string& name) { return Factories().count(name) > 0; }

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
  auto it = Factories().find(name);
  if (it == Factories().end()) {
    Debug::LogError("No template named '{0}'", name);
    return nullptr;
  }
  return it->second(parent);
}

GameObject* Templates::Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
  GameObject* go = Instantiate(name, parent);
  // Applied after the factory has run, as a world pose, so it overrides whatever root pose the
  // factory set.
  if (go) go->GetTransform().SetPositionAndRotation(position, rotation);
  return go;
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Factories()) out.push_back(k);
  return out;
}
void Templates::Clear() { Factories().clear(); }

}  // namespace engine
