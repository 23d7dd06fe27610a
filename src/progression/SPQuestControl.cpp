/*
 * Joins the quest lists with the player's quest record into one View and replaces the shown state
 * as a whole through Apply. Record updates, the arrival of a period's list and the end of a claim
 * lead to UpdatePanel, which rebuilds the rows; Update only moves the countdowns of the first two
 * lists. Requests go out through ProgressionRequests and their answers come back as events, so the
 * per-slot fields and ClaimRunning carry the state in between.
 */
#include "progression/SPQuestControl.h"

#include <algorithm>
#include <cmath>

#include "common/GameDataManager.h"
#include "common/TutorialEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "records/CloudSaveController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/RefreshCloudSaveDataController.h"

namespace {
// The order matters: a position here is the section index ClaimReward takes, and the first two are
// the timed slots, whose recurrence number is slot + 1 (daily 1, weekly 2).
constexpr Enums::QuestSaveType SectionTypes[] = {Enums::QuestSaveType::SP_Daily, Enums::QuestSaveType::SP_Weekly,
                                                 Enums::QuestSaveType::SP_Hunt, Enums::QuestSaveType::SP_Coop};
}  // namespace

SPQuestControl* SPQuestControl::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("SPQuestControl", &parent);
  // Stays inactive until _panel exists and the empty view is applied, so that enabling meets a
  // finished panel.
  root->SetActive(false);
  auto* panel = root->AddComponent<SPQuestControl>();
  panel->_panel = engine::GameObject::Create("QuestsPanel", &root->GetTransform());
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

SPQuestControl::Row SPQuestControl::RowFor(const QuestInfo& quest, Enums::QuestSaveType saveType,
                                           const std::vector<SingleQuestData>& record) {
  Row r;
  r.Description = quest.DescriptionKey;
  r.Reward = "+" + std::to_string(static_cast<int>(quest.Reward.MinAmount));
  const int required = std::max(0, quest.RequiredAmount);
  // A record entry matches only when quest type, list and conditionals all agree; the first match
  // wins.
  const auto entry = std::find_if(record.begin(), record.end(), [&](const SingleQuestData& q) {
    return q.QuestType == quest.QuestType && q.QuestSaveType == saveType &&
           q.Conditionals.value_or("") == quest.Conditionals;
  });
  // Without an entry the row keeps an empty bar and is not claimable, even when the required
  // amount is 0.
  if (entry == record.end()) {
    r.Progress = "0/" + std::to_string(required);
    return r;
  }
  // A claimed quest counts as complete whatever amount is stored, so its bar stays full.
  const int amount = entry->IsClaim ? required : entry->CurrentAmount;
  // 3 of 4 gives 800 * 3 / 4 = 600, and 6 of 4 is clamped to 800. A requirement of 0 cannot be
  // divided by and shows a full bar.
  r.Fill = required > 0 ? std::clamp(FillMax * static_cast<float>(amount) / static_cast<float>(required), 0.0f, FillMax)
                        : FillMax;
  r.Progress = std::to_string(std::min(amount, required)) + "/" + std::to_string(required);
  r.Claimed = entry->IsClaim;
  r.Claimable = !entry->IsClaim && amount >= required;
  return r;
}

SPQuestControl::View SPQuestControl::Compose(const std::vector<QuestsData>& lists,
                                             const std::vector<std::string>& periods,
                                             const std::vector<SingleQuestData>& record) {
  View v;
  for (size_t s = 0; s < std::size(SectionTypes); ++s) {
    Section section;
    section.SaveType = SectionTypes[s];
    if (s < periods.size()) section.Period = periods[s];
    for (const QuestsData& list : lists) {
      if (list.QuestSaveType != section.SaveType) continue;
      // Rows keep the order of QuestInfos, because ClaimReward uses the row index to find the
      // quest in the list again.
      for (const QuestInfo& quest : list.QuestInfos) section.Rows.push_back(RowFor(quest, section.SaveType, record));
      break;
    }
    section.Claimable = static_cast<int>(
        std::count_if(section.Rows.begin(), section.Rows.end(), [](const Row& r) { return r.Claimable; }));
    v.TotalClaimable += section.Claimable;
    // Added even when no list matched, so that the later sections keep their index.
    v.Sections.push_back(std::move(section));
  }
  return v;
}

// 93600 seconds are "26H" for the daily list and "1D 2H " for another. Under a minute the daily
// text is "0m" and the other is empty; negative input counts as 0.
std::string SPQuestControl::TimeText(Enums::QuestSaveType list, int secondsLeft) {
  const int t = std::max(0, secondsLeft);
  const int days = t / 86400, hours = t % 86400 / 3600, minutes = t % 3600 / 60;
  if (list == Enums::QuestSaveType::SP_Daily) {
    const int allHours = t / 3600;
    return allHours > 0 ? std::to_string(allHours) + "H" : std::to_string(minutes) + "m";
  }
  std::string text;
  if (days > 0) text += std::to_string(days) + "D ";
  if (hours > 0) text += std::to_string(hours) + "H ";
  if (days == 0 && hours == 0 && minutes > 0) text += std::to_string(minutes) + "m ";
  return text;
}

// Works on a copy and applies it only when something differs, so frames between two seconds leave
// the panel alone.
void SPQuestControl::Update() {
  // The timed lists count their period down on game time; an ended one asks for the next list.
  View v = _view;
  for (int slot = 0; slot < 2; ++slot) {
    if (!_timed[slot] || static_cast<size_t>(slot) >= v.Sections.size()) continue;
    Section& section = v.Sections[static_cast<size_t>(slot)];
    // Rounded up, so 0 appears only once the period is over: 0.2 seconds left still count as 1.
    // The tiny subtraction keeps a floating-point excess over a whole number from adding a second.
    section.SecondsLeft = std::max(0, static_cast<int>(std::ceil(_ends[slot] - engine::Time::GameTime() - 1e-9)));
    section.TimeText = TimeText(section.SaveType, section.SecondsLeft);
    // _asked limits this to one request per ended period; the arrival of the next list clears it.
    if (section.SecondsLeft == 0 && !_asked[slot]) {
      _asked[slot] = true;
      ProgressionRequests::OnQuestListRequested.Raise(slot + 1);
    }
  }
  if (!(v == _view)) Apply(v);
}

// Returns a copy, so a caller's lists stay as they are while it raises events. Without a reader,
// or when the reader gives null, the design data's lists serve instead.
std::vector<QuestsData> SPQuestControl::Lists() const {
  if (QuestListsSource::Reader)
    if (const std::vector<QuestsData>* lists = QuestListsSource::Reader()) return *lists;
  GameDataManager* data = GameDataManager::Instance();
  return data ? data->Content().QuestsDatas : std::vector<QuestsData>{};
}

void SPQuestControl::OnEnable() {
  _subscriptions += CloudSaveController::OnQuestCloudDataUpdated.Subscribe(this, [this] { UpdatePanel(); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { UpdatePanel(); });
  _subscriptions += ProgressionFlow::OnQuestListReady.Subscribe(
      this, [this](int recurrence, const std::string&, const QuestsData&, int seconds) {
        const int slot = recurrence - 1;
        if (slot < 0 || slot > 1) return;
        _timed[slot] = true;
        _asked[slot] = false;
        // The event brings a remaining length; it is fixed to a point on the game clock here, and
        // each later countdown is derived from that point.
        _ends[slot] = engine::Time::GameTime() + seconds;
        // The session's copy holds the period's list by now: the rows are rebuilt from it.
        UpdatePanel();
      });
  // Granted, refused and replayed all end a claim, so each must lower ClaimRunning; an outcome
  // left out would keep ClaimReward blocked after it.
  auto ended = [this](RewardManager::RewardSource source) {
    if (source != RewardManager::RewardSource::QUESTS) return;
    View v = _view;
    // Has to be applied before UpdatePanel, which carries ClaimRunning over from _view.
    v.ClaimRunning = false;
    Apply(v);
    UpdatePanel();
  };
  _subscriptions += RewardManager::OnRewardGranted.Subscribe(
      this,
      [ended](const SingleRewardContent&, RewardManager::RewardSource source, const std::string&) { ended(source); });
  _subscriptions += RewardManager::OnRewardRefused.Subscribe(
      this, [ended](RewardManager::RewardSource source, const std::string&, int) { ended(source); });
  _subscriptions += RewardManager::OnRewardReplayed.Subscribe(
      this, [ended](RewardManager::RewardSource source, const std::string&) { ended(source); });
}

void SPQuestControl::OnDisable() { _subscriptions.Clear(); }

// Compose knows only lists and records, so visibility, the running claim and the countdowns are
// put back afterwards. Without the record controllers the quests show no progress and the periods
// stay empty.
void SPQuestControl::UpdatePanel() {
  CloudSaveController* hub = CloudSaveController::Instance();
  std::vector<SingleQuestData> record;
  std::vector<std::string> periods(std::size(SectionTypes));
  if (hub && hub->QuestsDataController) record = hub->QuestsDataController->QuestsData.Data.QuestsDatas;
  if (hub && hub->RefreshDataController)
    for (size_t s = 0; s < 2; ++s)
      periods[s] = hub->RefreshDataController
                       ->GetPlayerRefreshData(Enums::RefreshTypes::Quest, static_cast<Enums::Recurrence>(s + 1))
                       .RefreshTime.value_or("");
  View v = Compose(Lists(), periods, record);
  v.Shown = _view.Shown;
  v.ClaimRunning = _view.ClaimRunning;
  for (int slot = 0; slot < 2 && static_cast<size_t>(slot) < v.Sections.size(); ++slot) {
    Section& section = v.Sections[static_cast<size_t>(slot)];
    if (!_timed[slot]) {
      // A daily or weekly list counts only as stored for its period: asked of the flow once.
      if (!_asked[slot]) {
        // Marked before the raise, since another UpdatePanel running during it would otherwise ask
        // again.
        _asked[slot] = true;
        ProgressionRequests::OnQuestListRequested.Raise(slot + 1);
      }
      continue;
    }
    section.Timed = true;
    section.SecondsLeft = std::max(0, static_cast<int>(std::ceil(_ends[slot] - engine::Time::GameTime() - 1e-9)));
    section.TimeText = TimeText(section.SaveType, section.SecondsLeft);
  }
  Apply(v);
}

void SPQuestControl::Open() {
  View v = _view;
  // Set before UpdatePanel, which keeps whatever Shown value _view has.
  v.Shown = true;
  Apply(v);
  UpdatePanel();
}

void SPQuestControl::Close() {
  View v = _view;
  v.Shown = false;
  Apply(v);
}

void SPQuestControl::ClaimReward(int section, int index) {
  if (_view.ClaimRunning) return;
  if (section < 0 || static_cast<size_t>(section) >= _view.Sections.size()) return;
  const Section& s = _view.Sections[static_cast<size_t>(section)];
  if (index < 0 || static_cast<size_t>(index) >= s.Rows.size() || !s.Rows[static_cast<size_t>(index)].Claimable) {
    engine::Debug::LogWarning("Quests: quest {0} of list {1} is not claimable", index, static_cast<int>(s.SaveType));
    return;
  }
  // The view holds only display values, so the quest itself is looked up again. The lists may have
  // changed since the rows were built, hence the second range check.
  const std::vector<QuestsData> lists = Lists();
  const auto list =
      std::find_if(lists.begin(), lists.end(), [&](const QuestsData& l) { return l.QuestSaveType == s.SaveType; });
  if (list == lists.end() || static_cast<size_t>(index) >= list->QuestInfos.size()) return;
  View v = _view;
  // Raised before the request, so that an outcome arriving within that call finds the flag set and
  // can clear it.
  v.ClaimRunning = true;
  Apply(v);
  TutorialEvents::OnQuestRewardClaimed.Raise();
  ProgressionRequests::OnQuestClaimRequested.Raise(static_cast<int>(s.SaveType), s.Period, index,
                                                   list->QuestInfos[static_cast<size_t>(index)]);
}

void SPQuestControl::Apply(const View& view) {
  if (_panel) _panel->SetActive(view.Shown);
  _view = view;
}
