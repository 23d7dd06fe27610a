/*
 * Keeps one process-wide table of template names and ids: the vector leads from id to name, the
 * map from name to id, and registering a new name extends both together.
 */
#include "platform/net/NetworkPrefabTable.h"

#include <unordered_map>

namespace net {
namespace {
struct Table {
  std::vector<std::string> Names{""};  // index = template id; 0 is none
  std::unordered_map<std::string, uint32_t> Ids;
};
Table& TheTable() {
  static Table t;
  return t;
}
}  // namespace

NetworkPrefabRef NetworkPrefabTable::Register(const std::string& templateName) {
  Table& t = TheTable();
  auto it = t.Ids.find(templateName);
  if (it != t.Ids.end()) return NetworkPrefabRef{it->second};
  // The size before the push is the index the name is about to get: the first name finds just the
  // empty entry and becomes id 1.
  auto id = static_cast<uint32_t>(t.Names.size());
  t.Names.push_back(templateName);
  t.Ids.emplace(templateName, id);
  return NetworkPrefabRef{id};
}

std::optional<NetworkPrefabRef> NetworkPrefabTable::Find(const std::string& templateName) {
  Table& t = TheTable();
  auto it = t.Ids.find(templateName);
  if (it == t.Ids.end()) return std::nullopt;
  return NetworkPrefabRef{it->second};
}

const std::string& NetworkPrefabTable::NameOf(NetworkPrefabRef prefab) {
  Table& t = TheTable();
  return prefab.Id < t.Names.size() ? t.Names[prefab.Id] : t.Names[0];
}

bool NetworkPrefabTable::Contains(NetworkPrefabRef prefab) {
  return prefab.Id != 0 && prefab.Id < TheTable().Names.size();
}

// Entry 0 stands for none and is not counted.
size_t NetworkPrefabTable::Count() { return TheTable().Names.size() - 1; }

}  // namespace net
