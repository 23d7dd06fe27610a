#pragma once
// The named server-side functions and the rules every one of them keeps, enforced here rather than
// left to each function:
//   - the player is the session's; a call never names the player it acts for;
//   - each call is one transaction: its writes commit together or not at all;
//   - a balance that changes writes a ledger row in the same transaction, or the call is rolled
//     back and fails with 500;
//   - a call that carries its function's idempotency argument (a match id, a transaction id) is
//     applied at most once; a repeat gets the first answer again.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"

namespace cloud {

class CloudDatabase;

using FunctionHandler = std::function<FunctionReply(FunctionContext& context, const engine::Json& args)>;

struct FunctionOptions {
  // The argument whose value identifies a request that must apply at most once ("matchId").
  std::string IdempotencyArgument;
};

enum class BalanceKind { Integer, Decimal };

struct BalanceDeclaration {
  std::string Key;    // cloud-save key
  std::string Field;  // member of the record; empty when the record itself is the number
  BalanceKind Kind = BalanceKind::Integer;
  std::string Name() const { return Field.empty() ? Key : Key + "." + Field; }
};

// How a call ended. Answered: the function replied (any status). Otherwise it failed (Status 404
// for an unknown function, 500 for a throw or a broken rule) and Error says why.
struct FunctionOutcome {
  bool Answered = false;
  int Status = 0;
  engine::Json Reply;
  std::string Error;
  bool Replayed = false;  // the stored answer of an earlier call with the same idempotency key
};

class FunctionRegistry {
 public:
  void Register(const std::string& name, FunctionHandler handler, FunctionOptions options = {});
  bool Has(const std::string& name) const { return _functions.count(name) > 0; }
  std::vector<std::string> Names() const;

  void DeclareBalance(const std::string& key, const std::string& field, BalanceKind kind);
  const BalanceDeclaration* FindBalance(const std::string& name) const;
  const std::vector<BalanceDeclaration>& Balances() const { return _balances; }
  // A balance's value in millionths (0 when the record or member is absent or not a number).
  static int64_t Micros(const engine::Json* record, const BalanceDeclaration& balance);

  // The temporary tables and triggers that let Invoke see balance changes; after every open.
  void PrepareConnection(CloudDatabase& db);
  FunctionOutcome Invoke(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                         engine::DateTime now, const std::string& name, const engine::Json& args);

 private:
  struct Entry {
    FunctionHandler Handler;
    FunctionOptions Options;
  };
  std::optional<std::string> CheckLedger(CloudDatabase& db) const;
  void SyncBalanceKeys(CloudDatabase& db);

  std::map<std::string, Entry> _functions;
  std::vector<BalanceDeclaration> _balances;
  int _balanceVersion = 0;
  int _syncedVersion = -1;
};

}  // namespace cloud
