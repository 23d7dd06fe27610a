#pragma once
// A server-side function's view of one call: the session's player (never an id from the
// arguments), the environment, the server time and the call's transaction. Every write through it
// commits or rolls back with the call.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/Json.h"

namespace cloud {

class CloudDatabase;
class FunctionRegistry;
struct BalanceDeclaration;

// A credit past a balance's cap, per call or per player and UTC day; the registry rolls the call
// back and answers 429.
class CreditRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
  // Every write of a record moves its version on by one (the first write makes it 1).
  void Save(const std::string& key, const engine::Json& value);
  // The stored text as it is (nothing when absent), and a save of a value's text (`text` must be
  // the dump of a JSON value).
  std::optional<std::string> ReadText(const std::string& key);
  void SaveText(const std::string& key, const std::string& text);
  // The stored version of a record; 0 when none is stored.
  int64_t Version(const std::string& key);

  // Balances are declared on the registry ("Player_USD_Balance", "Player_Bank_Data.PlayerGold").
  // A balance that changes without a ledger row fails the call; ChangeBalance writes both.
  double Balance(const std::string& balance);
  // Adds delta (negative to take) and writes the ledger row with `reference`; returns the new value.
  // A credit past the balance's caps throws CreditRefused.
  double ChangeBalance(const std::string& balance, double delta, const std::string& reference = "");
  // Gives back `amount` this service took from the balance earlier (a transfer the partner refused):
  // ledgered like any change, but no credit, so no cap holds it back.
  double ReturnToBalance(const std::string& balance, double amount, const std::string& reference);
  // How much more this call may still credit to the balance within its caps.
  double CreditRoom(const std::string& balance);

  static bool IsValidKey(const std::string& key);

 private:
  double Apply(const BalanceDeclaration& balance, double delta, const std::string& reference);
  CloudDatabase& _db;
  const FunctionRegistry& _registry;
  std::string _playerId;
  std::string _environment;
  std::string _function;
  engine::DateTime _now;
  std::map<std::string, int64_t> _creditedMicros;  // this call's credits per balance
};

}  // namespace cloud
