#pragma once
// The end-of-match calls:
//   "rewardPlayer" {sessionId}: pays the kills of the stored last-session record, once per session
//     id (its key), only when the record's SessionId is that id and the service saw the match
//     start. Each kill pays at most the dearest remote boss price times the largest multiplier, a
//     record lists no more kills than a schedule holds, and what the match credit already paid is
//     not paid again (ServerMatchPayments). Answers {status, message, credited, kills}; 409 when
//     the stored record is of another match, 404 when the match was never started, 425 when it
//     ended sooner than its mode's least length (this call ends a running match).
//   "sessionStats" {sessionData}: the nine-value statistics line, read strictly and stored once per
//     match id (409 for a second line of the same match); it also ends the started match.
#include <optional>
#include <string>

#include "platform/cloud/FunctionContext.h"
#include "platform/cloud/FunctionReply.h"

namespace cloud {
class FunctionRegistry;
}

struct SessionStatsLine {
  std::string MatchId;
  int GameMode = 0;
  double Distance = 0;
  int64_t Attacks = 0, Kills = 0, Bosses = 0, Experience = 0, Skills = 0, LevelUps = 0;
};

class MatchRewardFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  // The line read strictly: nine values, a match id without spaces, a known game mode, a finite
  // distance of at least 0 and whole counters of at least 0. Nothing when it is malformed; `error`
  // says why.
  static std::optional<SessionStatsLine> ParseStatsLine(const std::string& line, std::string& error);
};
