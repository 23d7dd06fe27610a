/*
 * Shows the bestiary's general, daily and weekly lists and sends the player's milestone claims.
 * Compose builds a view from the remote config, the held kill records and the trophies;
 * UpdatePanel adds the timed lists and the on-screen state, and Apply writes the result to the
 * scene and stores it in _view. Smaller changes copy _view, edit the copy and apply it. Timed
 * lists are requested by event and arrive through OnBestiaryListReady. A claim sets ClaimRunning
 * and raises a request, and the reward manager's answer clears the flag again.
 */
#include "progression/BestiaryUIControl.h"

#include <algorithm>
#include <cmath>

#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// Species without data, or any species while there is no data manager, fall into the Special zone,
// so their rows are still listed.
Enums::EnemyZone ZoneOf(Enums::EnemyName species) {
  GameDataManager* data = GameDataManager::Instance();
  const SingleEnemyData* enemy = data ? data->GetEnemyDataWithQuestType(species) : nullptr;
  return enemy ? enemy->EnemyZone : Enums::EnemyZone::Special;
}
}  // namespace

BestiaryUIControl* BestiaryUIControl::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("BestiaryUIControl", &parent);
  // Kept inactive while it is built, so that OnEnable subscribes only once the panel and the badge
  // exist.
  root->SetActive(false);
  auto* panel = root->AddComponent<BestiaryUIControl>();
  panel->_panel = engine::GameObject::Create("PanelTransform", &root->GetTransform());
  panel->_badge = engine::GameObject::Create("ClaimNotif", &root->GetTransform())->AddComponent<engine::Text>();
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

// A row is finished, untouched or in progress. With hunt counts 10 and 50, one claim and 30 kills,
// the next milestone is index 1: target 50, progress "30/50", not ready. At 50 kills it becomes
// ready. Kills are compared in full; earlier claims are not subtracted.
BestiaryUIControl::Row BestiaryUIControl::RowFor(const BestiaryData& task, int index, const CS_BestiaryData& held,
                                                 Enums::EnemyZone zone) {
  Row r;
  r.Index = index;
  r.Species = task.EnemyType;
  r.Zone = zone;
  r.Milestones = task.GetMilestoneCount();
  // The record may hold more claims than the config now has milestones. After the clamp and the
  // finished check below, Claimed is a valid milestone number and doubles as the index of the next
  // one.
  r.Claimed = std::clamp(held.ClaimCount, 0, r.Milestones);
  r.Kills = std::max(0, held.HuntCount);
  if (r.Claimed >= r.Milestones) {
    r.Done = true;
    return r;
  }
  // Returns before target, progress and reward are filled, so an untouched species can't be ready.
  if (r.Claimed == 0 && r.Kills == 0) {
    r.NewHunter = true;
    return r;
  }
  const size_t m = static_cast<size_t>(r.Claimed);
  r.Target = task.HuntCount[m];
  r.Ready = r.Kills >= r.Target;
  r.Progress = std::to_string(r.Kills) + "/" + std::to_string(r.Target);
  // The cast drops the fraction: an amount of 12.7 shows as "+12".
  r.Reward = "+" + std::to_string(static_cast<int>(task.Rewards[m].MinAmount));
  return r;
}

// Each row's Index is the task's place in the unsorted list. Sorting moves the rows but not these
// numbers, which is why a claim can use Index to find its task.
void BestiaryUIControl::ComposeList(const std::vector<BestiaryData>& tasks, const std::vector<CS_BestiaryData>& held,
                                    std::vector<Enums::EnemyZone>& headers, std::vector<Row>& rows) {
  rows.clear();
  headers.clear();
  for (size_t i = 0; i < tasks.size(); ++i) {
    const BestiaryData& task = tasks[i];
    CS_BestiaryData mine;
    mine.EnemyType = task.EnemyType;
    const int at = BestiaryCloudSaveDataController::FindBestiaryDataIndex(held, task.EnemyType);
    if (at >= 0) mine = held[static_cast<size_t>(at)];
    rows.push_back(RowFor(task, static_cast<int>(i), mine, ZoneOf(task.EnemyType)));
  }
  // Stable, so species of one zone keep the order of the task list.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Zone < b.Zone; });
  // Relies on the sort above: equal zones are neighbours, so comparing with the last header is
  // enough. Zones 0, 0, 2 give headers 0 and 2.
  for (const Row& r : rows)
    if (headers.empty() || headers.back() != r.Zone) headers.push_back(r.Zone);
}

BestiaryUIControl::View BestiaryUIControl::Compose(const BestiaryRewardData& remote,
                                                   const std::vector<CS_BestiaryData>& held, int trophies) {
  View v;
  ComposeList(remote.BestiaryGeneralData, held, v.Headers, v.Rows);
  v.ClaimNotifCount =
      static_cast<int>(std::count_if(v.Rows.begin(), v.Rows.end(), [](const Row& r) { return r.Ready; }));
  // The entrance moves the first children (headers count) when there are that many.
  v.EntranceCount = std::min<int>(EntranceChildren, static_cast<int>(v.Rows.size() + v.Headers.size()));
  // The config may hold fewer entries than expected; a null result leaves that tab's lock fields
  // at the view's defaults.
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
  _subscriptions += CloudSaveController::OnBestiaryCloudDataUpdated.Subscribe(this, [this] { UpdatePanel(); });
  _subscriptions += ProgressionFlow::OnBestiaryListReady.Subscribe(
      this, [this](int recurrence, const std::string& period, const std::vector<BestiaryData>& tasks, int seconds) {
        const int slot = Slot(static_cast<Enums::Recurrence>(recurrence));
        if (slot < 0) return;
        _tasks[slot] = tasks;
        // The remaining seconds become an end point on the game clock, from which Update works out
        // the countdown.
        _ends[slot] = engine::Time::GameTime() + seconds;
        // Lets Update ask again when this new period runs out.
        _asked[slot] = false;
        View v = _view;
        TabOf(v, slot).Loaded = true;
        TabOf(v, slot).Period = period;
        TabOf(v, slot).SecondsLeft = seconds;
        // The tab must be stored as loaded first, because UpdatePanel copies the timed tabs from
        // _view and skips those not loaded.
        Apply(v);
        UpdatePanel();
      });
  _subscriptions += RewardManager::OnRewardGranted.Subscribe(
      this, [this](const SingleRewardContent&, RewardManager::RewardSource source, const std::string&) {
        if (source != RewardManager::RewardSource::BESTIARY) return;
        View v = _view;
        v.ClaimRunning = false;
        Apply(v);
        UpdatePanel();
      });
  _subscriptions +=
      RewardManager::OnRewardReplayed.Subscribe(this, [this](RewardManager::RewardSource source, const std::string&) {
        if (source != RewardManager::RewardSource::BESTIARY) return;
        View v = _view;
        v.ClaimRunning = false;
        Apply(v);
        UpdatePanel();
      });
  // A refusal only lifts the claim lock; unlike the two answers above it does not rebuild the
  // lists.
  _subscriptions += RewardManager::OnRewardRefused.Subscribe(
      this, [this](RewardManager::RewardSource source, const std::string&, int) {
        if (source != RewardManager::RewardSource::BESTIARY) return;
        View v = _view;
        v.ClaimRunning = false;
        Apply(v);
      });
}

void BestiaryUIControl::OnDisable() {
  _subscriptions.Clear();
  // A scroll stops with the panel: it must not hold the close.
  _isScrolling = false;
}

void BestiaryUIControl::Start() {
  // The kills a match counted live in the held record only: the menu's panel asks for them to be
  // sent when it starts with the records loaded.
  CloudSaveController* hub = CloudSaveController::Instance();
  // When the records arrive later, the subscription to OnCloudSaveDataLoaded fills the panel
  // instead.
  if (!hub || !hub->IsLoadedData || !hub->BestiaryDataController) return;
  ProgressionFlow::Ensure();
  ProgressionRequests::OnHeldBestiaryKillsRequested.Raise();
  UpdatePanel();
}

// Gives the index into _tasks, _ends and _asked, or -1 for the general list. Other methods turn a
// slot back into a recurrence as slot + 1, so Daily must stay 1 and Weekly 2.
int BestiaryUIControl::Slot(Enums::Recurrence tab) {
  return tab == Enums::Recurrence::Daily ? 0 : tab == Enums::Recurrence::Weekly ? 1 : -1;
}

const std::vector<BestiaryData>* BestiaryUIControl::TasksOf(Enums::Recurrence tab) const {
  const int slot = Slot(tab);
  if (slot >= 0) return &_tasks[slot];
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? &remote->BestiaryRewardData.BestiaryGeneralData : nullptr;
}

void BestiaryUIControl::Update() {
  // The timed tabs count down on game time; an ended period asks for the next list.
  View v = _view;
  if (v.Shown && v.MaskY > 0) {
    // The offset shrinks evenly: halfway through MaskSeconds it is half of MaskStartY. At the end
    // it is set to exactly 0, which also ends this branch.
    const double t = (engine::Time::GameTime() - _openedAt) / MaskSeconds;
    v.MaskY = t >= 1 ? 0.0f : MaskStartY * static_cast<float>(1 - t);
  }
  for (int slot = 0; slot < 2; ++slot) {
    TimedTab& tab = TabOf(v, slot);
    if (!tab.Loaded) continue;
    // Rounds up, so 4.2 seconds left shows 5 and 0 appears only at the end. The tiny subtraction
    // keeps a floating-point excess such as 5.0000000001 from showing as 6.
    tab.SecondsLeft = std::max(0, static_cast<int>(std::ceil(_ends[slot] - engine::Time::GameTime() - 1e-9)));
    // _asked holds this to one request; without it every frame at zero would raise another until
    // the new list came.
    if (tab.SecondsLeft == 0 && !_asked[slot]) {
      _asked[slot] = true;
      ProgressionRequests::OnBestiaryListRequested.Raise(slot + 1);
    }
  }
  // Most frames change nothing, as the countdown moves in whole seconds, and then the scene is
  // left alone.
  if (!(v == _view)) Apply(v);
}

// Rebuilds the rows from the current config and records. Without the config it leaves the view as
// it is; without records it goes on with no kills, no claims and zero trophies.
void BestiaryUIControl::UpdatePanel() {
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  std::vector<CS_BestiaryData> held;
  if (hub && hub->BestiaryDataController)
    if (const auto* list = hub->BestiaryDataController->GetPlayerBestiaryData(Enums::Recurrence::General)) held = *list;
  const int trophies = hub && hub->BankDataController ? hub->BankDataController->BankData.Data.PlayerTrophies : 0;
  View v = Compose(remote->BestiaryRewardData, held, trophies);
  // Compose knows only config and records, so whatever belongs to the open panel is carried over
  // here. Otherwise each refresh would close it and drop a running claim's lock.
  v.Shown = _view.Shown;
  v.Tab = _view.Tab;
  v.ClaimRunning = _view.ClaimRunning;
  v.MaskY = _view.MaskY;
  for (int slot = 0; slot < 2; ++slot) {
    const auto recurrence = static_cast<Enums::Recurrence>(slot + 1);
    const bool unlocked = slot == 0 ? v.DailyUnlocked : v.WeeklyUnlocked;
    TimedTab& tab = TabOf(v, slot);
    // Keeps the period, the countdown and the loaded flag. A locked tab stops right after this and
    // requests no list.
    tab = TabOf(_view, slot);
    if (!unlocked) continue;
    if (!tab.Loaded && !_asked[slot]) {
      // An open tab's list comes from the flow, once, for its running period.
      _asked[slot] = true;
      ProgressionRequests::OnBestiaryListRequested.Raise(slot + 1);
    }
    if (!tab.Loaded) continue;
    std::vector<CS_BestiaryData> mine;
    if (hub && hub->BestiaryDataController)
      if (const auto* list = hub->BestiaryDataController->GetPlayerBestiaryData(recurrence)) mine = *list;
    ComposeList(_tasks[slot], mine, tab.Headers, tab.Rows);
    tab.Claimable =
        static_cast<int>(std::count_if(tab.Rows.begin(), tab.Rows.end(), [](const Row& r) { return r.Ready; }));
  }
  Apply(v);
}

void BestiaryUIControl::Open() {
  if (_view.Shown) return;
  ProgressionRequests::OnMenuStateRequested.Raise(Enums::UIState::Bestiary);
  View v = _view;
  v.Shown = true;
  v.MaskY = MaskStartY;
  _openedAt = engine::Time::GameTime();
  Apply(v);
  // Runs after Apply because it takes Shown and MaskY from the stored view; the other way round it
  // would work with the closed panel's values.
  UpdatePanel();
  TutorialEvents::OnBeastiaryPanelOpened.Raise();
}

void BestiaryUIControl::Close() {
  // Closing is ignored while a claim waits for its answer or the list scrolls. A caller that must
  // know whether it worked has to check the view.
  if (!_view.Shown || _view.ClaimRunning || _isScrolling) return;
  TutorialEvents::OnBeastiaryPanelClosed.Raise();
  ProgressionRequests::OnMenuStateRequested.Raise(Enums::UIState::Home);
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

// objectIndex is a task's place in its list, not the row's place on screen. Only one claim runs at
// a time, across all three lists.
void BestiaryUIControl::ClaimReward(Enums::Recurrence tabKind, int objectIndex) {
  if (_view.ClaimRunning) return;
  const int slot = Slot(tabKind);
  if (slot < 0 && tabKind != Enums::Recurrence::General) return;
  const std::vector<Row>& rows = slot < 0 ? _view.Rows : (slot == 0 ? _view.Daily.Rows : _view.Weekly.Rows);
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.Index == objectIndex; });
  const std::vector<BestiaryData>* tasks = TasksOf(tabKind);
  if (row == rows.end() || !row->Ready || !tasks || objectIndex < 0 ||
      static_cast<size_t>(objectIndex) >= tasks->size()) {
    engine::Debug::LogWarning("Bestiary: row {0} of the {1} list has nothing to claim", objectIndex,
                              engine::EnumToString(tabKind));
    return;
  }
  const BestiaryData& task = (*tasks)[static_cast<size_t>(objectIndex)];
  // Copied now because row points into _view, which Apply replaces further down.
  const int milestone = row->Claimed;
  // The rows come from the last refresh, while the tasks are read now, so the milestone is checked
  // against the current list before it is used as an index.
  if (milestone < 0 || milestone >= task.GetMilestoneCount()) return;
  TutorialEvents::OnBeastiaryRewardClaimed.Raise(static_cast<int>(task.EnemyType), objectIndex);
  View v = _view;
  // Set before the request is raised: an answer that came back during the raise would clear the
  // flag, and setting it afterwards would leave the panel locked.
  v.ClaimRunning = true;
  Apply(v);
  SingleReward reward = task.Rewards[static_cast<size_t>(milestone)];
  // Changes this copy only; the reward in the task list keeps its ID.
  reward.RewardID = 0;
  const std::string period = slot < 0 ? std::string() : (slot == 0 ? _view.Daily.Period : _view.Weekly.Period);
  ProgressionRequests::OnBestiaryClaimRequested.Raise(static_cast<int>(tabKind), period,
                                                      static_cast<int>(task.EnemyType), milestone, reward);
}

// Writes the badge, the panel and the claim buttons, then stores the view. Changes go through here
// so that _view and the scene agree.
void BestiaryUIControl::Apply(const View& view) {
  if (_badge) {
    _badge->SetText(view.ClaimNotifCount > 0 ? std::to_string(view.ClaimNotifCount) : std::string());
    _badge->GetGameObject().SetActive(view.ClaimNotifCount > 0);
  }
  if (_panel) {
    _panel->SetActive(view.Shown);
    engine::Vector3 at = _panel->GetTransform().GetLocalPosition();
    at.y = view.MaskY;
    _panel->GetTransform().SetLocalPosition(at);
  }
  ApplyClaimButtons(view);
  _view = view;
}

// Only rows of the general list get buttons. A button is created when its row first appears and is
// reused afterwards, found by the row's Index, so sorting doesn't mix them up.
void BestiaryUIControl::ApplyClaimButtons(const View& view) {
  if (!_panel) return;
  for (const Row& row : view.Rows) {
    if (row.Index < 0) continue;
    const auto at = static_cast<size_t>(row.Index);
    // Rows come in zone order, so a high index may come first: index 3 grows the list to four
    // entries, and 0 to 2 stay empty until their rows are reached.
    if (_claimButtons.size() <= at) _claimButtons.resize(at + 1);
    if (!_claimButtons[at]) {
      engine::GameObject* object =
          engine::GameObject::Create("Row/" + std::to_string(row.Index), &_panel->GetTransform());
      engine::GameObject* claim = engine::GameObject::Create("ClaimButton", &object->GetTransform());
      claim->AddComponent<engine::RectTransform>();
      auto* button = claim->AddComponent<engine::Button>();
      // The press handler outlives this loop, so it captures the number and not the row.
      const int index = row.Index;
      _claimPresses += button->OnClick.Subscribe(this, [this, index] {
        if (!_isScrolling) ClaimReward(Enums::Recurrence::General, index);
      });
      _claimButtons[at] = button;
    }
    if (engine::Button* button = _claimButtons[at].Get()) {
      button->GetGameObject().SetActive(row.Ready);
      // A ready row's button stays visible during a claim but can't be pressed, matching the check
      // at the top of ClaimReward.
      button->SetInteractable(row.Ready && !view.ClaimRunning);
    }
  }
}

// Null for an index out of range and for a row whose button was never made.
engine::Button* BestiaryUIControl::ClaimButton(int objectIndex) const {
  if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= _claimButtons.size()) return nullptr;
  return _claimButtons[static_cast<size_t>(objectIndex)].Get();
}

// While the flag is set, a second scroll, closing the panel and presses on claim buttons are all
// ignored. An inactive panel is turned away before the flag is set, since it could not run the
// coroutine that clears it.
void BestiaryUIControl::ScrollToReadyToClaimReward() {
  if (_isScrolling || !IsActiveAndEnabled()) return;
  _isScrolling = true;
  StartCoroutine(ScrollToClaimable());
}

engine::Routine BestiaryUIControl::ScrollToClaimable() {
  co_await engine::WaitForSeconds(1.0f);
  // Looked up after the wait, so a refresh during that second counts. With several ready rows, the
  // first in zone order is taken.
  const auto ready = std::find_if(_view.Rows.begin(), _view.Rows.end(), [](const Row& r) { return r.Ready; });
  engine::Button* button = ready == _view.Rows.end() ? nullptr : ClaimButton(ready->Index);
  if (!button) {
    _isScrolling = false;
    // Listeners are told even when nothing can be claimed, with null as the target, so they are
    // not left waiting for the scroll to end.
    TutorialEvents::OnBeastiaryPanelScrolledToClaimable.Raise(nullptr);
    co_return;
  }
  // The list moves the row into view.
  co_await engine::WaitForSeconds(1.0f);
  // The flag is still set during this event, so a listener that tries to close the panel from
  // inside it is ignored.
  TutorialEvents::OnBeastiaryPanelScrolledToClaimable.Raise(
      button->GetGameObject().GetComponent<engine::RectTransform>());
  _isScrolling = false;
}
