#include "progression/ProgressionFlow.h"

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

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
  // What the claims' replies credited, shown as the service answered.
  _requests +=
      CloudCodeManager::OnSeasonPassRewardGranted.Subscribe(this, [](const SingleRewardContent& credited, int track) {
        RewardManager::Ensure()->AnimateResponseReward(credited, RewardManager::RewardSource::SP, track);
      });
  _requests += CloudCodeManager::OnTrophyRoadRewardGranted.Subscribe(
      this, [](const std::vector<SingleReward>& credited, int step) {
        SingleRewardContent shown;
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
  _requests.Clear();
  ReleaseInstance(this);
}

void ProgressionFlow::ClaimSeasonPass(int season, int tier, int track) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogError("Season pass claim of tier {0} not sent: no cloud-code client", tier);
    return;
  }
  _claim = Settle("claimSeasonPass",
                  code->CloudCodeClaimSeasonPass(std::to_string(season), std::to_string(tier), std::to_string(track)));
}

void ProgressionFlow::ClaimTrophyRoad(int step) {
  CloudCodeManager* code = CloudCodeManager::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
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
SingleRewardContent SingleOf(const SingleReward& reward) {
  SingleRewardContent bundle;
  bundle.RewardContentType = Enums::RewardContentType::Single;
  bundle.Reward.push_back(reward);
  return bundle;
}
}  // namespace

engine::Task<void> ProgressionFlow::Settle(std::string function, engine::Task<void> call) {
  co_await call.Guard(this);
  OnClaimSettled.Raise(function);
}

void ProgressionFlow::ClaimQuest(int list, const std::string& period, int index, const QuestInfo& quest) {
  _claim = QuestGrant(list, period, index, quest);
}

engine::Task<void> ProgressionFlow::QuestGrant(int list, std::string period, int index, QuestInfo quest) {
  RewardManager* rewards = RewardManager::Ensure();
  rewards->GainKeyedReward(SingleOf(quest.Reward), true, RewardManager::RewardSource::QUESTS,
                           std::to_string(list) + "/" + period + "/" + std::to_string(index),
                           {{"list", list}, {"period", period}, {"quest", index}});
  engine::Task<void> grant = rewards->PendingGrant();
  co_await grant.Guard(this);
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
  rewards->GainKeyedReward(
      SingleOf(reward), true, RewardManager::RewardSource::BESTIARY,
      std::to_string(recurrence) + "/" + period + "/" + std::to_string(species) + "/" + std::to_string(milestone),
      {{"list", recurrence}, {"species", species}, {"milestone", milestone}});
  engine::Task<void> grant = rewards->PendingGrant();
  co_await grant.Guard(this);
  if (!rewards->LastGrantPaid()) co_return;
  // Paid: the milestone is counted claimed and its kills start again.
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BestiaryDataController) co_return;
  hub->BestiaryDataController->SetPlayerBestiaryClaimValue(static_cast<Enums::Recurrence>(recurrence),
                                                           static_cast<Enums::EnemyName>(species), milestone + 1);
  co_await hub->BestiaryDataController->SavePlayerBestiaryData(Enums::Recurrence::General, false).Guard(this);
}

void ProgressionFlow::AcceptSeasonEnd(int season) { RewardManager::Ensure()->GainSeasonEnd(season); }
