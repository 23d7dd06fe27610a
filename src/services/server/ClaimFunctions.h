#pragma once
// Season start and the claims the client's status table covers: "startNewSeason",
// "claimTrophyRoad" and "claimRallyCashTask". Thresholds, rewards and prices come from the server's
// remote configuration, the progress from the server's copy of the records; the amounts a client
// sends are never trusted. Refusals answer their code in the reply's status too (the client reads it
// there): claimTrophyRoad 404 unknown step, 403 not enough trophies, 409 already claimed;
// claimRallyCashTask 422 for an unknown, claimed or unfinished task.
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
