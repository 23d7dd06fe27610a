/*
 * Pays a player for the kills of the last stored match and files the statistics line that closes a
 * match. A payment passes its gates in order: the stored record must carry the requested session
 * id, ServerMatchPayments must accept the match, and the claimed rewards are then limited per
 * kill, by number of kills and by a cap for the match. The statistics call parses its whole line
 * before it touches the database, and lets the insert itself detect a second line. Nothing is held
 * in memory between calls; state lives in the stored records and tables.
 */
#include "server/MatchRewardFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Enums.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerLastSessionData.h"
#include "records/RecordJson.h"
#include "server/ServerFacts.h"
#include "server/ServerMatchPayments.h"
#include "server/ServerRemoteConfig.h"
#include "server/WheelFunctions.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

// Keeps empty parts, so "a,,b" gives three and an empty text gives one. ParseStatsLine needs this:
// a missing value must show up as an empty part that fails its own check, not shift the later
// values by one place.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Accepts digits only, so signs, spaces and decimals fail. The limit of 18 digits stays below the
// int64_t maximum of about 9.2e18, which means std::stoll cannot throw here.
bool WholeCount(const std::string& text, int64_t& out) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::stoll(text);
  return true;
}

// The character filter runs before std::stod because that function would also take leading blanks,
// "inf", "nan" and hexadecimal. "1.5E3" passes and gives 1500.
bool Distance(const std::string& text, double& out) {
  if (text.empty() || text.size() > 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-')) return false;
  size_t used = 0;
  // Text such as "e5" or "1e999" passes the filter but makes std::stod throw, for no number and
  // for a value out of range.
  try {
    out = std::stod(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  // std::stod stops at the first character it cannot use: "1.5.2" gives 1.5 with three characters
  // used, and the length comparison turns it down.
  return used == text.size() && std::isfinite(out) && out >= 0;
}

// The most kills one match can list: the longest schedule, its first-boss slot and the patroller.
int MaxKills(const ServerConfigSnapshot& config) {
  // With no maps configured the result is 2; with a longest schedule of 10 it is 12.
  int longest = 0;
  for (const SingleMatchBossRemoteData& map : config.MiniBosses.MiniBossData)
    longest = std::max(longest, map.GetScheduledBossCount());
  return longest + 2;
}

FunctionReply RewardPlayer(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string sessionId = in.Text("sessionId", 1, 128);
  if (!in) return in.Refusal();
  PlayerLastSessionData last;
  if (auto stored = ctx.Read(CloudDataConstants::CS_PlayerLastSessionData)) {
    auto parsed = RecordJson::FromJson<PlayerLastSessionData>(*stored, CloudDataConstants::CS_PlayerLastSessionData);
    if (!parsed) return FunctionReply::StatusMessage(423, "the stored last-session record cannot be read");
    last = std::move(*parsed);
  }
  // A player without a stored record, or with one that names no session, compares as the empty
  // string here and is refused like one whose record is of another match.
  if (last.SessionId.value_or("") != sessionId) {
    engine::Debug::LogWarning("rewardPlayer refused for player {0}: the stored last session is not {1}", ctx.PlayerId(),
                              sessionId);
    return FunctionReply::StatusMessage(409, "the stored last session is another match");
  }
  int status = 0;
  std::string why;
  auto match = ServerMatchPayments::Payable(ctx, sessionId, status, why);
  if (!match) {
    engine::Debug::LogWarning("rewardPlayer refused for player {0}: match {1}: {2}", ctx.PlayerId(), sessionId, why);
    FunctionReply r = FunctionReply::StatusMessage(status, why);
    // With 425 the call may just have ended the running match, and that write has to outlast the
    // refusal. For the other statuses the flag is set to false.
    r.KeepWrites = status == 425;
    return r;
  }
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  const int multiplier = WheelFunctions::MatchMultiplier(ctx, sessionId);
  double perKill = ServerMatchPayments::MaxKillReward(config, multiplier);
  // The conditional makes a temporary list whose life the reference extends to the end of the
  // function. A record without a list counts as one with no kills and owes 0.
  const auto& kills = last.KilledBossData ? *last.KilledBossData : std::vector<PlayerLastSessionKilledBoss>{};
  // Entries past the limit are dropped from the end and the rest is still paid: of 15 kills under
  // a limit of 12, the first 12 count.
  int counted = std::min(static_cast<int>(kills.size()), MaxKills(config));
  if (counted < static_cast<int>(kills.size()))
    engine::Debug::LogWarning("rewardPlayer for player {0}: {1} kills listed, {2} paid at most", ctx.PlayerId(),
                              kills.size(), counted);
  double owed = 0;
  for (int i = 0; i < counted; ++i) {
    double reward = kills[static_cast<size_t>(i)].Reward;
    // One NaN would spoil the whole sum, so such entries add nothing, though they stay in the
    // reported kill count. With a limit of 2 per kill, rewards of 0.5, 5 and -1 add up to 2.5.
    if (std::isfinite(reward) && reward > 0) owed += std::min(reward, perKill);
  }
  double cap = ServerMatchPayments::MatchCreditCap(ctx, config, *match, multiplier);
  // Pay receives both the sum and the cap. The reply quotes its return value, not `owed`, because
  // the two can differ.
  double credited = ServerMatchPayments::Pay(ctx, sessionId, "rewardPlayer", owed, cap);
  engine::Json reply = {
      {"status", 200},
      {"message", "Rewarded " + engine::ShortestText(credited) + " USD for " + std::to_string(counted) + " kills"},
      {"credited", credited},
      {"kills", counted}};
  return FunctionReply::Ok(reply);
}

FunctionReply SessionStats(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  std::string line = in.Text("sessionData", 1, 512);
  if (!in) return in.Refusal();
  std::string error;
  auto stats = MatchRewardFunctions::ParseStatsLine(line, error);
  if (!stats) {
    engine::Debug::LogWarning("sessionStats refused for player {0}: {1}", ctx.PlayerId(), error);
    return FunctionReply::StatusMessage(400, "argument 'sessionData' " + error);
  }
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS session_stats (player_id TEXT NOT NULL, match_id TEXT NOT NULL, line TEXT NOT NULL,"
      " received_at TEXT NOT NULL, PRIMARY KEY (player_id, match_id)) WITHOUT ROWID");
  // A second line for the same player and match is ignored, so the first one stands. The line is
  // stored as received, since ReportedKills later reads the kill count out of its text.
  ctx.Db()
      .Prepare("INSERT OR IGNORE INTO session_stats (player_id, match_id, line, received_at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, stats->MatchId)
      .Bind(3, line)
      .Bind(4, ctx.Now().ToString())
      .Run();
  // Has to directly follow the insert, because another write would replace the change count. Zero
  // means the row was there already, and EndMatch below is then not reached.
  if (ctx.Db().Changes() == 0) return FunctionReply::StatusMessage(409, "statistics of this match were sent already");
  ServerFacts::EndMatch(ctx, stats->MatchId, false);
  return FunctionReply::StatusMessage(200, "Session stats stored");
}

}  // namespace

// The values are the match id, mode, distance and six counters: "m1,0,12.5,3,2,1,40,0,1" gives 3
// attacks, 2 kills and 1 level-up. `error` is worded to follow "argument 'sessionData'", which
// SessionStats puts in front of it.
std::optional<SessionStatsLine> MatchRewardFunctions::ParseStatsLine(const std::string& line, std::string& error) {
  std::vector<std::string> parts = Split(line, ',');
  if (parts.size() != 9) {
    error = "must hold nine values separated by ','";
    return std::nullopt;
  }
  SessionStatsLine out;
  out.MatchId = parts[0];
  if (out.MatchId.empty() || out.MatchId.size() > 128 || out.MatchId.find_first_of(" \t\r\n") != std::string::npos) {
    error = "has no valid match id";
    return std::nullopt;
  }
  int64_t mode = 0;
  // GameMode::None is the exclusive upper bound. Checking it on the 64-bit value first makes the
  // later cast to int lossless.
  if (!WholeCount(parts[1], mode) || mode >= static_cast<int64_t>(Enums::GameMode::None)) {
    error = "has no known game mode";
    return std::nullopt;
  }
  out.GameMode = static_cast<int>(mode);
  if (!Distance(parts[2], out.Distance)) {
    error = "has no valid distance";
    return std::nullopt;
  }
  // The order of these pointers is the order of values in the line, so a new counter needs its
  // place here and a new total above. The error counts from 1: parts[3] is reported as value 4.
  int64_t* counters[] = {&out.Attacks, &out.Kills, &out.Bosses, &out.Experience, &out.Skills, &out.LevelUps};
  for (size_t i = 0; i < 6; ++i)
    if (!WholeCount(parts[3 + i], *counters[i])) {
      error = "value " + std::to_string(4 + i) + " is not a whole count";
      return std::nullopt;
    }
  return out;
}

void MatchRewardFunctions::Register(cloud::FunctionRegistry& registry) {
  // Keyed by the match it pays for: a repeat gets the first answer.
  registry.Register("rewardPlayer", RewardPlayer, cloud::FunctionOptions{"sessionId", true});
  // Names no key; what stops a repeat is the primary key of session_stats.
  registry.Register("sessionStats", SessionStats);
}
