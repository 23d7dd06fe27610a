#pragma once
// What the service pays for one match, decided once. A match pays dollars by two calls: the match
// credit ("increaseUSDBalance" with its "matchId": pickups, piggy share and the kills' dollars, all
// times the multiplier the service bound to the match) and, in the modes whose result panel sends it, "rewardPlayer"
// (the kills listed in the stored last-session record). Both hold the same kills, so the service keeps per player and
// match what each call paid; whichever comes second pays only what the first has not. Each kill is thus paid once in
// either order, and a replay pays nothing.
//
// A match pays only when the service saw it start ("matchStarted", sent with the last-session
// record's start save) and end at least its mode's least length later (the paying call ends a
// running match), and never more than a match of its mode can earn in the time the service saw
// under the server's remote configuration times the Grom wheel multiplier the service bound to it
// (1 when none).
//
// Trophies and battle tokens, the counters that gate claims, rise only through GrantCounter: for a
// counted match, within what its mode grants in its length (ServerMatchRules), each kept per match.
#include <optional>
#include <string>

#include "common/Enums.h"
#include "platform/cloud/FunctionContext.h"

struct ServerConfigSnapshot;

class ServerMatchPayments {
 public:
  // The match as the service saw it start; nothing when it did not.
  struct StartedMatch {
    int StatsMode = 0;
    Enums::GameMode Mode = Enums::GameMode::Hunt;
    double Seconds = 0;  // from its start to its end, in the service's time
  };
  static std::optional<StartedMatch> Started(cloud::FunctionContext& ctx, const std::string& matchId);
  // The match ready to pay: seen start, ended now if it still ran, and counted. Nothing otherwise,
  // with the refusal's status (404 never started, 425 too short or not timed by the service) and
  // reason.
  static std::optional<StartedMatch> Payable(cloud::FunctionContext& ctx, const std::string& matchId, int& status,
                                             std::string& why);
  // The match's dollar cap for the time it lasted: MaxMatchCredit reached at its mode's
  // CreditFullSeconds.
  static double MatchCreditCap(cloud::FunctionContext& ctx, const ServerConfigSnapshot& config,
                               const StartedMatch& match, int multiplier);
  // Grants `amount` of a counter (reward type 4 battle tokens, 5 trophies) for the match when it
  // fits within what its mode grants in its length less what it was granted already (else nothing);
  // ledgered with `reference`. Returns what was granted.
  static int GrantCounter(cloud::FunctionContext& ctx, const std::string& matchId, const StartedMatch& match,
                          int rewardType, int amount, const std::string& reference);

  // The most a match of `mode` can pay: its bosses (every map's schedule, the first-boss and
  // tutorial prices, the treasure patroller), its cash pickups and its piggy share (the mode's
  // earning rule for at most "cloud.caps.matchPiggySteps" steps, 60 by default, times the piggy
  // bank's multiplier), times the multiplier the service bound to the match.
  static double MaxMatchCredit(const ServerConfigSnapshot& config, Enums::GameMode mode, int multiplier = 1,
                               double piggyMultiplier = 1);
  // The same with the piggy multiplier of the bank the service holds for the player.
  static double MaxMatchCredit(cloud::FunctionContext& ctx, const ServerConfigSnapshot& config, Enums::GameMode mode,
                               int multiplier);
  static double PiggyMultiplier(cloud::FunctionContext& ctx);
  // The most one kill may pay: the dearest remote price of a boss or patroller times the match's
  // multiplier.
  static double MaxKillReward(const ServerConfigSnapshot& config, int multiplier);

  // Dollars already paid for the match, by any call.
  static double Paid(cloud::FunctionContext& ctx, const std::string& matchId);
  // Pays `owed` for the match from `source` (the calling function): credits what the match has not
  // been paid yet, within the match's cap, ledgered, and records it. Returns what was credited.
  static double Pay(cloud::FunctionContext& ctx, const std::string& matchId, const std::string& source, double owed,
                    double matchCap);
  // Rows of the payments record for a match (source, dollars), for the claim command.
  static std::string Describe(cloud::FunctionContext& ctx, const std::string& matchId);

  static void EnsureTables(cloud::FunctionContext& ctx);
};
