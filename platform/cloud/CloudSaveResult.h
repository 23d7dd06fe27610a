#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace cloud {

// A cloud-save read. A failed read (Ok false) is not the same as a reply without a key: Data holds
// only the keys the player has.
struct CloudSaveResult {
  bool Ok = false;
  std::map<std::string, std::string> Data;  // key -> JSON text
  std::map<std::string, int64_t> Versions;  // key -> stored version (what a whole-record save names)
  std::string Error;

  bool Has(const std::string& key) const { return Data.count(key) > 0; }
};

}  // namespace cloud
