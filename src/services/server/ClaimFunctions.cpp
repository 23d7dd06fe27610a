#include "services/server/ClaimFunctions.h"

#include <algorithm>

#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CashRallyProgressData.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"
#include "records/SeasonPassProgressData.h"
#include "records/TrophyRoadProgressData.h"
#include "services/server/ServerRemoteConfig.h"
#include "services/server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

cloud::FunctionReply Answer(int status, const std::string& message) {
  engine::Json reply{{"status", status}, {"message", message}};
  return status == 200 ? cloud::FunctionReply::Ok(std::move(reply))
                       : cloud::FunctionReply::Refuse(status, std::move(reply));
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

std::optional<int> NumberText(const engine::Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  int v = 0;
  if (!engine::TryParseInt(it->get<std::string>(), v)) return std::nullopt;
  return v;
}

cloud::FunctionReply ClaimTrophyRoad(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto step = NumberText(args, "level");
  const RewardPath& path = ServerRemoteConfig::For(ctx.Environment()).TrophyPath;
  std::optional<int> required = step ? path.GetRoadValue(*step) : std::nullopt;
  if (!step || !required) return Answer(404, "unknown trophy-road step");
  double trophies = ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy)));
  if (trophies < *required) return Answer(403, "not enough trophies for this step");
  TrophyRoadProgressData road;
  if (!ReadRecord(ctx, CloudDataConstants::CS_TrophyRoadData, road))
    return Answer(423, "the stored trophy-road record cannot be read");
  if (!road.Progress) road.Progress = std::vector<bool>{};
  auto index = static_cast<size_t>(*step);
  if (index < road.Progress->size() && (*road.Progress)[index]) return Answer(409, "step already claimed");
  if (road.Progress->size() <= index) road.Progress->resize(index + 1, false);
  (*road.Progress)[index] = true;
  ctx.Save(CloudDataConstants::CS_TrophyRoadData, RecordJson::ToJson(road));
  if (const SingleRewardContent* content = path.GetPathReward(*step))
    ServerRewards::Grant(ctx, content->Reward, "claimTrophyRoad:" + std::to_string(*step));
  return Answer(200, "Claimed");
}

cloud::FunctionReply ClaimRallyCashTask(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto it = args.find("taskIndex");
  if (it == args.end() || !it->is_number_integer()) return Answer(422, "taskIndex must be a task id");
  int taskId = static_cast<int>(it->get<long long>());
  const CashRallyTask* task = ServerRemoteConfig::For(ctx.Environment()).CashRally.FindTask(taskId);
  if (!task) return Answer(422, "unknown cash-rally task");
  CashRallyProgressData claimed;
  if (!ReadRecord(ctx, CloudDataConstants::CS_CashRallyData, claimed))
    return Answer(422, "the stored cash-rally record cannot be read");
  if (!claimed.Progress) claimed.Progress = std::vector<int>{};
  if (std::find(claimed.Progress->begin(), claimed.Progress->end(), taskId) != claimed.Progress->end())
    return Answer(422, "task already claimed");
  PlayerStatsData stats;
  if (!ReadRecord(ctx, CloudDataConstants::CS_PlayerStatsData, stats))
    return Answer(422, "the stored stats record cannot be read");
  int progress = PlayerStatsCloudDataController::CurrentProgress(stats, task->Mode, task->Type);
  if (progress < task->Amount) return Answer(422, "task not finished");
  claimed.Progress->push_back(taskId);
  ctx.Save(CloudDataConstants::CS_CashRallyData, RecordJson::ToJson(claimed));
  // The price is the server's; the amount the client sent is not used.
  if (task->Price > 0)
    ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, task->Price,
                      "claimRallyCashTask:" + std::to_string(taskId));
  return Answer(200, "Claimed");
}

}  // namespace

cloud::FunctionReply ClaimFunctions::StartNewSeason(cloud::FunctionContext& ctx, const engine::Json& args) {
  auto seasonId = NumberText(args, "seasonId");
  if (!seasonId) return Answer(404, "seasonId must be a season number");
  SeasonPassProgressData pass;
  if (!ReadRecord(ctx, CloudDataConstants::CS_SeasonPassRoadData, pass))
    return Answer(423, "the stored season-pass record cannot be read");
  if (!pass.Progress) pass.Progress = std::vector<SingleSeasonData>{};
  for (const auto& s : *pass.Progress)
    if (s.seasonId == *seasonId) return Answer(200, "Season already started");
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
  return Answer(200, "Season started");
}

void ClaimFunctions::Register(cloud::FunctionRegistry& registry) {
  registry.Register("startNewSeason", StartNewSeason);
  registry.Register("claimTrophyRoad", ClaimTrophyRoad);
  registry.Register("claimRallyCashTask", ClaimRallyCashTask);
}
