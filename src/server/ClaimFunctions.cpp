/*
 * Pays trophy-road and season-pass steps and starts a player's season. Both claims follow one
 * path: read the arguments, find the step in the server's configuration, compare its threshold
 * with the player's balance, read the progress record, resolve the reward, then mark the step,
 * save the record and grant. A season start writes a row to its own table first, and that row
 * decides whether the battle tokens are reset. The claims and the season start share the
 * season-pass record, so flags laid out at the start are the ones later claims test and set.
 */
#include "server/ClaimFunctions.h"

#include <algorithm>

#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "records/CloudDataConstants.h"
#include "records/RecordJson.h"
#include "records/SeasonPassProgressData.h"
#include "records/TrophyRoadProgressData.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "server/ServerSeasons.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

// A grant's reply: "Claimed" and what was credited.
FunctionReply Granted(const std::vector<SingleReward>& credited) {
  FunctionReply reply = FunctionReply::StatusMessage(200, "Claimed");
  reply.Reply["rewards"] = engine::json::WriteValue(credited);
  return reply;
}

// An absent record succeeds and leaves `out` as the caller built it, so a player with nothing
// stored starts from the default record. Only stored text that does not parse returns false;
// callers must then refuse, because saving `out` would overwrite the stored progress with an empty
// one.
template <class T>
bool ReadRecord(cloud::FunctionContext& ctx, const char* key, T& out) {
  auto stored = ctx.Read(key);
  if (!stored) return true;
  auto parsed = RecordJson::FromJson<T>(*stored, key);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

cloud::FunctionReply ClaimTrophyRoad(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  // The lower bound of 0 matters because the step later becomes an unsigned index into the
  // progress list. The value counts only once `in` has been tested.
  auto step = static_cast<int>(in.IntText("level", 0, 100000));
  if (!in) return in.Refusal();
  const RewardPath& path = ServerRemoteConfig::For(ctx.Environment()).TrophyPath;
  std::optional<int> required = path.GetRoadValue(step);
  if (!required) return FunctionReply::StatusMessage(404, "unknown trophy-road step");
  double trophies = ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy)));
  if (trophies < *required) return FunctionReply::StatusMessage(403, "not enough trophies for this step");
  TrophyRoadProgressData road;
  if (!ReadRecord(ctx, CloudDataConstants::CS_TrophyRoadData, road))
    return FunctionReply::StatusMessage(423, "the stored trophy-road record cannot be read");
  if (!road.Progress) road.Progress = std::vector<bool>{};
  auto index = static_cast<size_t>(step);
  // The list may be shorter than the road: a step past its end has not been claimed.
  if (index < road.Progress->size() && (*road.Progress)[index])
    return FunctionReply::StatusMessage(409, "step already claimed");
  // A step whose reward cannot be resolved is refused and stays claimable: never "Claimed" with
  // nothing paid.
  const SingleRewardContent* content = path.GetPathReward(step);
  // This text stands when the step has no content, since Resolve is then not called to set its own
  // reason.
  std::string why = "the step has no reward entry";
  auto rewards =
      content ? ServerRewards::Resolve(ctx, ServerRemoteConfig::For(ctx.Environment()), *content, why) : std::nullopt;
  if (!rewards) {
    engine::Debug::LogError("claimTrophyRoad refused step {0} for player {1}: {2}", step, ctx.PlayerId(), why);
    return FunctionReply::StatusMessage(204, "the step's reward cannot be resolved: " + why);
  }
  // The list grows just far enough for this step. Claiming step 5 with 3 flags stored makes it 6
  // long, with steps 3 and 4 still false and claimable.
  if (road.Progress->size() <= index) road.Progress->resize(index + 1, false);
  (*road.Progress)[index] = true;
  ctx.Save(CloudDataConstants::CS_TrophyRoadData, RecordJson::ToJson(road));
  return Granted(ServerRewards::Grant(ctx, *rewards, "claimTrophyRoad:" + std::to_string(step)));
}

// Season-pass step i of either track: unlocked by the free track's threshold i against the
// server's battle tokens; rewards from the server's path of the track.
cloud::FunctionReply ClaimSeasonPass(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto step = static_cast<int>(in.IntText("level", 0, 100000));
  auto track = static_cast<int>(in.IntText("trackIndex", 0, 1));
  auto seasonId = static_cast<int>(in.IntText("seasonId", 0, 1000000));
  if (!in) return in.Refusal();
  // Gives a refusal the same `trackIndex` and `rewards` fields as a grant, the rewards being an
  // empty list. Malformed arguments are answered before this, without those fields.
  auto refuse = [&](int status, const std::string& message) {
    FunctionReply r = FunctionReply::StatusMessage(status, message);
    r.Reply["trackIndex"] = track;
    r.Reply["rewards"] = engine::Json::array();
    return r;
  };
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  // Only the season in force by the server's calendar pays (the battle tokens are that season's);
  // with none in force nothing pays.
  if (std::optional<int> current = ServerSeasons::InForce(config.SeasonDates, ctx.Now());
      !current || *current != seasonId)
    return refuse(423, "the season is not in force");
  // Both paths are needed: thresholds come from the free one and rewards from the chosen one. For
  // track 0 they are the same path.
  const RewardPath* free = config.SeasonPath(seasonId, 0);
  const RewardPath* path = config.SeasonPath(seasonId, track);
  if (!free || !path) return refuse(404, "unknown season or track");
  std::optional<int> required = free->GetRoadValue(step);
  const SingleRewardContent* content = path->GetPathReward(step);
  if (!required || !content) return refuse(404, "unknown season-pass step");
  double tokens = ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::BattleToken)));
  if (tokens < *required) return refuse(403, "not enough battle tokens for this step");
  SeasonPassProgressData pass;
  if (!ReadRecord(ctx, CloudDataConstants::CS_SeasonPassRoadData, pass))
    return refuse(423, "the stored season-pass record cannot be read");
  // A reference into `pass`, so setting a flag here changes the record that is saved below; a copy
  // would lose the claim.
  std::vector<bool>& flags = ServerSeasons::Flags(pass, seasonId, track);
  auto index = static_cast<size_t>(step);
  if (index < flags.size() && flags[index]) return refuse(409, "step already claimed");
  std::string why;
  auto rewards = ServerRewards::Resolve(ctx, config, *content, why);
  if (!rewards) {
    engine::Debug::LogError("claimSeasonPass refused step {0} of track {1} for player {2}: {3}", step, track,
                            ctx.PlayerId(), why);
    return refuse(204, "the step's reward cannot be resolved: " + why);
  }
  if (flags.size() <= index) flags.resize(index + 1, false);
  flags[index] = true;
  ctx.Save(CloudDataConstants::CS_SeasonPassRoadData, RecordJson::ToJson(pass));
  // The reference names the exact claim: season 3, track 1, step 12 gives
  // "claimSeasonPass:3/1/12".
  FunctionReply reply = Granted(ServerRewards::Grant(
      ctx, *rewards,
      "claimSeasonPass:" + std::to_string(seasonId) + "/" + std::to_string(track) + "/" + std::to_string(step)));
  reply.Reply["trackIndex"] = track;
  return reply;
}

}  // namespace

// The season in force, seen by the service once: its pass entry made and the battle tokens reset to
// the new free track's first threshold (once per season, whatever the records say). A season not in
// force, or one without dates or a free track, changes nothing.
cloud::FunctionReply ClaimFunctions::StartNewSeason(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto seasonId = static_cast<int>(in.IntText("seasonId"));
  if (!in) return in.Refusal();
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  std::optional<int> current = ServerSeasons::InForce(config.SeasonDates, ctx.Now());
  if (!current || *current != seasonId) {
    engine::Debug::LogWarning("startNewSeason {0} refused for player {1}: the season in force is {2}", seasonId,
                              ctx.PlayerId(), current ? std::to_string(*current) : std::string("none"));
    return FunctionReply::StatusMessage(423, "the season is not in force");
  }
  const RewardPath* free = config.SeasonPath(seasonId, 0);
  // The emptiness test also guards the `front()` call below, which needs at least one threshold.
  if (!free || free->RoadValues.empty()) {
    engine::Debug::LogError("startNewSeason {0}: the remote configuration has no free track for it", seasonId);
    return FunctionReply::StatusMessage(404, "the season has no free track");
  }
  // Read before the start row is inserted, so an unreadable record ends the call before it has
  // written anything.
  SeasonPassProgressData pass;
  if (!ReadRecord(ctx, CloudDataConstants::CS_SeasonPassRoadData, pass))
    return FunctionReply::StatusMessage(423, "the stored season-pass record cannot be read");
  ctx.Db().Exec(
      "CREATE TABLE IF NOT EXISTS season_starts (player_id TEXT NOT NULL, season_id INTEGER NOT NULL,"
      " started_at TEXT NOT NULL, PRIMARY KEY (player_id, season_id)) WITHOUT ROWID");
  // The primary key is player and season, so a second start of the same season inserts nothing
  // instead of failing.
  ctx.Db()
      .Prepare("INSERT OR IGNORE INTO season_starts (player_id, season_id, started_at) VALUES (?1, ?2, ?3)")
      .Bind(1, ctx.PlayerId())
      .Bind(2, int64_t{seasonId})
      .Bind(3, ctx.Now().ToString())
      .Run();
  // Zero changed rows means the season was started before, and the tokens earned since are kept.
  // This must directly follow the insert, as another write would replace the count.
  if (ctx.Db().Changes() == 0) return FunctionReply::StatusMessage(200, "Season already started");
  const std::string tokens = ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::BattleToken));
  // Balances change by a difference, not by assignment: with a first threshold of 10 and 25 tokens
  // held, the change is -15.
  const double delta = free->RoadValues.front() - ctx.Balance(tokens);
  if (delta != 0) ctx.ChangeBalance(tokens, delta, "startNewSeason:" + std::to_string(seasonId));
  bool known = false;
  if (!pass.Progress) pass.Progress = std::vector<SingleSeasonData>{};
  // A season already in the record keeps its claimed flags; only the token balance was reset.
  for (const auto& s : *pass.Progress) known = known || s.seasonId == seasonId;
  if (!known) {
    // Each track gets one unclaimed flag per threshold, so 30 thresholds make 30 flags. A track
    // without a path gets an empty list.
    for (int track : {0, 1}) {
      const RewardPath* path = config.SeasonPath(seasonId, track);
      ServerSeasons::Flags(pass, seasonId, track).assign(path ? path->RoadValues.size() : 0, false);
    }
    ctx.Save(CloudDataConstants::CS_SeasonPassRoadData, RecordJson::ToJson(pass));
  }
  FunctionReply reply = FunctionReply::StatusMessage(200, "Season started");
  reply.Reply["battleTokens"] = static_cast<int>(ctx.Balance(tokens));
  return reply;
}

void ClaimFunctions::Register(cloud::FunctionRegistry& registry) {
  // Registered without a key: the season_starts row is what makes a repeat harmless.
  registry.Register("startNewSeason", StartNewSeason);
  // A claim's key is what it claims: a repeat of a paid claim gets its first answer.
  registry.Register("claimTrophyRoad", ClaimTrophyRoad, cloud::FunctionOptions{"level", true});
  // All three arguments form the key, so the same level on the other track or in another season is
  // a separate claim.
  registry.Register("claimSeasonPass", ClaimSeasonPass, cloud::FunctionOptions{"seasonId,trackIndex,level", true});
}
