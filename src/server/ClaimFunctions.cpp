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

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

// The season whose dates hold `now`; nothing when the calendar has none.
std::optional<int> SeasonInForce(const SeasonDateData& calendar, engine::DateTime now) {
  for (const SeasonDate& d : calendar.SeasonDates) {
    auto start = engine::DateTime::Parse(d.StartDate);
    auto end = engine::DateTime::Parse(d.EndDate);
    if (start && end && *start <= now && now < *end) return d.SeasonID;
  }
  return std::nullopt;
}

// A grant's reply: "Claimed" and what was credited.
FunctionReply Granted(const std::vector<SingleReward>& credited) {
  FunctionReply reply = FunctionReply::StatusMessage(200, "Claimed");
  reply.Reply["rewards"] = engine::json::WriteValue(credited);
  return reply;
}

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
  if (index < road.Progress->size() && (*road.Progress)[index])
    return FunctionReply::StatusMessage(409, "step already claimed");
  // A step whose reward cannot be resolved is refused and stays claimable: never "Claimed" with
  // nothing paid.
  const SingleRewardContent* content = path.GetPathReward(step);
  std::string why = "the step has no reward entry";
  auto rewards =
      content ? ServerRewards::Resolve(ctx, ServerRemoteConfig::For(ctx.Environment()), *content, why) : std::nullopt;
  if (!rewards) {
    engine::Debug::LogError("claimTrophyRoad refused step {0} for player {1}: {2}", step, ctx.PlayerId(), why);
    return FunctionReply::StatusMessage(204, "the step's reward cannot be resolved: " + why);
  }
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
  auto refuse = [&](int status, const std::string& message) {
    FunctionReply r = FunctionReply::StatusMessage(status, message);
    r.Reply["trackIndex"] = track;
    r.Reply["rewards"] = engine::Json::array();
    return r;
  };
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  // Only the season in force by the server's calendar pays (the battle tokens are that season's).
  if (std::optional<int> current = SeasonInForce(config.SeasonDates, ctx.Now()); current && *current != seasonId)
    return refuse(423, "the season is not in force");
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
  if (!pass.Progress) pass.Progress = std::vector<SingleSeasonData>{};
  SingleSeasonData* season = nullptr;
  for (auto& s : *pass.Progress)
    if (s.seasonId == seasonId) season = &s;
  if (!season) {
    pass.Progress->push_back(SingleSeasonData{seasonId, 0, std::vector<SingleSeasonTrackData>{}});
    season = &pass.Progress->back();
  }
  if (!season->SeasonData) season->SeasonData = std::vector<SingleSeasonTrackData>{};
  SingleSeasonTrackData* flags = nullptr;
  for (auto& t : *season->SeasonData)
    if (t.TrackId == track) flags = &t;
  if (!flags) {
    season->SeasonData->push_back(SingleSeasonTrackData{track, std::vector<bool>{}});
    flags = &season->SeasonData->back();
  }
  if (!flags->Progress) flags->Progress = std::vector<bool>{};
  auto index = static_cast<size_t>(step);
  if (index < flags->Progress->size() && (*flags->Progress)[index]) return refuse(409, "step already claimed");
  std::string why;
  auto rewards = ServerRewards::Resolve(ctx, config, *content, why);
  if (!rewards) {
    engine::Debug::LogError("claimSeasonPass refused step {0} of track {1} for player {2}: {3}", step, track,
                            ctx.PlayerId(), why);
    return refuse(204, "the step's reward cannot be resolved: " + why);
  }
  if (flags->Progress->size() <= index) flags->Progress->resize(index + 1, false);
  (*flags->Progress)[index] = true;
  ctx.Save(CloudDataConstants::CS_SeasonPassRoadData, RecordJson::ToJson(pass));
  FunctionReply reply = Granted(ServerRewards::Grant(
      ctx, *rewards,
      "claimSeasonPass:" + std::to_string(seasonId) + "/" + std::to_string(track) + "/" + std::to_string(step)));
  reply.Reply["trackIndex"] = track;
  return reply;
}

}  // namespace

cloud::FunctionReply ClaimFunctions::StartNewSeason(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  auto seasonId = std::optional<int>(static_cast<int>(in.IntText("seasonId")));
  if (!in) return in.Refusal();
  SeasonPassProgressData pass;
  if (!ReadRecord(ctx, CloudDataConstants::CS_SeasonPassRoadData, pass))
    return FunctionReply::StatusMessage(423, "the stored season-pass record cannot be read");
  if (!pass.Progress) pass.Progress = std::vector<SingleSeasonData>{};
  for (const auto& s : *pass.Progress)
    if (s.seasonId == *seasonId) return FunctionReply::StatusMessage(200, "Season already started");
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  SingleSeasonData season;
  season.seasonId = *seasonId;
  season.SeasonData = std::vector<SingleSeasonTrackData>{};
  for (int track : {0, 1}) {
    const RewardPath* path = config.SeasonPath(*seasonId, track);
    SingleSeasonTrackData t;
    t.TrackId = track;
    t.Progress = std::vector<bool>(path ? path->RoadValues.size() : 0, false);
    season.SeasonData->push_back(std::move(t));
  }
  pass.Progress->push_back(std::move(season));
  ctx.Save(CloudDataConstants::CS_SeasonPassRoadData, RecordJson::ToJson(pass));
  return FunctionReply::StatusMessage(200, "Season started");
}

void ClaimFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("startNewSeason", StartNewSeason);
  // A claim's key is what it claims: a repeat of a paid claim gets its first answer.
  registry.Register("claimTrophyRoad", ClaimTrophyRoad, cloud::FunctionOptions{"level", true});
  registry.Register("claimSeasonPass", ClaimSeasonPass, cloud::FunctionOptions{"seasonId,trackIndex,level", true});
}
