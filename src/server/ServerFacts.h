#pragma once
// What the service saw itself, for claims and grants: the matches whose start and end it was told
// of ("matchStarted" {matchId, mode, gameMode?}, "matchEnded" {matchId, won}, each keyed by its
// match id; "sessionStats", the match credit, "rewardPlayer" and the end-of-match grant end a
// running match too) and its own counters. A record the client saves whole (the stats record) is
// never read here. Modes are the stats modes (0 hunt, 1 co-op, 2 survive, 3 bounty hunt).
//
// Times are the service's own: a match counts (is credited, played, won, feeds cash-rally and
// micro-task progress) only when its end comes at least its mode's least length after its start
// (ServerMatchRules). A player runs one match at a time: a new start ends the running one then. At
// most ServerMatchRules::MaxMatchesPerDay starts in 24 hours. Matches stored before the service
// kept times still count as they did, but pay nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"
#include "remote/CashRallyData.h"
#include "remote/CashRallyTaskMode.h"

namespace cloud {
class FunctionRegistry;
}

class ServerFacts {
 public:
  struct Match {
    std::string MatchId;
    int StatsMode = 0;
    Enums::GameMode Mode = Enums::GameMode::Hunt;
    int64_t StartedMs = 0;
    std::optional<int64_t> EndedMs;
    bool Counted = false;
    bool Won = false;
    // Started before the service kept match times: never paid from now on.
    bool Legacy = false;
    // Seconds from start to end (or to `nowMs` while running).
    double Seconds(int64_t nowMs) const { return static_cast<double>(EndedMs.value_or(nowMs) - StartedMs) / 1000.0; }
  };

  static void Register(cloud::FunctionRegistry& registry);
  // The embedded service times matches by the engine's game time (scaled, as the match's own clock
  // runs) on top of its UTC time; cloud-server by its own clock alone.
  static void UseEngineGameTime(bool on);
  // Now on the clock matches are timed by, in Unix milliseconds.
  static int64_t NowMs(cloud::FunctionContext& ctx);
  // The match-facts tables, created when missing.
  static void EnsureTables(cloud::FunctionContext& ctx);
  // The player's match as stored; nothing when the service never saw it start.
  static std::optional<Match> Find(cloud::FunctionContext& ctx, const std::string& matchId);
  // The match, ended now when it was still running (counted when it lasted its mode's least
  // length); nothing when it was never started.
  static std::optional<Match> Settle(cloud::FunctionContext& ctx, const std::string& matchId);
  // Marks a started match ended (a win may follow a plain end of a counted match); false when it
  // was not started or nothing changed.
  static bool EndMatch(cloud::FunctionContext& ctx, const std::string& matchId, bool won);
  // Matches the service saw last their mode's least length (and those stored before it kept times).
  static int PlayedMatches(cloud::FunctionContext& ctx);
  // A cash-rally task's progress from the service's own facts: counted matches (won ones for Win,
  // from "matchEnded") in the task's mode, or in every mode for All, that ended after `sinceMs` (the
  // previous claim); trophies from the server's counter; heroes its own grants unlocked after then.
  static int Progress(cloud::FunctionContext& ctx, CashRally::CashRallyTaskMode mode, CashRallyTaskTypes type,
                      int64_t sinceMs = 0);
  // A hero a grant of the service added to the player's heroes: counted once, from now.
  static void RecordHeroUnlock(cloud::FunctionContext& ctx, int heroId);
  // Micro task i's fact on the service: 0 a counted match it saw end, 1 a linked Google account, 2
  // the exchange's sign-up, 3 a verified pay id, 4 the exchange's first trade.
  static bool MicroTaskDone(cloud::FunctionContext& ctx, int index);
  // The exchange's referral facts for the player, kept (never lowered) and shown in the impact record.
  static void RecordReferral(cloud::FunctionContext& ctx, bool signedUp, bool traded);
  // The sub id the exchange's sign-up link carries for the player.
  static std::string ReferralSubId(cloud::FunctionContext& ctx);
  // Outside any transaction: the exchange's facts for the sub id ({} when it gave none, which
  // changes nothing), and their record inside the next.
  static engine::Json FetchReferral(const std::string& subId);
  static void ApplyReferral(cloud::FunctionContext& ctx, const engine::Json& fetched);
  // A step after the commit that fetches the referral facts, records them, then answers `then`.
  static std::shared_ptr<const cloud::AfterCommitStep> ReferralStep(
      cloud::FunctionContext& ctx, std::function<cloud::FunctionReply(cloud::FunctionContext&)> then);
};
