#pragma once
// Season start and the claims the client's status table covers: "startNewSeason",
// "claimTrophyRoad", "claimSeasonPass" ("claimRallyCashTask" and "claimMicroTask" are ServerFacts'). Thresholds,
// rewards and prices come from the server's remote configuration, the progress from the server's copy of the records;
// the amounts a client sends are never trusted. Refusals answer their code in the reply's status too (the client reads
// it there): claimTrophyRoad and claimSeasonPass 404 unknown step, 403 not reached (trophies, battle tokens), 409
// already claimed, 204 a reward that cannot be resolved (the step stays claimable), claimSeasonPass 423 for a season
// not in force (none in force: nothing pays). "startNewSeason" takes only the season in force (423 otherwise, 404
// without a free track) and resets the battle tokens to its free track's first threshold once per season, whatever the
// records say. A grant answers what it credited: "rewards" for the paths (box rolls and the hero chosen for hero -1
// among them). A claim is keyed by what it claims.
#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"

namespace cloud {
class FunctionRegistry;
}

class ClaimFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  static cloud::FunctionReply StartNewSeason(cloud::FunctionContext& ctx, const engine::Json& args);
};
