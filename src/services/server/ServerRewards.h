#pragma once
// Grants a list of rewards on the server, inside the calling function's transaction: bank counters
// and dollars through the ledger, hero tokens into the heroes record.
#include <string>
#include <vector>

#include "common/SingleReward.h"

namespace cloud {
class FunctionContext;
}

class ServerRewards {
 public:
  // Each entry grants its MaxAmount. Kinds the server keeps no counter for are skipped with a log.
  static void Grant(cloud::FunctionContext& ctx, const std::vector<SingleReward>& rewards,
                    const std::string& reference);
  // The ledger name of a reward type's bank counter; empty when the type has none.
  static std::string BankBalanceName(int rewardType);
};
