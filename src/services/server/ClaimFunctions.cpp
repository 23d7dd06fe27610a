/*
 * Settles reward claims from the server's configuration and records. A claim handler looks up its
 * step or task, checks the player's progress and the earlier claims, saves the new claim mark and
 * only then pays. These marks are what turn down a later claim of the same thing, so they must be
 * stored whenever a reward is given. StartNewSeason pays nothing; it lays out the blank progress
 * lists of a season.
 */
#include "services/server/ClaimFunctions.h"

#include <algorithm>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/Debug.h"
#include "records/CashRallyProgressData.h"
#include "records/CloudDataConstants.h"
#include "records/RecordJson.h"
#include "records/SeasonPassProgressData.h"
#include "records/TrophyRoadProgressData.h"
#include "services/server/ServerFacts.h"
#include "services/server/ServerRemoteConfig.h"
#include "services/server/ServerRewards.h"

using GromvarConstants::CloudDataConstants;

namespace {

using cloud::FunctionReply;

template <class T>
bool ReadRecord(cloud::FunctionContext& ctx, const char* key, T& out) {
  // A missing record counts as success and leaves out at its defaults, which is how a new player
  // starts. Only a record that exists but does not parse gives false; callers then refuse, since
  // going on would overwrite it with a nearly empty one.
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
  // The trophies are only compared with the step's threshold, not spent: with 500 required, a
  // balance of 500 passes and keeps its 500.
  double trophies = ctx.Balance(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy)));
  if (trophies < *required) return FunctionReply::StatusMessage(403, "not enough trophies for this step");
  TrophyRoadProgressData road;
  if (!ReadRecord(ctx, CloudDataConstants::CS_TrophyRoadData, road))
    return FunctionReply::StatusMessage(423, "the stored trophy-road record cannot be read");
  // Progress is optional in the record, so it is given an empty list before it is indexed.
  if (!road.Progress) road.Progress = std::vector<bool>{};
  auto index = static_cast<size_t>(step);
  // A step beyond the end of the list has not been claimed yet, so a short list is no error.
  if (index < road.Progress->size() && (*road.Progress)[index])
    return FunctionReply::StatusMessage(409, "step already claimed");
  // The list grows just far enough to hold the step. Claiming step 3 on a list of two resizes it
  // to four: step 2 is added as unclaimed and step 3 is marked. The list is never shortened, so
  // earlier marks stay.
  if (road.Progress->size() <= index) road.Progress->resize(index + 1, false);
  (*road.Progress)[index] = true;
  // The mark is saved before the reward is granted, so that the step already reads as claimed by
  // the time anything is paid.
  ctx.Save(CloudDataConstants::CS_TrophyRoadData, RecordJson::ToJson(road));
  // A step may have a threshold but no reward; it is then marked and answered as claimed with
  // nothing granted.
  if (const SingleRewardContent* content = path.GetPathReward(step))
    ServerRewards::Grant(ctx, content->Reward, "claimTrophyRoad:" + std::to_string(step));
  return FunctionReply::StatusMessage(200, "Claimed");
}

cloud::FunctionReply ClaimRallyCashTask(cloud::FunctionContext& ctx, const engine::Json& args) {
  cloud::FunctionArgs in(args);
  int taskId = static_cast<int>(in.Int("taskIndex"));
  if (!in) return in.Refusal();
  const CashRallyTask* task = ServerRemoteConfig::For(ctx.Environment()).CashRally.FindTask(taskId);
  if (!task) return FunctionReply::StatusMessage(422, "unknown cash-rally task");
  CashRallyProgressData claimed;
  if (!ReadRecord(ctx, CloudDataConstants::CS_CashRallyData, claimed))
    return FunctionReply::StatusMessage(422, "the stored cash-rally record cannot be read");
  if (!claimed.Progress) claimed.Progress = std::vector<int>{};
  // Unlike the trophy road's list of flags, this Progress holds the ids of the claimed tasks, so a
  // claim is found by searching for the id and not by position.
  if (std::find(claimed.Progress->begin(), claimed.Progress->end(), taskId) != claimed.Progress->end())
    return FunctionReply::StatusMessage(422, "task already claimed");
  // Progress counts what the service saw itself, never the stats record the client saves.
  int progress = ServerFacts::Progress(ctx, task->Mode, task->Type);
  // Reaching the amount is enough: a task asking for 10 is refused at 9 and paid at 10.
  if (progress < task->Amount) return FunctionReply::StatusMessage(422, "task not finished");
  claimed.Progress->push_back(taskId);
  // Saved ahead of the payment, as for the trophy road. A task with a price of 0 is still recorded
  // as claimed but changes no balance.
  ctx.Save(CloudDataConstants::CS_CashRallyData, RecordJson::ToJson(claimed));
  // The price is the server's; the amount the client sent is not used.
  if (task->Price > 0)
    ctx.ChangeBalance(CloudDataConstants::CS_PlayerUSDData, task->Price,
                      "claimRallyCashTask:" + std::to_string(taskId));
  return FunctionReply::StatusMessage(200, "Claimed");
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
  // A season that is already present is answered with 200 and left as it is; adding it again would
  // give the player a second, blank set of progress.
  for (const auto& s : *pass.Progress)
    if (s.seasonId == *seasonId) return FunctionReply::StatusMessage(200, "Season already started");
  const ServerConfigSnapshot& config = ServerRemoteConfig::For(ctx.Environment());
  SingleSeasonData season;
  season.seasonId = *seasonId;
  season.SeasonData = std::vector<SingleSeasonTrackData>{};
  // Both tracks are always created, with one false flag for each road value: a path with 30 values
  // gives 30 flags. A track without a configured path gets an empty list.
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
  // No key argument is needed here, because a repeated call finds the season in the record and
  // changes nothing.
  registry.Register("startNewSeason", StartNewSeason);
  // A claim's key is what it claims: a repeat of a paid claim gets its first answer.
  registry.Register("claimTrophyRoad", ClaimTrophyRoad, cloud::FunctionOptions{"level", true});
  registry.Register("claimRallyCashTask", ClaimRallyCashTask, cloud::FunctionOptions{"taskIndex", true});
}
