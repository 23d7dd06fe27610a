#pragma once
// Grants a list of rewards on the server, inside the calling function's transaction: bank counters
// and dollars through the ledger, hero tokens into the heroes record. A box step (a random box
// kind with no list of its own) is rolled here from the remote box tables; the client never
// decides what a claim credits.
//
// Hero tokens naming hero -1 go to a hero the service chooses under the shop's rule for free
// rewards: an owned hero, the first one in the heroes record (hero 0 for a player without one).
// What was granted names that hero, so the client applies the hero the reply names.
#include <optional>
#include <string>
#include <vector>

#include "common/SingleReward.h"
#include "common/SingleRewardContent.h"

struct ServerConfigSnapshot;

namespace cloud {
class FunctionContext;
}

class ServerRewards {
 public:
  // Each entry grants its MaxAmount. Kinds the server keeps no counter for are skipped with a log.
  // Returns what was credited, one entry per grant (Min = Max = the amount, the hero chosen).
  static std::vector<SingleReward> Grant(cloud::FunctionContext& ctx, const std::vector<SingleReward>& rewards,
                                         const std::string& reference);
  // The rewards a path step grants: its own list, or for a box step a roll of the remote box
  // table of its kind (amounts drawn within each line's range, heroes under the box rule). Nothing
  // when the step cannot be resolved (no list, no table or an empty one); `why` says what is missing.
  static std::optional<std::vector<SingleReward>> Resolve(cloud::FunctionContext& ctx,
                                                          const ServerConfigSnapshot& config,
                                                          const SingleRewardContent& step, std::string& why);
  // The ids of the heroes the player owns, in record order.
  static std::vector<int> OwnedHeroes(cloud::FunctionContext& ctx);
  // The ledger name of a reward type's bank counter; empty when the type has none.
  static std::string BankBalanceName(int rewardType);
};
