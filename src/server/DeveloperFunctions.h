#pragma once
// The developer tools' two server functions. Both act only for a session of the testing
// environment: any other session is answered 403 and the refusal is logged with its player id.
//
// "developerGrant" {requestId, type, amount[, heroId]}: a developer action in testing is its own
// fact. Keyed (applied once per requestId), capped per call and per player and UTC day by kind
// (settings "cloud.developerGrant.<kind>.perCall" / ".perDay", on top of the balances' own caps),
// and every balance change writes its ledger row. A bank counter may go up or down (never below
// 0), dollars only up, hero tokens only up. Reply {status, type, amount, value[, heroId]}.
//
// "resetPlayerData" {requestId[, part]}: part "all" (the default) replaces, in one transaction,
// the welcome offer, basic (a fresh default name only), progress, heroes (emptied), bestiary,
// quests, bank (every counter 0 and TokenBoost 200, through the ledger), shop and authentication
// records, server-owned members included; statistics, piggy bank, passes, dollars and the others
// keep their values. Parts "corvaniId" (the verified pay id and id), "kycVerified" and
// "firstTradeVerified" (the impact flags) clear only that. Reply {status, message, playerName}.
//
// "developerPiggy" {requestId, action[, kind, amount]}: the piggy bank is the service's, so the
// piggy debug options change it here. "inventory" adds `amount` (whole, may be negative, no floor)
// of item `kind`; "saving" adds `amount` to the saving (never below 0); "reset" starts a new bank
// and keeps the items. Keyed; additions capped as "piggyItem" and "piggySaving" grants are. An
// unreadable stored bank is refused (500), never replaced. Reply {status, action, bank}.
#include <string>

namespace cloud {
class FunctionContext;
class FunctionRegistry;
}  // namespace cloud

class DeveloperFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  static constexpr const char* GrantFunction = "developerGrant";
  static constexpr const char* ResetFunction = "resetPlayerData";
  static constexpr const char* PiggyFunction = "developerPiggy";
  static constexpr const char* TestingEnvironment = "testing";
  // The per-call and per-day caps of a grant kind ("usd", "hero", "piggyItem", "piggySaving", or a
  // bank field such as "PlayerGold").
  static double PerCallCap(const std::string& kind);
  static double PerDayCap(const std::string& kind);
};
