#pragma once
// What the service saw itself, for claims that pay dollars: the matches whose start and end it was
// told of ("matchStarted" {matchId, mode, gameMode?}, "matchEnded" {matchId, won}, each keyed by
// its match id; "sessionStats" also ends a started match) and its own counters. A record the client saves whole (the
// stats record) is never read here. Modes are the stats modes (0 hunt, 1 co-op, 2 survive, 3 bounty hunt).
#include <string>

#include "platform/cloud/FunctionContext.h"
#include "remote/CashRallyData.h"
#include "remote/CashRallyTaskMode.h"

namespace cloud {
class FunctionRegistry;
}

class ServerFacts {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // A cash-rally task's progress from the service's own facts: matches seen from start to end
  // (won ones for Win) in the task's mode, or in every mode for All; trophies from the server's
  // counter. Hero unlocks are not yet seen by the service and count 0.
  // The match-facts tables, created when missing.
  static void EnsureTables(cloud::FunctionContext& ctx);
  // Marks a started match ended (a win may follow a plain end, from the statistics line); false when
  // it was not started or nothing changed.
  static bool EndMatch(cloud::FunctionContext& ctx, const std::string& matchId, bool won);
  // Matches the service saw start for the player.
  static int PlayedMatches(cloud::FunctionContext& ctx);
  static int Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type);
};
