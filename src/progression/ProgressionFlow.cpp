/*
 * Turns requests raised as events into service calls and record changes. Season pass and trophy
 * road claims go straight to the cloud code, and its reply events drive the reward display. Quest
 * and bestiary claims go through RewardManager's keyed grant, and the record is changed only after
 * the grant was paid. Daily and weekly lists come through StoredPeriodList, which starts a new
 * period where needed; the list is then parsed, old progress is cleared if the period is new, and
 * a ready event carries the result. Tasks are kept in members: one for claims, and one per
 * recurrence for each kind of list.
 */
#include "progression/ProgressionFlow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/GameDataManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "progression/CreateReward.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "progression/SPQuestControl.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

// Gives the live instance or creates an object for one, so callers need no scene setup.
ProgressionFlow* ProgressionFlow::Ensure() {
  if (ProgressionFlow* live = Instance()) return live;
  return engine::GameObject::Create("ProgressionFlow")->AddComponent<ProgressionFlow>();
}

void ProgressionFlow::Awake() {
  ClaimInstance(this, true);
  _requests += ProgressionRequests::OnSeasonPassClaimRequested.Subscribe(
      this, [this](int season, int tier, int track) { ClaimSeasonPass(season, tier, track); });
  _requests +=
      ProgressionRequests::OnTrophyRoadClaimRequested.Subscribe(this, [this](int step) { ClaimTrophyRoad(step); });
  _requests += ProgressionRequests::OnQuestClaimRequested.Subscribe(
      this, [this](int list, const std::string& period, int index, const QuestInfo& quest) {
        ClaimQuest(list, period, index, quest);
      });
  _requests += ProgressionRequests::OnBestiaryClaimRequested.Subscribe(
      this, [this](int recurrence, const std::string& period, int species, int milestone, const SingleReward& reward) {
        ClaimBestiary(recurrence, period, species, milestone, reward);
      });
  _requests +=
      ProgressionRequests::OnSeasonEndAccepted.Subscribe(this, [this](int season) { AcceptSeasonEnd(season); });
  _requests += ProgressionRequests::OnBestiaryListRequested.Subscribe(
      this, [this](int recurrence) { RefreshBestiaryList(static_cast<Enums::Recurrence>(recurrence)); });
  _requests += ProgressionRequests::OnHeldBestiaryKillsRequested.Subscribe(this, [] {
    CloudSaveController* hub = CloudSaveController::Instance();
    // Nothing is saved until the hub has loaded its data and has a bestiary controller.
    if (hub && hub->IsLoadedData && hub->BestiaryDataController)
      hub->BestiaryDataController->SavePlayerBestiaryData(Enums::Recurrence::General, false);
  });
  _requests += ProgressionRequests::OnQuestListRequested.Subscribe(
      this, [this](int recurrence) { RefreshQuestList(static_cast<Enums::Recurrence>(recurrence)); });
  // What the claims' replies credited, shown as the service answered.
  _requests +=
      CloudCodeManager::OnSeasonPassRewardGranted.Subscribe(this, [](const SingleRewardContent& credited, int track) {
        RewardManager::Ensure()->AnimateResponseReward(credited, RewardManager::RewardSource::SP, track);
      });
  _requests += CloudCodeManager::OnTrophyRoadRewardGranted.Subscribe(
      this, [](const std::vector<SingleReward>& credited, int step) {
        SingleRewardContent shown;
        // The reply names only the step and what it credited, so the content type and name come
        // from the remote step. If that is not found, the reward is shown as a Box without a name.
        const SingleRewardContent* remoteStep =
            RemoteConfigDataManager::Instance()
                ? RemoteConfigDataManager::Instance()->GetTrophyPathData().GetPathReward(step)
                : nullptr;
        shown.RewardContentType = remoteStep ? remoteStep->RewardContentType : Enums::RewardContentType::Box;
        shown.Name = remoteStep ? remoteStep->Name : std::string();
        shown.Reward = credited;
        RewardManager::Ensure()->AnimateResponseReward(shown, RewardManager::RewardSource::TROPHYROAD, -1);
      });
}

void ProgressionFlow::OnDestroy() {
  // The handlers capture this, so they are removed before the object goes.
  _requests.Clear();
  ReleaseInstance(this);
}

void ProgressionFlow::ClaimSeasonPass(int season, int tier, int track) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogError("Season pass claim of tier {0} not sent: no cloud-code client", tier);
    return;
  }
  // The reward is not shown from here: the service's reply raises OnSeasonPassRewardGranted, which
  // Awake subscribed to. Settle only reports that the call has ended.
  _claim = Settle("claimSeasonPass",
                  code->CloudCodeClaimSeasonPass(std::to_string(season), std::to_string(tier), std::to_string(track)));
}

void ProgressionFlow::ClaimTrophyRoad(int step) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // Checked before the step is marked locally, so that a claim that cannot be sent leaves no mark
  // behind.
  if (!code || !hub || !hub->TrophyRoadProgressController || !remote) {
    engine::Debug::LogError("Trophy road claim of step {0} not sent: the services are not ready", step);
    return;
  }
  hub->TrophyRoadProgressController->SetTrophyRoadLocal(step, true);
  // Shown when the service answered: it rolls a box and picks a random hero; a fixed step is shown
  // at what it credited, and a refused one not at all.
  _claim = Settle("claimTrophyRoad", code->CloudCodeClaimTrophyRoad(std::to_string(step)));
}

namespace {
// Wraps one reward as a bundle, the form GainKeyedReward takes.
SingleRewardContent SingleOf(const SingleReward& reward) {
  SingleRewardContent bundle;
  bundle.RewardContentType = Enums::RewardContentType::Single;
  bundle.Reward.push_back(reward);
  return bundle;
}
}  // namespace

// The name is taken by value because the coroutine outlives its caller's arguments. The event
// carries only that name, so a listener learns that the claim ended, not how.
engine::Task<void> ProgressionFlow::Settle(std::string function, engine::Task<void> call) {
  co_await call.Guard(this);
  OnClaimSettled.Raise(function);
}

void ProgressionFlow::ClaimQuest(int list, const std::string& period, int index, const QuestInfo& quest) {
  // The references belong to whoever raised the event; QuestGrant takes copies, which last through
  // its waits.
  _claim = QuestGrant(list, period, index, quest);
}

engine::Task<void> ProgressionFlow::QuestGrant(int list, std::string period, int index, QuestInfo quest) {
  RewardManager* rewards = RewardManager::Ensure();
  // The key joins list, period and index: list 1, period "P" and quest 2 give "1/P/2". With the
  // period in it, the same index in a later period makes a different key. The same three values
  // also go along as named fields.
  rewards->GainKeyedReward(SingleOf(quest.Reward), true, RewardManager::RewardSource::QUESTS,
                           std::to_string(list) + "/" + period + "/" + std::to_string(index),
                           {{"list", list}, {"period", period}, {"quest", index}});
  // Taken right after the grant was started, so the wait is for this one.
  engine::Task<void> grant = rewards->PendingGrant();
  co_await grant.Guard(this);
  // An unpaid grant leaves the quest's record as it was.
  if (!rewards->LastGrantPaid()) co_return;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->QuestsDataController) co_return;
  // Paid: the quest shows its tick from now on.
  hub->QuestsDataController->SetPlayerQuestsData(quest.QuestType, static_cast<Enums::QuestSaveType>(list),
                                                 quest.Conditionals, 0, true, true);
  co_await hub->QuestsDataController->SavePlayerQuestData().Guard(this);
}

void ProgressionFlow::ClaimBestiary(int recurrence, const std::string& period, int species, int milestone,
                                    const SingleReward& reward) {
  _claim = BestiaryGrant(recurrence, period, species, milestone, reward);
}

engine::Task<void> ProgressionFlow::BestiaryGrant(int recurrence, std::string period, int species, int milestone,
                                                  SingleReward reward) {
  RewardManager* rewards = RewardManager::Ensure();
  // The key has four parts here, so each milestone of a species within a period is a grant of its
  // own.
  rewards->GainKeyedReward(
      SingleOf(reward), true, RewardManager::RewardSource::BESTIARY,
      std::to_string(recurrence) + "/" + period + "/" + std::to_string(species) + "/" + std::to_string(milestone),
      {{"list", recurrence}, {"period", period}, {"species", species}, {"milestone", milestone}});
  engine::Task<void> grant = rewards->PendingGrant();
  co_await grant.Guard(this);
  if (!rewards->LastGrantPaid()) co_return;
  // Paid: the milestone is counted claimed and its kills start again.
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BestiaryDataController) co_return;
  // Milestones count from 0 and the record holds how many are claimed: claiming milestone 0 stores
  // 1, and milestone 2 stores 3.
  hub->BestiaryDataController->SetPlayerBestiaryClaimValue(static_cast<Enums::Recurrence>(recurrence),
                                                           static_cast<Enums::EnemyName>(species), milestone + 1);
  co_await hub->BestiaryDataController->SavePlayerBestiaryData(Enums::Recurrence::General, false).Guard(this);
}

void ProgressionFlow::AcceptSeasonEnd(int season) { RewardManager::Ensure()->GainSeasonEnd(season); }

namespace {
// A remaining time equal to this makes StoredPeriodList start a period, just as an expired one
// does. A float holds 999999 exactly, so comparing with == works.
constexpr float kNoTimer = 999999;

// The list code below knows only two cases, Weekly and otherwise Daily. Any other recurrence must
// be stopped here, or it would run as Daily.
bool IsTimed(Enums::Recurrence recurrence) {
  return recurrence == Enums::Recurrence::Daily || recurrence == Enums::Recurrence::Weekly;
}
}  // namespace

// Asks the service for the period, starts a new one if it has expired or has no timer, and then
// reads the list from the stored record. Each early return leaves Ok false, which callers take as
// nothing to show. The draw function runs only when a new period is started, and is told whether
// an old one expired.
engine::Task<ProgressionFlow::PeriodList> ProgressionFlow::StoredPeriodList(
    Enums::RefreshTypes type, Enums::Recurrence recurrence, std::function<std::string(bool expired)> draw) {
  PeriodList out;
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) co_return out;
  auto query = code->GetRefreshData(type, recurrence);
  CloudCodeManager::RefreshTime time = co_await query.Guard(this);
  if (time.Failed) {
    engine::Debug::LogError("The {0} list of {1} could not ask for its period; it shows nothing until asked again",
                            engine::EnumToString(recurrence), engine::EnumToString(type));
    co_return out;
  }
  if (time.HasExpired || time.TimeRemaining == kNoTimer) {
    CS_RefreshData entry;
    entry.RefreshSaveData = draw(time.HasExpired);
    entry.RefreshTime = "";
    entry.Recurrence = recurrence;
    entry.RefreshCount = 0;
    auto set = code->SetRefreshData(entry, type);
    if (!co_await set.Guard(this)) {
      engine::Debug::LogError("The service did not start the {0} list of {1}; the progress in it stays",
                              engine::EnumToString(recurrence), engine::EnumToString(type));
      co_return out;
    }
    // Set only once the service accepted the new list, because callers clear the old progress on
    // it.
    out.Renewed = true;
    auto again = code->GetRefreshData(type, recurrence);
    time = co_await again.Guard(this);
    // The new period has begun even if its time cannot be read, so the list is still given out,
    // with 0 seconds left.
    if (time.Failed || time.TimeRemaining == kNoTimer) time.TimeRemaining = 0;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->RefreshDataController) co_return out;
  CS_RefreshData stored = hub->RefreshDataController->GetPlayerRefreshData(type, recurrence);
  // Period and content come from the stored record, not from the entry sent above, whose
  // RefreshTime was empty.
  out.Period = stored.RefreshTime.value_or("");
  out.Content = stored.RefreshSaveData.value_or("");
  // Whole seconds rounded up, so the countdown never ends before the service's period does.
  out.SecondsLeft = static_cast<int>(std::ceil(std::max(0.0f, time.TimeRemaining)));
  // Both are needed: the period becomes part of the claim keys, and the content is what callers
  // parse.
  out.Ok = !out.Period.empty() && !out.Content.empty();
  if (!out.Ok)
    engine::Debug::LogError("The stored {0} list of {1} names no period or content", engine::EnumToString(recurrence),
                            engine::EnumToString(type));
  co_return out;
}

void ProgressionFlow::RefreshBestiaryList(Enums::Recurrence recurrence) {
  if (!IsTimed(recurrence)) return;
  engine::Task<void>& running = _bestiaryLists[recurrence == Enums::Recurrence::Weekly ? 1 : 0];
  // A request made while the same list is still being fetched is dropped; the running task's event
  // serves both. Daily and weekly have separate slots and do not block each other.
  if (!running.IsDone()) return;
  running = BestiaryList(recurrence);
}

engine::Task<void> ProgressionFlow::BestiaryList(Enums::Recurrence recurrence) {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) co_return;
  const BestiaryRandomData rules = remote->BestiaryRewardData.GetRandomData(static_cast<int>(recurrence));
  // The rules are captured by value, since the draw runs later, after the service has answered.
  // The flag is ignored: a bestiary list is drawn at random for a first period too.
  auto stored = StoredPeriodList(Enums::RefreshTypes::Bestiary, recurrence, [rules](bool) {
    return engine::json::WriteValue(CreateReward::RandomBestiaryTasks(rules)).dump();
  });
  PeriodList list = co_await stored.Guard(this);
  if (!list.Ok) co_return;
  std::vector<BestiaryData> tasks;
  auto parsed = engine::json::Parse(list.Content);
  // Parsed before any progress is cleared, so an unreadable list does not wipe the kills and
  // claims held.
  if (!parsed || !engine::json::ReadValue(*parsed, tasks)) {
    engine::Debug::LogError("The stored {0} bestiary list does not read; the tab shows nothing",
                            engine::EnumToString(recurrence));
    co_return;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  if (list.Renewed && hub && hub->BestiaryDataController) {
    // A new period: the old list's kills and claims go with it.
    PlayerBestiaryData& held = hub->BestiaryDataController->BestiaryData.Data;
    (recurrence == Enums::Recurrence::Daily ? held.BestiaryDailyData : held.BestiaryWeeklyData).clear();
    // The save is awaited before the ready event, so listeners find the cleared record.
    co_await hub->BestiaryDataController->SavePlayerBestiaryData(Enums::Recurrence::General, false).Guard(this);
  }
  OnBestiaryListReady.Raise(static_cast<int>(recurrence), list.Period, tasks, list.SecondsLeft);
}

void ProgressionFlow::RefreshQuestList(Enums::Recurrence recurrence) {
  if (!IsTimed(recurrence)) return;
  engine::Task<void>& running = _questLists[recurrence == Enums::Recurrence::Weekly ? 1 : 0];
  if (!running.IsDone()) return;
  running = QuestList(recurrence);
}

engine::Task<void> ProgressionFlow::QuestList(Enums::Recurrence recurrence) {
  const Enums::QuestSaveType saveType =
      recurrence == Enums::Recurrence::Daily ? Enums::QuestSaveType::SP_Daily : Enums::QuestSaveType::SP_Weekly;
  QuestsData current;
  // Set up front, so that even without a matching list below, what gets stored has the right type.
  current.QuestSaveType = saveType;
  GameDataManager* data = GameDataManager::Instance();
  // The session's list in use, else the design's.
  const std::vector<QuestsData>* lists = QuestListsSource::Reader ? QuestListsSource::Reader() : nullptr;
  if (!lists && data) lists = &data->Content().QuestsDatas;
  // If several lists have this save type, the last one is used.
  if (lists)
    for (const QuestsData& l : *lists)
      if (l.QuestSaveType == saveType) current = l;
  QuestsData pool = data ? data->Content().RandomQuestData : QuestsData{};
  // An expired period draws new quests from the pool, while a first period stores the current list
  // as it is. The lambda owns copies of both lists, and mutable lets the draw change them.
  auto stored = StoredPeriodList(Enums::RefreshTypes::Quest, recurrence, [current, pool](bool expired) mutable {
    return engine::json::WriteValue(expired ? CreateReward::RandomQuestRewards(current, pool) : current).dump();
  });
  PeriodList list = co_await stored.Guard(this);
  if (!list.Ok) co_return;
  QuestsData quests;
  auto parsed = engine::json::Parse(list.Content);
  if (!parsed || !engine::json::ReadValue(*parsed, quests)) {
    engine::Debug::LogError("The stored {0} quest list does not read; the list in use stays",
                            engine::EnumToString(recurrence));
    co_return;
  }
  // The type follows the recurrence asked for, whatever the stored text says.
  quests.QuestSaveType = saveType;
  CloudSaveController* hub = CloudSaveController::Instance();
  if (list.Renewed && hub && hub->QuestsDataController) {
    // A new period: the old list's progress and claims go with it.
    hub->QuestsDataController->RemoveRecurrenceQuestData(recurrence);
    co_await hub->QuestsDataController->SavePlayerQuestData().Guard(this);
  }
  // Runs on every successful refresh, not only for a new period, and before the event, so
  // listeners that read the session's lists find this one in place.
  if (QuestListsSource::Renew) QuestListsSource::Renew(quests);
  OnQuestListReady.Raise(static_cast<int>(recurrence), list.Period, quests, list.SecondsLeft);
}
