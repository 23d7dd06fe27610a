#pragma once
// A server-side function's view of one call: the session's player (never an id from the
// arguments), the environment, the server time and the call's transaction. Every write through it
// commits or rolls back with the call.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/Json.h"

namespace cloud {

class CloudDatabase;
class FunctionRegistry;

class FunctionContext {
 public:
  FunctionContext(CloudDatabase& db, const FunctionRegistry& registry, std::string playerId, std::string environment,
                  std::string function, engine::DateTime now);

  const std::string& PlayerId() const { return _playerId; }
  const std::string& Environment() const { return _environment; }
  const std::string& Function() const { return _function; }
  engine::DateTime Now() const { return _now; }
  // The open transaction, for functions that keep tables of their own.
  CloudDatabase& Db() { return _db; }

  // The player's cloud-save records.
  std::optional<engine::Json> Read(const std::string& key);
  std::map<std::string, engine::Json> Read(const std::vector<std::string>& keys);
  void Save(const std::string& key, const engine::Json& value);

  // Balances are declared on the registry ("Player_USD_Balance", "Player_Bank_Data.PlayerGold").
  // A balance that changes without a ledger row fails the call; ChangeBalance writes both.
  double Balance(const std::string& balance);
  // Adds delta (negative to take) and writes the ledger row with `reference`; returns the new value.
  double ChangeBalance(const std::string& balance, double delta, const std::string& reference = "");

  static bool IsValidKey(const std::string& key);

 private:
  CloudDatabase& _db;
  const FunctionRegistry& _registry;
  std::string _playerId;
  std::string _environment;
  std::string _function;
  engine::DateTime _now;
};

}  // namespace cloud
