#include "progression/BestiaryUIControl.h"

#include <algorithm>

#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "platform/engine/Debug.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
Enums::EnemyZone ZoneOf(Enums::EnemyName species) {
  GameDataManager* data = GameDataManager::Instance();
  const SingleEnemyData* enemy = data ? data->GetEnemyDataWithQuestType(species) : nullptr;
  return enemy ? enemy->EnemyZone : Enums::EnemyZone::Special;
}
}  // namespace

BestiaryUIControl* BestiaryUIControl::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("BestiaryUIControl", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<BestiaryUIControl>();
  panel->_panel = engine::GameObject::Create("PanelTransform", &root->GetTransform());
  panel->_badge = engine::GameObject::Create("ClaimNotif", &root->GetTransform())->AddComponent<engine::Text>();
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

BestiaryUIControl::Row BestiaryUIControl::RowFor(const BestiaryData& task, int index, const CS_BestiaryData& held,
                                                 Enums::EnemyZone zone) {
  Row r;
  r.Index = index;
  r.Species = task.EnemyType;
  r.Zone = zone;
  r.Milestones = task.GetMilestoneCount();
  r.Claimed = std::clamp(held.ClaimCount, 0, r.Milestones);
  r.Kills = std::max(0, held.HuntCount);
  if (r.Claimed >= r.Milestones) {
    r.Done = true;
    return r;
  }
  if (r.Claimed == 0 && r.Kills == 0) {
    r.NewHunter = true;
    return r;
  }
  const size_t m = static_cast<size_t>(r.Claimed);
  r.Target = task.HuntCount[m];
  r.Ready = r.Kills >= r.Target;
  r.Progress = std::to_string(r.Kills) + "/" + std::to_string(r.Target);
  r.Reward = "+" + std::to_string(static_cast<int>(task.Rewards[m].MinAmount));
  return r;
}

BestiaryUIControl::View BestiaryUIControl::Compose(const BestiaryRewardData& remote,
                                                   const std::vector<CS_BestiaryData>& held, int trophies) {
  View v;
  for (size_t i = 0; i < remote.BestiaryGeneralData.size(); ++i) {
    const BestiaryData& task = remote.BestiaryGeneralData[i];
    CS_BestiaryData mine;
    mine.EnemyType = task.EnemyType;
    const int at = BestiaryCloudSaveDataController::FindBestiaryDataIndex(held, task.EnemyType);
    if (at >= 0) mine = held[static_cast<size_t>(at)];
    v.Rows.push_back(RowFor(task, static_cast<int>(i), mine, ZoneOf(task.EnemyType)));
  }
  std::stable_sort(v.Rows.begin(), v.Rows.end(), [](const Row& a, const Row& b) { return a.Zone < b.Zone; });
  for (const Row& r : v.Rows)
    if (v.Headers.empty() || v.Headers.back() != r.Zone) v.Headers.push_back(r.Zone);
  v.ClaimNotifCount =
      static_cast<int>(std::count_if(v.Rows.begin(), v.Rows.end(), [](const Row& r) { return r.Ready; }));
  // The entrance moves the first children (headers count) when there are that many.
  v.EntranceCount = std::min<int>(EntranceChildren, static_cast<int>(v.Rows.size() + v.Headers.size()));
  const auto rules = [&](int i) -> const BestiaryRandomData* {
    return static_cast<size_t>(i) < remote.BestiaryRandomDatas.size() ? &remote.BestiaryRandomDatas[i] : nullptr;
  };
  if (const BestiaryRandomData* daily = rules(BestiaryRewardData::DailyRandomDataIndex)) {
    v.DailyLockText = std::to_string(daily->trophyValue);
    v.DailyUnlocked = trophies >= daily->trophyValue;
  }
  if (const BestiaryRandomData* weekly = rules(BestiaryRewardData::WeeklyRandomDataIndex)) {
    v.WeeklyLockText = std::to_string(weekly->trophyValue);
    v.WeeklyUnlocked = trophies >= weekly->trophyValue;
  }
  return v;
}

void BestiaryUIControl::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { UpdatePanel(); });
  _subscriptions += RewardManager::OnRewardGranted.Subscribe(
      this, [this](const SingleRewardContent&, RewardManager::RewardSource source, const std::string&) {
        if (source != RewardManager::RewardSource::BESTIARY) return;
        View v = _view;
        v.ClaimRunning = false;
        Apply(v);
        UpdatePanel();
      });
  _subscriptions += RewardManager::OnRewardRefused.Subscribe(
      this, [this](RewardManager::RewardSource source, const std::string&, int) {
        if (source != RewardManager::RewardSource::BESTIARY) return;
        View v = _view;
        v.ClaimRunning = false;
        Apply(v);
      });
}

void BestiaryUIControl::OnDisable() { _subscriptions.Clear(); }

void BestiaryUIControl::UpdatePanel() {
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  std::vector<CS_BestiaryData> held;
  if (hub && hub->BestiaryDataController)
    if (const auto* list = hub->BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::General)) held = *list;
  const int trophies = hub && hub->BankDataController ? hub->BankDataController->BankData.Data.PlayerTrophies : 0;
  View v = Compose(remote->BestiaryRewardData, held, trophies);
  v.Shown = _view.Shown;
  v.Tab = _view.Tab;
  v.ClaimRunning = _view.ClaimRunning;
  Apply(v);
}

void BestiaryUIControl::Open() {
  if (_view.Shown) return;
  View v = _view;
  v.Shown = true;
  Apply(v);
  UpdatePanel();
  TutorialEvents::OnBeastiaryPanelOpened.Raise();
}

void BestiaryUIControl::Close() {
  if (!_view.Shown || _view.ClaimRunning) return;
  TutorialEvents::OnBeastiaryPanelClosed.Raise();
  View v = _view;
  v.Shown = false;
  Apply(v);
}

void BestiaryUIControl::ChangePanel(Enums::Recurrence tab) {
  const bool open = tab == Enums::Recurrence::General || (tab == Enums::Recurrence::Daily && _view.DailyUnlocked) ||
                    (tab == Enums::Recurrence::Weekly && _view.WeeklyUnlocked);
  if (!open) return;
  View v = _view;
  v.Tab = tab;
  Apply(v);
}

void BestiaryUIControl::ClaimReward(int objectIndex) {
  if (_view.ClaimRunning) return;
  const auto row =
      std::find_if(_view.Rows.begin(), _view.Rows.end(), [&](const Row& r) { return r.Index == objectIndex; });
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (row == _view.Rows.end() || !row->Ready || !remote ||
      static_cast<size_t>(objectIndex) >= remote->BestiaryRewardData.BestiaryGeneralData.size()) {
    engine::Debug::LogWarning("Bestiary: row {0} has nothing to claim", objectIndex);
    return;
  }
  const BestiaryData& task = remote->BestiaryRewardData.BestiaryGeneralData[static_cast<size_t>(objectIndex)];
  const int milestone = row->Claimed;
  TutorialEvents::OnBeastiaryRewardClaimed.Raise(static_cast<int>(task.EnemyType), objectIndex);
  View v = _view;
  v.ClaimRunning = true;
  Apply(v);
  SingleReward reward = task.Rewards[static_cast<size_t>(milestone)];
  reward.RewardID = 0;
  ProgressionRequests::OnBestiaryClaimRequested.Raise(static_cast<int>(Enums::Recurrence::General), "",
                                                      static_cast<int>(task.EnemyType), milestone, reward);
}

void BestiaryUIControl::Apply(const View& view) {
  if (_badge) {
    _badge->SetText(view.ClaimNotifCount > 0 ? std::to_string(view.ClaimNotifCount) : std::string());
    _badge->GetGameObject().SetActive(view.ClaimNotifCount > 0);
  }
  if (_panel) _panel->SetActive(view.Shown);
  _view = view;
}
