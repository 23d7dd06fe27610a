#pragma once
// Reads of the signed-in player's cloud-save records. Writes happen only inside server-side
// functions (FunctionContext::Save).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/cloud/CloudSaveResult.h"
#include "platform/engine/Task.h"

namespace cloud {

class CloudSave {
 public:
  static engine::Task<CloudSaveResult> LoadAll();
  // Only the keys the player has come back; a missing key is not a failure.
  static engine::Task<CloudSaveResult> Load(std::vector<std::string> keys);
  // The same, naming the version the caller holds of some keys: a key still stored at that version
  // comes back in Unchanged, without its text.
  static engine::Task<CloudSaveResult> Load(std::vector<std::string> keys, std::map<std::string, int64_t> held);
};

}  // namespace cloud
