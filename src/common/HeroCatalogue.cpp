/*
 * Reads hero ids from the catalogue JSON into a sorted list without duplicates and caches it per
 * content folder. Has searches the list that Ids returns, and Ids calls Read only on the first
 * request for a folder.
 */
#include "common/HeroCatalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "common/AppConstants.h"
#include "common/ContentFiles.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"

std::vector<int> HeroCatalogue::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto parsed = in ? engine::json::Parse(text) : std::nullopt;
  std::vector<int> ids;
  if (!parsed || !parsed->is_object() || !parsed->contains("CharacterDatas") || !(*parsed)["CharacterDatas"].is_array())
    return ids;
  for (const engine::Json& entry : (*parsed)["CharacterDatas"]) {
    // Entries without a string id, or whose id is unparsable or negative, are skipped one by one;
    // the rest still count.
    int id = -1;
    if (entry.is_object() && entry.contains("CharacterID") && entry["CharacterID"].is_string() &&
        engine::TryParseInt(entry["CharacterID"].get<std::string>(), id) && id >= 0)
      ids.push_back(id);
  }
  // unique removes only neighbouring duplicates and Has uses a binary search, so both rely on this
  // sort: 7, 3, 7 becomes 3, 7.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

const std::vector<int>& HeroCatalogue::Ids() {
  // The service reads it from its request threads.
  static std::mutex mutex;
  static std::map<std::string, std::vector<int>> cache;
  std::lock_guard lock(mutex);
  const std::filesystem::path root = engine::Application::ContentPath();
  auto it = cache.find(root.string());
  if (it != cache.end()) return it->second;
  std::vector<int> ids = Read(root / ContentFiles::Characters);
  if (ids.empty()) {
    engine::Debug::LogError("Heroes: the catalogue {0} holds no hero id; ids 0 to {1} are used",
                            ContentFiles::Characters, GromvarConstants::AppConstants::CharacterCount - 1);
    for (int id = 0; id < GromvarConstants::AppConstants::CharacterCount; ++id) ids.push_back(id);
  }
  // The fallback list is cached too, so its error is logged once per folder. Map entries stay at
  // their address and are never erased, so the reference remains valid after the lock is released.
  return cache.emplace(root.string(), std::move(ids)).first->second;
}

bool HeroCatalogue::Has(int id) {
  const std::vector<int>& ids = Ids();
  return std::binary_search(ids.begin(), ids.end(), id);
}
