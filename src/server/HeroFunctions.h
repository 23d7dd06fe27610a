#pragma once
// "upgradeHero" {heroId, requestId}: one hero's next level, paid in its tokens and gold. The service
// reads the hero's level and tokens from its own heroes record, the price from the level-up table of
// its remote configuration and the gold from the bank, and moves all three in one transaction (the
// gold with its ledger row). Keyed by "requestId": a repeat gets the first answer and pays nothing.
// Refusals change nothing: 404 a hero the player does not own, 409 at the table's last level, 402
// too few tokens or too little gold (the message says which). The reply is the hero's new state and
// the gold left: {status, message, heroId, level, tokens, gold}.
#include <optional>
#include <string>

namespace cloud {
class FunctionContext;
class FunctionRegistry;
}  // namespace cloud

struct HeroesProgressData;
struct LevelUpRequirementData;

class HeroFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // The level of `heroId` in the service's heroes record; nothing for a hero the player does not own
  // or a record that cannot be read.
  static std::optional<int> StoredLevel(cloud::FunctionContext& ctx, int heroId);

  // The pure decision: what an upgrade of `heroId` costs and leaves, or why it is refused.
  struct Upgrade {
    int Status = 200;  // 200, 402, 404 or 409
    std::string Message;
    int Level = 0;   // after
    int Tokens = 0;  // after
    int GoldCost = 0;
    int TokenCost = 0;
  };
  static Upgrade Decide(const HeroesProgressData& heroes, const LevelUpRequirementData& table, int heroId, double gold);
};
