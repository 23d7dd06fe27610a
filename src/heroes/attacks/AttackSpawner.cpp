/*
 * Puts checks in front of the runner's Spawn, so that an unknown template ends in a warning and a
 * null result. SpawnEffect filters out unnamed effects and then goes through Spawn. Both can
 * return null, so callers must be ready for that.
 */
#include "heroes/attacks/AttackSpawner.h"

#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"

namespace {
void ReportOnce(const std::string& templateName, const std::string& spawnedBy, const char* why) {
  static std::set<std::string> reported;
  // The key joins spawner and template but not the reason, so a pair is logged once per process
  // run even if it later fails for another reason. The insert reports true only for a new key.
  if (reported.insert(spawnedBy + "/" + templateName).second)
    engine::Debug::LogWarning("{0}: template {1} {2}; nothing is spawned", spawnedBy, templateName, why);
}
}  // namespace

net::NetworkObject* AttackSpawner::Spawn(net::NetworkRunner* runner, const std::string& templateName,
                                         const engine::Vector3& position, const engine::Quaternion& rotation,
                                         const std::string& spawnedBy) {
  // A missing or stopped runner is no template problem, so it returns without a warning.
  if (!runner || !runner->IsRunning()) return nullptr;
  if (templateName.empty()) {
    ReportOnce("(none)", spawnedBy, "is not named");
    return nullptr;
  }
  if (!engine::Templates::Has(templateName)) {
    ReportOnce(templateName, spawnedBy, "is not in the catalogue");
    return nullptr;
  }
  net::NetworkObject* spawned = runner->Spawn(templateName, position, rotation);
  if (!spawned) ReportOnce(templateName, spawnedBy, "could not be had from the pool");
  return spawned;
}

net::NetworkObject* AttackSpawner::SpawnEffect(net::NetworkRunner* runner, const std::string& templateName,
                                               const engine::Vector3& position, const engine::Quaternion& rotation,
                                               const std::string& spawnedBy) {
  if (templateName.empty()) return nullptr;
  return Spawn(runner, templateName, position, rotation, spawnedBy);
}
