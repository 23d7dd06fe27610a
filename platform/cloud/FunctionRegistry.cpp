/*
 * Runs registered server-side functions, each in its own database transaction, and proves before
 * committing that every declared balance moved exactly as the ledger says. Invoke finds the
 * function, works out its idempotency key and replays a kept answer if there is one; otherwise Run
 * calls the handler, checks the ledger, keeps the answer and commits. Temporary triggers journal
 * balance records and ledger rows as they are written, and CheckLedger compares the two journals.
 * A connection must go through PrepareConnection before its first call, since those tables and
 * triggers belong to the connection.
 */
#include "platform/cloud/FunctionRegistry.h"

#include <cmath>
#include <set>

#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace cloud {
namespace {
// The idempotency argument's value as text; nothing when the call does not carry it.
std::optional<std::string> KeyValue(const std::string& argument, const engine::Json& args, bool& malformed) {
  malformed = false;
  // No configured argument, a missing member, null and empty text all mean "no key", which is not
  // malformed; the caller decides whether a key was required.
  if (argument.empty()) return std::nullopt;
  auto it = args.find(argument);
  if (it == args.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) {
    auto s = it->get<std::string>();
    if (s.empty()) return std::nullopt;
    if (s.size() > 128) malformed = true;
    return s;
  }
  // A whole number becomes its decimal text, so 7 and "7" give the same key. A fraction, boolean,
  // array or object is malformed.
  if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
  malformed = true;
  return std::nullopt;
}

// The call's key: the preferred argument's when it carries one, else the idempotency argument's.
// `argument` names the member the key came from (or would have).
std::optional<std::string> RequestKey(const FunctionOptions& options, const engine::Json& args, bool& malformed,
                                      std::string& argument) {
  argument = options.IdempotencyArgument;
  if (!options.PreferredIdempotencyArgument.empty()) {
    auto preferred = KeyValue(options.PreferredIdempotencyArgument, args, malformed);
    // A malformed preferred argument ends the search, so a bad key is reported instead of being
    // hidden by the other argument.
    if (malformed || preferred) {
      argument = options.PreferredIdempotencyArgument;
      // The argument name is part of the key, so the value "a1" sent in the preferred argument
      // cannot match "a1" sent in the other one.
      if (preferred) return options.PreferredIdempotencyArgument + ":" + *preferred;
      return std::nullopt;
    }
  }
  // A key of several arguments ("seasonId,trackIndex,level") joins their values with '/'.
  if (options.IdempotencyArgument.find(',') == std::string::npos)
    return KeyValue(options.IdempotencyArgument, args, malformed);
  // For "seasonId,trackIndex,level" with "s1", 3 and 10 the key is "s1/3/10". The order is that of
  // the option, not that of the arguments.
  std::string joined;
  size_t start = 0;
  for (;;) {
    size_t comma = options.IdempotencyArgument.find(',', start);
    std::string part = options.IdempotencyArgument.substr(start, comma == std::string::npos ? comma : comma - start);
    auto value = KeyValue(part, args, malformed);
    // One missing part means no key at all; a partial key could match a different request.
    if (malformed || !value) return std::nullopt;
    joined += (joined.empty() ? "" : "/") + *value;
    if (comma == std::string::npos) return joined;
    start = comma + 1;
  }
}

// Used from error paths, so it does not throw: a second exception would hide the first fault. It
// does nothing when the transaction has already ended.
void Rollback(CloudDatabase& db) {
  try {
    if (db.InTransaction()) db.Exec("ROLLBACK");
  } catch (const std::exception& e) {
    engine::Debug::LogError("Cloud function rollback failed: {0}", e.what());
  }
}
}  // namespace

// Registering a name again replaces its handler and options.
void FunctionRegistry::Register(const std::string& name, FunctionHandler handler, FunctionOptions options) {
  _functions[name] = Entry{std::move(handler), std::move(options)};
}

std::vector<std::string> FunctionRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [n, e] : _functions) names.push_back(n);
  return names;
}

// Declaring the same balance again updates its kind and caps in place. Only a new declaration
// raises the version, as that is what tells SyncBalanceKeys that its key list may be stale.
void FunctionRegistry::DeclareBalance(const std::string& key, const std::string& field, BalanceKind kind,
                                      CreditCaps caps) {
  BalanceDeclaration decl{key, field, kind, caps};
  for (auto& b : _balances)
    if (b.Name() == decl.Name()) {
      b.Kind = kind;
      b.Caps = caps;
      return;
    }
  _balances.push_back(decl);
  ++_balanceVersion;
}

// Settings are read on each call, so a changed setting takes effect at the next credit without
// declaring the balance again.
CreditCaps FunctionRegistry::CapsOf(const BalanceDeclaration& balance) {
  CreditCaps caps;
  caps.PerCall = engine::Settings::GetDouble("cloud.caps." + balance.Name() + ".perCall", balance.Caps.PerCall);
  caps.PerDay = engine::Settings::GetDouble("cloud.caps." + balance.Name() + ".perDay", balance.Caps.PerDay);
  // A setting that is not a number, or not positive, leaves the declared cap.
  if (!(caps.PerCall >= 0)) caps.PerCall = balance.Caps.PerCall;
  // Written as a negated comparison because NaN fails every comparison and so also falls back to
  // the declared cap.
  if (!(caps.PerDay >= 0)) caps.PerDay = balance.Caps.PerDay;
  return caps;
}

const BalanceDeclaration* FunctionRegistry::FindBalance(const std::string& name) const {
  for (auto& b : _balances)
    if (b.Name() == name) return &b;
  return nullptr;
}

// Turns a record into whole micros, so 12.5 gives 12500000. No record, no such field or a value
// that is not a finite number counts as 0, which lets CheckLedger treat creating and deleting a
// record as ordinary changes.
int64_t FunctionRegistry::Micros(const engine::Json* record, const BalanceDeclaration& balance) {
  if (!record) return 0;
  const engine::Json* value = record;
  if (!balance.Field.empty()) {
    if (!record->is_object()) return 0;
    auto it = record->find(balance.Field);
    if (it == record->end()) return 0;
    value = &*it;
  }
  if (!value->is_number()) return 0;
  double v = value->get<double>();
  if (!std::isfinite(v)) return 0;
  return std::llround(v * 1e6);
}

// The triggers catch every write to a balance record on this connection, including SQL that a
// handler runs itself through Db(). An update is journalled as two rows, old value then new value;
// an insert has only the new row and a delete only the old one.
void FunctionRegistry::PrepareConnection(CloudDatabase& db) {
  db.Exec(
      "CREATE TEMP TABLE IF NOT EXISTS balance_keys (key TEXT PRIMARY KEY);"
      "CREATE TEMP TABLE IF NOT EXISTS save_journal (player_id TEXT, key TEXT, old_value TEXT, new_value TEXT);"
      "CREATE TEMP TABLE IF NOT EXISTS ledger_journal (player_id TEXT, balance TEXT, delta_micros INTEGER);"
      "CREATE TEMP TRIGGER IF NOT EXISTS journal_save_insert AFTER INSERT ON main.cloud_save "
      "WHEN new.key IN (SELECT key FROM temp.balance_keys) BEGIN "
      "INSERT INTO save_journal VALUES (new.player_id, new.key, NULL, new.value); END;"
      "CREATE TEMP TRIGGER IF NOT EXISTS journal_save_update AFTER UPDATE ON main.cloud_save "
      "WHEN new.key IN (SELECT key FROM temp.balance_keys) OR old.key IN (SELECT key FROM temp.balance_keys) BEGIN "
      "INSERT INTO save_journal VALUES (old.player_id, old.key, old.value, NULL);"
      "INSERT INTO save_journal VALUES (new.player_id, new.key, NULL, new.value); END;"
      "CREATE TEMP TRIGGER IF NOT EXISTS journal_save_delete AFTER DELETE ON main.cloud_save "
      "WHEN old.key IN (SELECT key FROM temp.balance_keys) BEGIN "
      "INSERT INTO save_journal VALUES (old.player_id, old.key, old.value, NULL); END;"
      "CREATE TEMP TRIGGER IF NOT EXISTS journal_ledger_insert AFTER INSERT ON main.ledger BEGIN "
      "INSERT INTO ledger_journal VALUES (new.player_id, new.balance, new.delta_micros); END;");
  // The new connection's key table may be empty, so the next call must fill it whatever was synced
  // before.
  _syncedVersion = -1;
}

// Runs before BEGIN in both callers. Inside the transaction, a rollback would empty the key table
// again while _syncedVersion still claimed it was filled, and the triggers would then miss balance
// changes.
void FunctionRegistry::SyncBalanceKeys(CloudDatabase& db) {
  if (_syncedVersion == _balanceVersion) return;
  db.Exec("DELETE FROM temp.balance_keys");
  // Several balances can be fields of one record; the set keeps the shared key from being inserted
  // twice into a primary-key column.
  std::set<std::string> keys;
  for (auto& b : _balances) keys.insert(b.Key);
  for (auto& k : keys) db.Prepare("INSERT INTO temp.balance_keys (key) VALUES (?1)").Bind(1, k).Run();
  _syncedVersion = _balanceVersion;
}

// Returns nothing when the books agree, otherwise a description for the log. Only net changes
// count, so a record written several times in a call is judged by its first and last values.
std::optional<std::string> FunctionRegistry::CheckLedger(CloudDatabase& db) const {
  // Net change of every declared balance: the first value a record had in this call against its last.
  struct RecordChange {
    std::optional<std::string> Before;
    bool HasBefore = false;
    std::optional<std::string> After;
  };
  std::map<std::pair<std::string, std::string>, RecordChange> records;
  {
    // Row order is write order. A balance going 5, 7, 4 leaves the rows (5, null), (null, 7), (7,
    // null), (null, 4), which give Before 5 and After 4.
    auto st = db.Prepare("SELECT player_id, key, old_value, new_value FROM temp.save_journal ORDER BY rowid");
    while (st.Step()) {
      auto& rc = records[{st.Text(0), st.Text(1)}];
      bool isOldRow = st.IsNull(3);
      if (isOldRow) {
        // Only the first row for a record can set Before; later old values are steps within this
        // call.
        if (!rc.HasBefore) {
          rc.HasBefore = true;
          if (!st.IsNull(2)) rc.Before = st.Text(2);
        }
        // Stays empty if this was a delete; if it was an update, the next row for the record fills
        // it in.
        rc.After.reset();
      } else {
        if (!rc.HasBefore) rc.HasBefore = true;  // inserted: there was nothing before
        rc.After = st.Text(3);
      }
    }
  }
  std::map<std::pair<std::string, std::string>, int64_t> changed;  // (player, balance) -> micros
  for (auto& [pk, rc] : records) {
    auto before = rc.Before ? engine::json::Parse(*rc.Before) : std::nullopt;
    auto after = rc.After ? engine::json::Parse(*rc.After) : std::nullopt;
    // One record can hold several balances, so each declaration with this key is compared
    // separately.
    for (auto& b : _balances) {
      if (b.Key != pk.second) continue;
      // Going from 5 to 4 gives -1000000. A record created with 5 gives 5000000, since the absent
      // one counts as 0.
      int64_t d = Micros(after ? &*after : nullptr, b) - Micros(before ? &*before : nullptr, b);
      // Zero changes are left out here and zero sums below, so a credit and debit that cancel out
      // appear in neither map.
      if (d != 0) changed[{pk.first, b.Name()}] += d;
    }
  }
  std::map<std::pair<std::string, std::string>, int64_t> ledger;
  {
    auto st = db.Prepare("SELECT player_id, balance, SUM(delta_micros) FROM temp.ledger_journal GROUP BY 1, 2");
    while (st.Step()) {
      int64_t sum = st.Int(2);
      if (sum != 0) ledger[{st.Text(0), st.Text(1)}] = sum;
    }
  }
  if (changed == ledger) return std::nullopt;
  // The maps differ; these loops only find which balance to name in the message.
  for (auto& [k, d] : changed) {
    auto it = ledger.find(k);
    if (it == ledger.end() || it->second != d) return "balance " + k.second + " changed without a matching ledger row";
  }
  for (auto& [k, d] : ledger)
    if (!changed.count(k)) return "ledger row for " + k.second + " without a matching balance change";
  return "ledger does not match the balance changes";
}

// Answered tells a reply meant for the client, refusals included, from a failure that has only an
// Error. An unknown name, arguments of the wrong shape and a bad key are settled before any
// transaction is opened.
FunctionOutcome FunctionRegistry::Invoke(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                                         engine::DateTime now, const std::string& name, const engine::Json& args) {
  FunctionOutcome out;
  auto it = _functions.find(name);
  if (it == _functions.end()) {
    out.Status = 404;
    out.Error = "Unknown function '" + name + "'";
    return out;
  }
  if (!args.is_object()) {
    out.Status = 400;
    out.Error = "Arguments must be an object";
    return out;
  }
  bool malformedKey = false;
  const FunctionOptions& options = it->second.Options;
  std::string keyArgument;
  auto requestKey = RequestKey(options, args, malformedKey, keyArgument);
  if (malformedKey || (!requestKey && options.KeyRequired)) {
    // Answered like any other argument fault: the function's 400 naming the member.
    out.Answered = true;
    out.Status = 400;
    out.Reply = FunctionReply::StatusMessage(400, "argument '" + keyArgument + "' " +
                                                      (malformedKey ? "must be text of 1 to 128 bytes or a whole number"
                                                                    : "is missing: a money call carries its key"))
                    .Reply;
    return out;
  }

  try {
    SyncBalanceKeys(db);
    // IMMEDIATE takes the write lock at once. Of two calls with the same key, the second therefore
    // waits until the first has ended and then finds its kept answer, instead of both finding
    // none.
    db.Run("BEGIN IMMEDIATE");
    // The journals outlive a committed call, so the last call's rows must go before this one is
    // checked.
    db.Run("DELETE FROM temp.save_journal");
    db.Run("DELETE FROM temp.ledger_journal");
    if (requestKey) {
      // The key is looked up per player and function, so equal keys from two players, or sent to
      // two functions, do not meet.
      auto st = db.Prepare(
          "SELECT status, reply FROM idempotency WHERE player_id = ?1 AND function = ?2 AND request_key = ?3");
      st.Bind(1, playerId).Bind(2, name).Bind(3, *requestKey);
      if (st.Step()) {
        // A repeat gets the kept status and reply, and the handler does not run again.
        out.Answered = true;
        out.Replayed = true;
        out.Status = static_cast<int>(st.Int(0));
        out.Reply = engine::json::Parse(st.Text(1)).value_or(engine::Json());
        db.Run("COMMIT");
        return out;
      }
    }

    return Run(db, playerId, environment, now, name, it->second.Handler, args, requestKey);
  } catch (const std::exception& e) {
    // Reached when the database itself fails, at the commit for example; Run deals with a
    // handler's own exceptions.
    Rollback(db);
    engine::Debug::LogError("Cloud function {0} could not be stored: {1}", name, e.what());
    // The replay branch may have filled in an answer before its commit failed, so out starts again
    // from nothing.
    out = FunctionOutcome{};
    out.Status = 500;
    out.Error = "Server error in '" + name + "'";
    return out;
  }
}

// Runs a handler that is not looked up by name, under the same transaction and ledger rules as
// Invoke but without an idempotency key: nothing is replayed and no answer is kept.
FunctionOutcome FunctionRegistry::InvokeHandler(CloudDatabase& db, const std::string& playerId,
                                                const std::string& environment, engine::DateTime now,
                                                const std::string& name, const FunctionHandler& handler,
                                                const engine::Json& args) {
  try {
    SyncBalanceKeys(db);
    db.Run("BEGIN IMMEDIATE");
    db.Run("DELETE FROM temp.save_journal");
    db.Run("DELETE FROM temp.ledger_journal");
    return Run(db, playerId, environment, now, name, handler, args, std::nullopt);
  } catch (const std::exception& e) {
    Rollback(db);
    engine::Debug::LogError("Cloud function {0} could not be stored: {1}", name, e.what());
    FunctionOutcome out;
    out.Status = 500;
    out.Error = "Server error in '" + name + "'";
    return out;
  }
}

// Runs the second half of a call whose first reply carried a Then step, in a transaction of its
// own. The step receives the outside result as its arguments, and its ledger rows carry the same
// function name.
FunctionOutcome FunctionRegistry::Settle(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                                         engine::DateTime now, const std::string& name, const AfterCommitStep& step,
                                         const engine::Json& outside) {
  // Capturing the step by reference is enough, because InvokeHandler calls the handler before it
  // returns.
  FunctionHandler settle = [&step](FunctionContext& ctx, const engine::Json& result) {
    FunctionReply reply = step.Settle(ctx, result);
    reply.Then.reset();  // one step after a commit, never a chain
    return reply;
  };
  return InvokeHandler(db, playerId, environment, now, name, settle, outside);
}

// Inside the call's open transaction: the handler, the ledger check, the kept answer, the commit.
FunctionOutcome FunctionRegistry::Run(CloudDatabase& db, const std::string& playerId, const std::string& environment,
                                      engine::DateTime now, const std::string& name, const FunctionHandler& handler,
                                      const engine::Json& args, const std::optional<std::string>& requestKey) {
  FunctionOutcome out;
  // A savepoint inside the transaction lets a refusal undo the handler's writes while the
  // transaction stays open for the steps after it.
  db.Run("SAVEPOINT handler");
  FunctionContext context(db, *this, playerId, environment, name, now);
  FunctionReply reply;
  try {
    reply = handler(context, args);
  } catch (const CreditRefused& e) {
    Rollback(db);
    engine::Debug::LogWarning("Cloud function {0} refused for player {1}: {2}", name, playerId, e.what());
    out.Answered = true;
    out.Status = 429;
    out.Reply = FunctionReply::StatusMessage(429, e.what()).Reply;
    return out;
  } catch (const std::exception& e) {
    Rollback(db);
    engine::Debug::LogError("Cloud function {0} failed: {1}", name, e.what());
    out.Status = 500;
    out.Error = "Server error in '" + name + "'";
    return out;
  }
  // A refusal loses its writes unless the handler asked to keep them; any other reply keeps them.
  bool keep = !reply.IsRefusal() || reply.KeepWrites;
  // This also undoes the journal rows and the day's credit count, since temporary tables take part
  // in the transaction. The ledger check then compares two empty journals and passes.
  if (!keep) db.Run("ROLLBACK TO handler");
  // Needed in both cases: rolling back to a savepoint leaves it open. Releasing it commits nothing
  // while the outer transaction is open.
  db.Run("RELEASE handler");

  // Checked while everything can still be undone. A handler that writes a balance record without a
  // matching ledger row ends as a 500 and leaves no trace.
  if (auto violation = CheckLedger(db)) {
    Rollback(db);
    engine::Debug::LogError("Cloud function {0} rolled back: {1}", name, *violation);
    out.Status = 500;
    out.Error = "Server error in '" + name + "'";
    return out;
  }
  // Only what changed something is kept for a repeat; a refusal may be asked again.
  if (requestKey && keep && !reply.Then) {
    // Stored in the same transaction as the handler's writes, so either both exist or neither
    // does. A reply that still has a Then step is not kept here, as it is not yet the final
    // answer.
    auto st = db.Prepare(
        "INSERT INTO idempotency (player_id, function, request_key, status, reply, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    st.Bind(1, playerId)
        .Bind(2, name)
        .Bind(3, *requestKey)
        .Bind(4, static_cast<int64_t>(reply.Status))
        .Bind(5, reply.Reply.dump())
        .Bind(6, now.ToString());
    st.Run();
  }
  // The first hold happens with the write lock held and nothing visible to other connections yet;
  // the second happens once the writes are durable but before the caller has its answer.
  if (_hold) _hold(name, HoldPoint::InsideTransaction);
  db.Run("COMMIT");
  if (_hold) _hold(name, HoldPoint::AfterCommit);
  out.Answered = true;
  out.Status = reply.Status;
  out.Reply = std::move(reply.Reply);
  // Handed to the caller to carry out, so work outside the database happens without this
  // transaction open.
  out.Then = std::move(reply.Then);
  return out;
}

}  // namespace cloud
