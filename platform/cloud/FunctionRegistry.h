#pragma once
// The named server-side functions and the rules every one of them keeps, enforced here rather than
// left to each function:
//   - the player is the session's; a call never names the player it acts for;
//   - each call is one transaction: its writes commit together or not at all;
//   - a balance that changes writes a ledger row in the same transaction, or the call is rolled
//     back and fails with 500;
//   - a call that carries its function's key argument (a match id, what a claim claims, a GUID the
//     client keeps until it is answered) is applied at most once: a repeat gets the first answer
//     and changes nothing. Only a grant is kept; a refusal is not, so the same key may succeed
//     later. A money function (KeyRequired) is refused with 400 when the key is missing. A
//     function may name a preferred key argument that takes over when the call carries it;
//   - every credit of a declared balance stays within its caps, per call and per player and UTC
//     day (settings "cloud.caps.<balance>.perCall" / ".perDay", defaults declared with the
//     balance); a call that would pass one is rolled back and answered 429, with a log line.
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
  FunctionOptions() = default;
  FunctionOptions(std::string idempotencyArgument, bool keyRequired = false, std::string preferredArgument = {})
      : IdempotencyArgument(std::move(idempotencyArgument)),
        KeyRequired(keyRequired),
        PreferredIdempotencyArgument(std::move(preferredArgument)) {}
  // The argument whose value identifies a request that must apply at most once ("matchId"), or
  // several joined by commas ("seasonId,trackIndex,level"), all of which the key then needs.
  std::string IdempotencyArgument;
  // A money function: a call without its key is refused.
  bool KeyRequired = false;
  // An argument that, when the call carries it, is the key instead (a dollar credit keyed by the
  // match it pays for rather than by a GUID). Its keys are stored as "<argument>:<value>", apart
  // from the other argument's.
  std::string PreferredIdempotencyArgument;
};

// Where a testing fault point holds a call: inside its transaction (writes done, not committed),
// or after its commit (before the reply).
enum class HoldPoint { InsideTransaction, AfterCommit };
using HoldHook = std::function<void(const std::string& function, HoldPoint point)>;

// The most one call, and one player in one UTC day, may credit to a balance (in its units).
struct CreditCaps {
  double PerCall = 1e12;
  double PerDay = 1e12;
};

enum class BalanceKind { Integer, Decimal };

struct BalanceDeclaration {
  std::string Key;    // cloud-save key
  std::string Field;  // member of the record; empty when the record itself is the number
  BalanceKind Kind = BalanceKind::Integer;
  CreditCaps Caps;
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
  // The call committed and its answer waits for this step (Settle below gives it).
  std::shared_ptr<const AfterCommitStep> Then;
};

class FunctionRegistry {
 public:
  void Register(const std::string& name, FunctionHandler handler, FunctionOptions options = {});
  bool Has(const std::string& name) const { return _functions.count(name) > 0; }
  std::vector<std::string> Names() const;

  void DeclareBalance(const std::string& key, const std::string& field, BalanceKind kind, CreditCaps caps = {});
  // The caps in force: the settings, or the declared defaults.
  static CreditCaps CapsOf(const BalanceDeclaration& balance);
  const BalanceDeclaration* FindBalance(const std::string& name) const;
  const std::vector<BalanceDeclaration>& Balances() const { return _balances; }
  // A balance's value in millionths (0 when the record or member is absent or not a number).
  static int64_t Micros(const engine::Json* record, const BalanceDeclaration& balance);

  // The temporary tables and triggers that let Invoke see balance changes; after every open.
  void PrepareConnection(CloudDatabase& db);
  // Testing only: called at the hold points of every call.
  void SetHoldHook(HoldHook hook) { _hold = std::move(hook); }
  FunctionOutcome Invoke(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                         engine::DateTime now, const std::string& name, const engine::Json& args);
  // A handler of the service's own (a start-up step), run under the rules of function `name`
  // (which must be registered), with no idempotency key.
  FunctionOutcome InvokeHandler(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                                engine::DateTime now, const std::string& name, const FunctionHandler& handler,
                                const engine::Json& args);
  // The second transaction of a call whose outcome carried Then, given what Outside returned.
  FunctionOutcome Settle(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                         engine::DateTime now, const std::string& name, const AfterCommitStep& step,
                         const engine::Json& outside);

 private:
  FunctionOutcome Run(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                      engine::DateTime now, const std::string& name, const FunctionHandler& handler,
                      const engine::Json& args, const std::optional<std::string>& requestKey);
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
  HoldHook _hold;
};

}  // namespace cloud
