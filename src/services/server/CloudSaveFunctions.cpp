/*
 * Stores a record the client sends, after the server has had its say on it. SaveObjectData checks
 * the key and size, merges the sent value with the stored one through ServerOwnedFields, and saves
 * the merged result, not the raw input. For the bank record, LedgerBankChanges first turns the
 * difference between stored and merged values into ledger entries.
 */
#include "services/server/CloudSaveFunctions.h"

#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankData.h"
#include "records/RecordJson.h"
#include "services/server/ServerOwnedFields.h"

using GromvarConstants::CloudDataConstants;

namespace {

cloud::FunctionReply Refused(int status, const std::string& why) {
  return cloud::FunctionReply::Refuse(status, {{"status", status}, {"message", why}});
}

// Joins the record key and the field with a dot, the form in which the ledger is given a bank
// balance.
std::string BankBalance(const char* field) {
  std::string name = CloudDataConstants::CS_PlayerBankData;
  name += '.';
  name += field;
  return name;
}

// The bank's balances change only with a ledger row: each field the save moves is changed through
// the ledger first, then the record is stored whole (with the same values).
void LedgerBankChanges(cloud::FunctionContext& ctx, const std::optional<engine::Json>& stored,
                       const engine::Json& next) {
  static const char* kFields[] = {"PlayerGold", "PlayerDiamond", "PlayerKey", "PlayerTrophies", "BattleTokens",
                                  "TokenBoost", "MegaCashWheel", "AdSkip",    "PiggyWheel"};
  for (const char* field : kFields) {
    // A missing record, a missing field or a value that is not an integer reads as 0, so a first
    // save enters its full amounts as changes.
    auto value = [&](const std::optional<engine::Json>& record) -> long long {
      if (!record || !record->is_object()) return 0;
      auto it = record->find(field);
      return it != record->end() && it->is_number_integer() ? it->get<long long>() : 0;
    };
    // Only the difference is entered: gold going from 100 to 70 gives -30. A field absent from the
    // new record counts as 0, so a stored 5 gives -5. An unchanged field writes no row.
    long long delta = value(next) - value(stored);
    if (delta != 0) ctx.ChangeBalance(BankBalance(field), static_cast<double>(delta), "SaveObjectData");
  }
}

}  // namespace

cloud::FunctionReply CloudSaveFunctions::SaveObjectData(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto keyIt = args.find("SaveDataKey");
  auto valueIt = args.find("SaveDataValue");
  if (keyIt == args.end() || !keyIt->is_string()) return Refused(400, "SaveDataKey must be a record key");
  if (valueIt == args.end()) return Refused(400, "SaveDataValue is missing");
  std::string key = keyIt->get<std::string>();
  // The key is checked before anything is read, so this call reaches only keys that IsRecordKey
  // accepts.
  if (!CloudDataConstants::IsRecordKey(key)) return Refused(403, "'" + key + "' is not a player record");
  // The limit applies to the serialised text, not to the number of fields; a record of exactly
  // MaxRecordBytes still passes.
  if (valueIt->dump().size() > CloudSaveFunctions::MaxRecordBytes) return Refused(400, key + " is too large");

  std::optional<engine::Json> stored = ctx.Read(key);
  ServerMergeResult merged = ServerOwnedFields::Merge(key, stored, *valueIt);
  // No merged value means the merge turned the record down; nothing has been written yet, so the
  // stored record stays as it was.
  if (!merged.Value) {
    engine::Debug::LogWarning("SaveObjectData refused {0}: {1}", key, merged.Error);
    return Refused(400, merged.Error);
  }
  // The comparison uses the merged value, so a save whose differences were all dropped by the
  // merge also ends here, without a ledger row or a write.
  if (stored && *stored == *merged.Value) return cloud::FunctionReply::Ok({{"statusNotification", key + " unchanged"}});
  // This has to come before the save and work from the copy read above, since the old amounts are
  // needed for the differences.
  if (key == CloudDataConstants::CS_PlayerBankData) LedgerBankChanges(ctx, stored, *merged.Value);
  ctx.Save(key, *merged.Value);
  return cloud::FunctionReply::Ok({{"statusNotification", key + " saved"}});
}

void CloudSaveFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("SaveObjectData", SaveObjectData);
}
