/*
 * Reads an environment's configuration JSON from the content folder into one typed snapshot and
 * keeps it in a process-wide cache. The first For call for an environment runs Load, which parses
 * the file and hands it to ReadMember key by key; later calls return the cached snapshot. A key
 * that fails to read leaves its member at the default, so the other keys still load. One mutex
 * guards the cache, and Clear ends the life of the references For gave out.
 */
#include "server/ServerRemoteConfig.h"

#include <fstream>
#include <map>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "remote/TrophyPathTypeNames.h"

namespace {

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
// std::map keeps its elements in place when others are added, so the reference For returns stays
// valid after the lock is released, until Clear.
std::map<std::string, ServerConfigSnapshot>& Cache() {
  static std::map<std::string, ServerConfigSnapshot> c;
  return c;
}

template <class T>
void ReadMember(const engine::Json& configs, const char* key, T& out, bool typeNames = false) {
  auto it = configs.find(key);
  if (it == configs.end()) return;
  engine::Json value = *it;
  if (value.is_string()) {
    // A key may be stored as its JSON text.
    auto parsed = engine::json::Parse(value.get<std::string>());
    if (!parsed) {
      engine::Debug::LogError("Server configuration {0} is not valid JSON", key);
      return;
    }
    value = *parsed;
  }
  if (typeNames) {
    std::string error;
    if (!TrophyPathTypeNames::Strip(value, error)) {
      engine::Debug::LogError("Server configuration {0} refused: {1}", key, error);
      return;
    }
  }
  // Filled apart from `out`, so a record that fails halfway leaves the snapshot's member
  // untouched.
  T record{};
  if (!value.is_object() || !engine::json::ReadValue(value, record)) {
    engine::Debug::LogError("Server configuration {0} does not have its record's form", key);
    return;
  }
  out = std::move(record);
}

ServerConfigSnapshot Load(const std::string& environment) {
  ServerConfigSnapshot snapshot;
  auto path = engine::Application::ContentPath() / "remote_config" / (environment + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Debug::LogWarning("Server configuration for {0} not found", environment);
    // For caches this empty snapshot too, so a file added later is not seen until Clear.
    return snapshot;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto configs = engine::json::Parse(text);
  if (!configs || !configs->is_object()) {
    engine::Debug::LogError("Server configuration for {0} is not a JSON object", environment);
    return snapshot;
  }
  ReadMember(*configs, "TrophyPassData", snapshot.TrophyPath, true);
  ReadMember(*configs, "SeasonPassData", snapshot.SeasonPassFree);
  ReadMember(*configs, "SeasonPassPremiumData", snapshot.SeasonPassPremium);
  ReadMember(*configs, "SeasonDateData", snapshot.SeasonDates);
  ReadMember(*configs, "CashRallyData", snapshot.CashRally);
  ReadMember(*configs, "InGameMiniBossData", snapshot.MiniBosses);
  ReadMember(*configs, "InGameCashRewardData", snapshot.CashPickups);
  ReadMember(*configs, "WheelDatas", snapshot.Wheels);
  ReadMember(*configs, "PiggyBankData", snapshot.PiggyBank);
  ReadMember(*configs, "PiggyWheelData", snapshot.PiggyWheel);
  ReadMember(*configs, "RandomlyChestRemoteData", snapshot.Boxes);
  ReadMember(*configs, "GameConfig", snapshot.Game);
  ReadMember(*configs, "RandomlyRemoteShopData_2", snapshot.Shop);
  ReadMember(*configs, "RewardLadderData", snapshot.RewardLadder);
  ReadMember(*configs, "LevelUpRequirementData", snapshot.LevelUps);
  ReadMember(*configs, "BestiaryData", snapshot.Bestiary);
  return snapshot;
}

}  // namespace

const RewardPath* ServerConfigSnapshot::SeasonPath(int seasonId, int trackIndex) const {
  const SeasonPassData* track = trackIndex == 0 ? &SeasonPassFree : trackIndex == 1 ? &SeasonPassPremium : nullptr;
  // A track index other than 0 or 1 ends here. The pointer returned below points into this
  // snapshot and lives as long as it does.
  if (!track) return nullptr;
  for (const RewardPath& p : track->SeasonData)
    if (p.SeasonId == seasonId) return &p;
  return nullptr;
}

const ServerConfigSnapshot& ServerRemoteConfig::For(const std::string& environment) {
  std::lock_guard lock(CacheMutex());
  auto it = Cache().find(environment);
  // Load runs under the lock, so two first calls at once read the file one time.
  if (it == Cache().end()) it = Cache().emplace(environment, Load(environment)).first;
  return it->second;
}

void ServerRemoteConfig::Clear() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}
