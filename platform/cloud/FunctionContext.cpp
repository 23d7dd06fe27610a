#include "platform/cloud/FunctionContext.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionRegistry.h"

namespace cloud {

FunctionContext::FunctionContext(CloudDatabase& db, const FunctionRegistry& registry, std::string playerId,
                                 std::string environment, std::string function, engine::DateTime now)
    : _db(db),
      _registry(registry),
      _playerId(std::move(playerId)),
      _environment(std::move(environment)),
      _function(std::move(function)),
      _now(now) {}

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
  if (!value) throw std::runtime_error("Stored record '" + key + "' is not valid JSON");
  return value;
}

std::map<std::string, engine::Json> FunctionContext::Read(const std::vector<std::string>& keys) {
  std::map<std::string, engine::Json> out;
  for (auto& k : keys)
    if (auto v = Read(k)) out.emplace(k, std::move(*v));
  return out;
}

void FunctionContext::Save(const std::string& key, const engine::Json& value) {
  if (!IsValidKey(key)) throw std::invalid_argument("Invalid cloud-save key");
  auto st = _db.Prepare(
      "INSERT INTO cloud_save (player_id, key, value, updated_at) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at");
  st.Bind(1, _playerId).Bind(2, key).Bind(3, value.dump()).Bind(4, _now.ToString());
  st.Run();
}

double FunctionContext::Balance(const std::string& balance) {
  const BalanceDeclaration* decl = _registry.FindBalance(balance);
  if (!decl) throw std::invalid_argument("Undeclared balance " + balance);
  auto record = Read(decl->Key);
  return static_cast<double>(FunctionRegistry::Micros(record ? &*record : nullptr, *decl)) / 1e6;
}

double FunctionContext::ChangeBalance(const std::string& balance, double delta, const std::string& reference) {
  const BalanceDeclaration* decl = _registry.FindBalance(balance);
  if (!decl) throw std::invalid_argument("Undeclared balance " + balance);
  if (!std::isfinite(delta) || std::fabs(delta) > 1e12) throw std::invalid_argument("Balance change out of range");
  if (decl->Kind == BalanceKind::Integer && delta != std::trunc(delta))
    throw std::invalid_argument("Whole-number balance changed by a fraction");

  auto record = Read(decl->Key);
  int64_t oldMicros = FunctionRegistry::Micros(record ? &*record : nullptr, *decl);
  int64_t newMicros = oldMicros + std::llround(delta * 1e6);
  engine::Json value;
  if (decl->Kind == BalanceKind::Integer) {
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
  if (decl->Field.empty()) {
    updated = value;
  } else {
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
