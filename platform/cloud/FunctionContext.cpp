/*
 * Gives a running server-side function access to its player's saved records and balances, inside a
 * transaction that the caller opens and ends. Balances are computed in whole micros (1.25 is
 * 1250000), so sums stay exact. A balance change passes through ChangeBalance, which enforces the
 * credit caps, or ReturnToBalance, which does not; both end in Apply, which writes the record and
 * its ledger row together. Errors are thrown, and the function must let them out so that the
 * caller can roll back.
 */
#include "platform/cloud/FunctionContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Numbers.h"

namespace cloud {

FunctionContext::FunctionContext(CloudDatabase& db, const FunctionRegistry& registry, std::string playerId,
                                 std::string environment, std::string function, engine::DateTime now)
    : _db(db),
      _registry(registry),
      _playerId(std::move(playerId)),
      _environment(std::move(environment)),
      _function(std::move(function)),
      _now(now) {}

// Accepts 1 to 255 characters from ASCII letters, digits, '_' and '-'. The ranges are spelled out
// so the result does not depend on the locale.
bool FunctionContext::IsValidKey(const std::string& key) {
  if (key.empty() || key.size() > 255) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::optional<engine::Json> FunctionContext::Read(const std::string& key) {
  auto st = _db.Prepare("SELECT value FROM cloud_save WHERE player_id = ?1 AND key = ?2");
  st.Bind(1, _playerId).Bind(2, key);
  if (!st.Step()) return std::nullopt;
  auto value = engine::json::Parse(st.Text(0));
  // A damaged record throws instead of reading as absent; otherwise a caller could take the player
  // for new and write over it.
  if (!value) throw std::runtime_error("Stored record '" + key + "' is not valid JSON");
  return value;
}

std::map<std::string, engine::Json> FunctionContext::Read(const std::vector<std::string>& keys) {
  std::map<std::string, engine::Json> out;
  // Keys without a stored record are left out of the result, and a key listed twice appears once.
  for (auto& k : keys)
    if (auto v = Read(k)) out.emplace(k, std::move(*v));
  return out;
}

std::optional<std::string> FunctionContext::ReadText(const std::string& key) {
  auto st = _db.Prepare("SELECT value FROM cloud_save WHERE player_id = ?1 AND key = ?2");
  st.Bind(1, _playerId).Bind(2, key);
  if (!st.Step()) return std::nullopt;
  return st.Text(0);
}

void FunctionContext::Save(const std::string& key, const engine::Json& value) { SaveText(key, value.dump()); }

// The key is checked on writing only; reading an invalid key simply finds whatever the table
// holds. The update_at time is the call's fixed time, so all writes of one call carry the same
// stamp.
void FunctionContext::SaveText(const std::string& key, const std::string& text) {
  if (!IsValidKey(key)) throw std::invalid_argument("Invalid cloud-save key");
  // One statement covers both cases: a new record starts at version 1, and an existing one keeps
  // its row and goes from, say, 4 to 5.
  auto st = _db.Prepare(
      "INSERT INTO cloud_save (player_id, key, value, updated_at, version) VALUES (?1, ?2, ?3, ?4, 1) "
      "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at, "
      "version = cloud_save.version + 1");
  st.Bind(1, _playerId).Bind(2, key).Bind(3, text).Bind(4, _now.ToString());
  st.Run();
}

int64_t FunctionContext::Version(const std::string& key) {
  auto st = _db.Prepare("SELECT version FROM cloud_save WHERE player_id = ?1 AND key = ?2");
  st.Bind(1, _playerId).Bind(2, key);
  return st.Step() ? st.Int(0) : 0;
}

namespace {
// The first ten characters of the timestamp text serve as the day part of the daily_credit key.
std::string Day(engine::DateTime now) { return now.ToString().substr(0, 10); }

int64_t CreditedToday(CloudDatabase& db, const std::string& player, const std::string& balance,
                      const std::string& day) {
  auto st = db.Prepare("SELECT credited_micros FROM daily_credit WHERE player_id = ?1 AND balance = ?2 AND day = ?3");
  st.Bind(1, player).Bind(2, balance).Bind(3, day);
  return st.Step() ? st.Int(0) : 0;
}
}  // namespace

// Takes the smaller of what the call and the day leave, and never less than zero. With caps of 100
// per call and 150 per day, 30 credited in this call and 140 today, the room is min(70, 10) = 10.
double FunctionContext::CreditRoom(const std::string& balance) {
  const BalanceDeclaration* decl = _registry.FindBalance(balance);
  if (!decl) throw std::invalid_argument("Undeclared balance " + balance);
  CreditCaps caps = FunctionRegistry::CapsOf(*decl);
  int64_t call = _creditedMicros[decl->Name()];
  // The day's row already includes this call's earlier credits, because ChangeBalance writes it at
  // once in the same transaction.
  int64_t today = CreditedToday(_db, _playerId, decl->Name(), Day(_now));
  double byCall = caps.PerCall - static_cast<double>(call) / 1e6;
  double byDay = caps.PerDay - static_cast<double>(today) / 1e6;
  return std::max(0.0, std::min(byCall, byDay));
}

double FunctionContext::Balance(const std::string& balance) {
  const BalanceDeclaration* decl = _registry.FindBalance(balance);
  if (!decl) throw std::invalid_argument("Undeclared balance " + balance);
  // A balance whose record is absent, or holds no usable number, reads as 0.
  auto record = Read(decl->Key);
  return static_cast<double>(FunctionRegistry::Micros(record ? &*record : nullptr, *decl)) / 1e6;
}

// Validates the change, counts a credit against both caps, then lets Apply store it. A debit skips
// the caps and gives no room back: crediting 10 and then taking 10 still uses up 10 of the
// allowance.
double FunctionContext::ChangeBalance(const std::string& balance, double delta, const std::string& reference) {
  const BalanceDeclaration* decl = _registry.FindBalance(balance);
  if (!decl) throw std::invalid_argument("Undeclared balance " + balance);
  // The finite check and the bound come before any conversion to micros; 1e12 becomes 1e18 micros,
  // which still fits a signed 64-bit integer.
  if (!std::isfinite(delta) || std::fabs(delta) > 1e12) throw std::invalid_argument("Balance change out of range");
  if (decl->Kind == BalanceKind::Integer && delta != std::trunc(delta))
    throw std::invalid_argument("Whole-number balance changed by a fraction");

  if (delta > 0) {
    // The caps: a credit counts against this call and against the player's UTC day (this call's
    // credits are already in the day's row).
    CreditCaps caps = FunctionRegistry::CapsOf(*decl);
    // Both totals include the new credit before they are compared, so a credit that lands exactly
    // on the cap is allowed. The 1e-9 margin absorbs floating-point noise and is far below one
    // micro.
    int64_t micros = std::llround(delta * 1e6);
    int64_t call = _creditedMicros[decl->Name()] + micros;
    std::string day = Day(_now);
    int64_t today = CreditedToday(_db, _playerId, decl->Name(), day) + micros;
    if (static_cast<double>(call) / 1e6 > caps.PerCall + 1e-9)
      throw CreditRefused("a credit of " + engine::ShortestText(delta) + " to " + decl->Name() +
                          " is over the cap of " + engine::ShortestText(caps.PerCall) + " per call");
    if (static_cast<double>(today) / 1e6 > caps.PerDay + 1e-9)
      throw CreditRefused("a credit of " + engine::ShortestText(delta) + " to " + decl->Name() +
                          " is over the cap of " + engine::ShortestText(caps.PerDay) + " per day");
    // The counters move only after both caps have passed. If Apply throws afterwards, the rollback
    // removes the day's row, and the call's own total goes with this context.
    _creditedMicros[decl->Name()] = call;
    _db.Prepare(
           "INSERT INTO daily_credit (player_id, balance, day, credited_micros) VALUES (?1, ?2, ?3, ?4) "
           "ON CONFLICT (player_id, balance, day) DO UPDATE SET credited_micros = credited_micros + "
           "excluded.credited_micros")
        .Bind(1, _playerId)
        .Bind(2, decl->Name())
        .Bind(3, day)
        .Bind(4, micros)
        .Run();
  }
  return Apply(*decl, delta, reference);
}

// Refuses a negative amount, so it cannot be used to take. It leaves both credit counters alone,
// so a return does not use up room for later credits.
double FunctionContext::ReturnToBalance(const std::string& balance, double amount, const std::string& reference) {
  const BalanceDeclaration* decl = _registry.FindBalance(balance);
  if (!decl) throw std::invalid_argument("Undeclared balance " + balance);
  if (!std::isfinite(amount) || amount < 0 || amount > 1e12) throw std::invalid_argument("Return out of range");
  return Apply(*decl, amount, reference);
}

// The one place where a balance record is rewritten. It returns the value actually stored, which
// for a whole-number balance can differ from the old value plus delta.
double FunctionContext::Apply(const BalanceDeclaration& balanceDecl, double delta, const std::string& reference) {
  const BalanceDeclaration* decl = &balanceDecl;
  const std::string& balance = decl->Key;
  auto record = Read(decl->Key);
  int64_t oldMicros = FunctionRegistry::Micros(record ? &*record : nullptr, *decl);
  int64_t newMicros = oldMicros + std::llround(delta * 1e6);
  engine::Json value;
  if (decl->Kind == BalanceKind::Integer) {
    // Division drops any fraction toward zero. A stored 10.7 plus 2 gives 12700000 micros, so
    // whole is 12 and newMicros becomes 12000000.
    int64_t whole = newMicros / 1000000;
    // The client reads these fields as 32-bit integers.
    if (whole > std::numeric_limits<int32_t>::max() || whole < std::numeric_limits<int32_t>::min())
      throw std::range_error("Balance " + balance + " would leave the 32-bit range");
    newMicros = whole * 1000000;
    value = whole;
  } else {
    value = static_cast<double>(newMicros) / 1e6;
  }

  engine::Json updated;
  // Without a field the record itself is the number. With one, only that member is replaced, so
  // the record's other members are kept.
  if (decl->Field.empty()) {
    updated = value;
  } else {
    // Replacing a record of another shape would destroy its content, so the call fails instead.
    if (record && !record->is_object()) throw std::runtime_error("Record " + decl->Key + " is not an object");
    updated = record ? *record : engine::Json::object();
    updated[decl->Field] = value;
  }
  Save(decl->Key, updated);

  auto st = _db.Prepare(
      "INSERT INTO ledger (player_id, balance, delta_micros, balance_after_micros, function, reference, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  st.Bind(1, _playerId)
      .Bind(2, decl->Name())
      .Bind(3, newMicros - oldMicros)
      .Bind(4, newMicros)
      .Bind(5, _function)
      .Bind(6, reference)
      .Bind(7, _now.ToString());
  st.Run();
  return static_cast<double>(newMicros) / 1e6;
}

}  // namespace cloud
