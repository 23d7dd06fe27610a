#pragma once
// "SaveObjectData" {SaveDataKey, SaveDataValue, SaveDataVersion}: the generic whole-record save.
// It accepts only the player record keys, refuses a value that does not have its record's form (so
// no unreadable record is ever stored) and keeps the members the server owns (ServerOwnedFields;
// the bank's counters among them). SaveDataVersion is the stored version the record was read at
// (0: none stored); a save against a version that moved on since answers 409 with the stored
// "version", a stored one answers the new "version".
#include <cstddef>

#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"

namespace cloud {
class FunctionRegistry;
}

class CloudSaveFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  static cloud::FunctionReply SaveObjectData(cloud::FunctionContext& ctx, const engine::Json& args);
  // Largest record text accepted (bytes).
  static constexpr size_t MaxRecordBytes = size_t{256} * 1024;
};
