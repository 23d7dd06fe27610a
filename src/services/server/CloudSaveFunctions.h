#pragma once
// "SaveObjectData": the generic whole-record save. It accepts only the player record keys, refuses
// a value that does not have its record's form (so no unreadable record is ever stored), keeps the
// members the server owns (ServerOwnedFields) and writes a ledger row for every bank balance the
// save changes.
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
  static constexpr size_t MaxRecordBytes = 256 * 1024;
};
