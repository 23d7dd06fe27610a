#pragma once
// What the service saw itself, for claims that pay dollars: the matches whose start and end it was
// told of ("matchStarted" {matchId, mode}, "matchEnded" {matchId, won}, each keyed by its match
// id) and its own counters. A record the client saves whole (the stats record) is never read here.
// Modes are the stats modes (0 hunt, 1 co-op, 2 survive, 3 bounty hunt).
#include "platform/cloud/FunctionContext.h"
#include "services/remote/CashRallyData.h"
#include "services/remote/CashRallyTaskMode.h"

namespace cloud {
class FunctionRegistry;
}

class ServerFacts {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // A cash-rally task's progress from the service's own facts: matches seen from start to end
  // (won ones for Win) in the task's mode, or in every mode for All; trophies from the server's
  // counter. Hero unlocks are not yet seen by the service and count 0.
  static int Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type);
};
