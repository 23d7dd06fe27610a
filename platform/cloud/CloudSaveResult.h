#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace cloud {

// A cloud-save read. A failed read (Ok false) is not the same as a reply without a key: Data holds
// only the keys the player has.
struct CloudSaveResult {
  bool Ok = false;
  std::map<std::string, std::string> Data;  // key -> JSON text
  std::map<std::string, int64_t> Versions;  // key -> stored version (what a whole-record save names)
  // Keys read with the version the caller already held and still stored at it: their text is not
  // sent again (they are in Versions, not in Data).
  std::set<std::string> Unchanged;
  std::string Error;

  bool Has(const std::string& key) const { return Data.count(key) > 0 || Unchanged.count(key) > 0; }
};

}  // namespace cloud
