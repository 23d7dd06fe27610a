/*
 * Draws the season pass from a View that Compose derives from one Input, which Read gathers from
 * the records and the remote configuration. Bank updates, loaded saves and granted or reverted
 * claims lead to UpdatePanel, while opening, closing, claiming and the tutorial change the view
 * themselves; all of them go through Apply, which fills the parts and keeps the result in _view.
 * The two pending sets bridge the time between a tap and the record that confirms it: they are
 * laid over the stored claim flags, lose a tier when its claim is reverted and are emptied when
 * the saves are loaded.
 */
#include "progression/SeasonPassControl.h"

#include <algorithm>

#include "common/TutorialEvents.h"
#include "platform/engine/Debug.h"
#include "progression/ProgressionRequests.h"
#include "progression/SeasonChange.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// The stored flags may be fewer than the track's tiers; a tier past their end counts as not
// claimed.
bool Flag(const std::vector<bool>& flags, int i) { return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[i]; }
}  // namespace

SeasonPassControl* SeasonPassControl::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("SeasonPassControl", &parent);
  // Activated only after the parts are built and the empty view is applied, so that enabling meets
  // a finished panel.
  root->SetActive(false);
  auto* panel = root->AddComponent<SeasonPassControl>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

SeasonPassControl::Parts SeasonPassControl::BuildParts(engine::GameObject& root) {
  Parts p;
  engine::GameObject* panel = engine::GameObject::Create("PanelTransform", &root.GetTransform());
  auto child = [panel](const char* name) { return engine::GameObject::Create(name, &panel->GetTransform()); };
  p.Panel = panel;
  p.Date = child("SeasonDateText")->AddComponent<engine::Text>();
  p.Points = child("SeasonValueText")->AddComponent<engine::Text>();
  p.Tier = child("SeasonNumbText")->AddComponent<engine::Text>();
  p.Claiming = child("ClaimingReward");
  p.FreeRows = &child("FreeRows")->GetTransform();
  p.PremiumRows = &child("PremiumRows")->GetTransform();
  return p;
}

// Exactly 3600 seconds already read as the end, while 3601 give "1h ". A unit that is 0 is left
// out: 86400 give "1d " and 90000 give "1d 1h ".
std::string SeasonPassControl::DateText(int64_t secondsLeft) {
  if (secondsLeft - 3600 <= 0) return "Season END";
  std::string text;
  const int64_t days = secondsLeft / 86400, hours = (secondsLeft % 86400) / 3600;
  if (days > 0) text += std::to_string(days) + "d ";
  if (hours > 0) text += std::to_string(hours) + "h ";
  return text;
}

// With [0, 300, 800], tier 1 and diff 1 give 800. From tier 2 the next place is outside the list,
// so the tier's own 800 comes back and the points text keeps a target. Before the first tier only
// diff 1 has a value, the first threshold.
int SeasonPassControl::RewardValue(const std::vector<int>& roadValues, int tier, int diff) {
  if (roadValues.empty()) return 0;
  if (tier < 0) return diff == 1 ? roadValues[0] : 0;
  const int at = tier + diff;
  if (at >= 0 && static_cast<size_t>(at) < roadValues.size()) return roadValues[static_cast<size_t>(at)];
  return roadValues[std::min(static_cast<size_t>(tier), roadValues.size() - 1)];
}

SeasonPassControl::View SeasonPassControl::Compose(const Input& in, const std::set<int>& pendingFree,
                                                   const std::set<int>& pendingPremium) {
  using T = Enums::PlayerSavedDataType;
  View v;
  v.Season = in.Season;
  // The view goes back with no rows and SeasonShown false, which also makes ClaimReward refuse.
  if (!in.SeasonInForce || in.Free.RoadValues.empty()) return v;
  v.SeasonShown = true;
  v.DateText = DateText(in.SecondsLeft);
  v.Points = in.Points;
  v.Tier = SeasonChange::LastSatisfiedTier(in.Free.RoadValues, in.Points);
  // Counted from 1 for display, so no tier reached reads "0".
  v.TierText = std::to_string(v.Tier + 1);
  v.PointsText = std::to_string(in.Points) + "/" + std::to_string(RewardValue(in.Free.RoadValues, v.Tier, 1));
  auto rows = [&](const RewardPath& path, const std::vector<bool>& claimed, const std::set<int>& pending, T type) {
    std::vector<PassRewardUIObject::View> out;
    for (int i = 0; i < path.GetStepCount(); ++i) {
      // Both tracks unlock at the free track's thresholds.
      const int threshold = in.Free.GetRoadValue(i).value_or(0);
      const bool done = Flag(claimed, i) || pending.contains(i);
      // The last argument compares the row's index with the tier, not the points with the row's
      // own threshold: with [0, 300, 200] and 250 points the tier is 2, so it is false for row 1
      // although 300 is not reached.
      out.push_back(PassRewardUIObject::Compose(path.GetPathReward(i), i, threshold, type, done, i > v.Tier));
    }
    return out;
  };
  v.Free = rows(in.Free, in.FreeClaimed, pendingFree, T::SeasonFreeReceived);
  v.Premium = rows(in.Premium, in.PremiumClaimed, pendingPremium, T::SeasonPremiumReceived);
  for (const auto* list : {&v.Free, &v.Premium})
    v.ClaimNotifCount += static_cast<int>(std::count_if(
        list->begin(), list->end(), [](const auto& r) { return r.State == PassRewardUIObject::Look::Claimable; }));
  return v;
}

// Returning early leaves SeasonInForce false, which Compose turns into the view without a season.
SeasonPassControl::Input SeasonPassControl::Read() {
  Input in;
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!hub || !remote || !hub->PlayerProgressDataController) return in;
  in.Season = hub->PlayerProgressDataController->ProgressData.Data.ActiveSeasonID;
  // Only the season in force is shown and claimed.
  in.SeasonInForce = in.Season > 0 && remote->GetActiveSeasonId() == in.Season;
  in.Free = remote->GetSeasonPassData(in.Season, 0);
  in.Premium = remote->GetSeasonPassData(in.Season, 1);
  in.SecondsLeft = SeasonChange::SecondsLeft(in.Season);
  // Only a missing or unreadable end takes the season out of force here; one whose end has passed
  // has 0 seconds and stays.
  if (in.SecondsLeft < 0) in.SeasonInForce = false;
  if (hub->BankDataController) in.Points = hub->BankDataController->BankData.Data.BattleTokens;
  if (SeasonPassProgressDataController* pass = hub->SeasonPassProgressController) {
    if (SingleSeasonData* season = pass->GetPlayerProgressData(in.Season)) {
      for (int track : {0, 1}) {
        SingleSeasonTrackData* t = SeasonPassProgressDataController::GetTrackProgress(*season, track);
        // Track 0 is the free one, 1 the premium one. A track without stored progress leaves its
        // list empty, which Flag reads as nothing claimed.
        if (t && t->Progress) (track == 0 ? in.FreeClaimed : in.PremiumClaimed) = *t->Progress;
      }
    }
  }
  return in;
}

void SeasonPassControl::OnEnable() {
  using T = Enums::PlayerSavedDataType;
  _subscriptions += ProgressionRequests::OnPassRowClaimPressed.Subscribe(this, [this](T type, int index) {
    if (type == T::SeasonFreeReceived) ClaimReward(index, false);
    if (type == T::SeasonPremiumReceived) ClaimReward(index, true);
  });
  // Lowers only the notice. The pending marks stay, so a claimed row does not turn claimable again
  // before the record catches up.
  _subscriptions += CloudCodeManager::OnClaimProcessingEnded.Subscribe(this, [this] {
    View v = _view;
    v.ClaimingShown = false;
    Apply(v);
  });
  _subscriptions += CloudCodeManager::OnSeasonPassClaimReverted.Subscribe(
      this, [this](int track, int step) { RevertLocalChanges(track, step); });
  _subscriptions += CloudCodeManager::OnSeasonPassRewardGranted.Subscribe(
      this, [this](const SingleRewardContent&, int) { UpdatePanel(); });
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] { UpdatePanel(); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] {
    // From a full load on, the record alone decides; a mark left over would show a tier as claimed
    // against it.
    _pendingFree.clear();
    _pendingPremium.clear();
    UpdatePanel();
  });
}

void SeasonPassControl::OnDisable() { _subscriptions.Clear(); }

// Compose fills only what follows from the season's data, so the panel's own fields are carried
// over by hand. A new field of that kind has to be added here, or each refresh resets it to its
// default.
void SeasonPassControl::UpdatePanel() {
  View v = Compose(Read(), _pendingFree, _pendingPremium);
  v.Shown = _view.Shown;
  v.ClaimingShown = _view.ClaimingShown;
  v.Scrolling = _view.Scrolling;
  v.ScrollValue = _view.ScrollValue;
  v.QuestsTabEnabled = _view.QuestsTabEnabled;
  Apply(v);
}

void SeasonPassControl::TutorialStart() {
  if (_view.Scrolling) return;
  _tutorial = TutorialScroll();
}

engine::Task<void> SeasonPassControl::TutorialScroll() {
  View v = _view;
  v.Scrolling = true;
  v.QuestsTabEnabled = false;
  Apply(v);
  co_await engine::Delay(0.05f).Guard(this);
  TutorialEvents::OnSeasonPassRewardsDisplayed.Raise();
  // Taken afresh after the wait: a refresh may have replaced _view meanwhile, and writing back the
  // earlier copy would undo it.
  v = _view;
  v.Scrolling = false;
  v.ScrollValue = 0;
  v.QuestsTabEnabled = true;
  Apply(v);
}

void SeasonPassControl::Open() {
  if (_view.Shown) return;
  // Scroll position and tab state are not carried over, so each opening starts from the defaults
  // of View.
  View v = Compose(Read(), _pendingFree, _pendingPremium);
  v.Shown = true;
  v.ClaimingShown = _view.ClaimingShown;
  ProgressionRequests::OnMenuStateRequested.Raise(Enums::UIState::SeasonPass);
  Apply(v);
  TutorialEvents::OnSeasonPassButtonPressed.Raise();
}

// Only visibility changes; rows and pending marks remain, so an answer that comes while the panel
// is closed still finds them.
void SeasonPassControl::Close() {
  if (!_view.Shown || _view.Scrolling) return;
  View v = _view;
  v.Shown = false;
  ProgressionRequests::OnMenuStateRequested.Raise(Enums::UIState::Home);
  Apply(v);
  TutorialEvents::OnSeasonPassButtonClosed.Raise();
}

void SeasonPassControl::ClaimReward(int index, bool isPremium) {
  // This refers into _view, so it must not be used once Apply has replaced the view.
  const std::vector<PassRewardUIObject::View>& rows = isPremium ? _view.Premium : _view.Free;
  // The view already includes the pending marks, so a second tap on the same tier ends here.
  if (!_view.SeasonShown || index < 0 || static_cast<size_t>(index) >= rows.size() ||
      rows[static_cast<size_t>(index)].State != PassRewardUIObject::Look::Claimable) {
    engine::Debug::LogWarning("Season pass: tier {0} of track {1} is not claimable", index, isPremium ? 1 : 0);
    return;
  }
  TutorialEvents::OnSeasonPassRewardClaimed.Raise(index);
  (isPremium ? _pendingPremium : _pendingFree).insert(index);
  View v = Compose(Read(), _pendingFree, _pendingPremium);
  v.Shown = _view.Shown;
  v.ClaimingShown = true;
  Apply(v);
  // Comes last, so that an answer arriving within the call finds the row marked and the notice
  // shown, and can undo both.
  ProgressionRequests::OnSeasonPassClaimRequested.Raise(v.Season, index, isPremium ? 1 : 0);
}

// Removing a tier that is not marked changes nothing; after the redraw the row follows the stored
// flag again.
void SeasonPassControl::RevertLocalChanges(int track, int index) {
  (track == 1 ? _pendingPremium : _pendingFree).erase(index);
  UpdatePanel();
}

// Row objects are reused: missing ones are created, surplus ones hidden and never removed. With 10
// rows and 8 views the last 2 are switched off, and a view without a season hides them all.
void SeasonPassControl::ApplyRows(engine::Transform* parent, std::vector<engine::Ref<PassRewardUIObject>>& rows,
                                  const std::vector<PassRewardUIObject::View>& views) {
  if (!parent) return;
  while (rows.size() < views.size()) rows.emplace_back(PassRewardUIObject::Create(*parent));
  for (size_t i = 0; i < rows.size(); ++i) {
    PassRewardUIObject* row = rows[i].Get();
    // An empty reference is passed over, not replaced by a new row.
    if (!row) continue;
    row->GetGameObject().SetActive(i < views.size());
    if (i < views.size()) row->Apply(views[i]);
  }
}

void SeasonPassControl::Apply(const View& view) {
  if (_parts.Date) _parts.Date->SetText(view.DateText);
  if (_parts.Points) _parts.Points->SetText(view.PointsText);
  if (_parts.Tier) _parts.Tier->SetText(view.TierText);
  if (_parts.Claiming) _parts.Claiming->SetActive(view.ClaimingShown);
  ApplyRows(_parts.FreeRows.Get(), _freeRows, view.Free);
  ApplyRows(_parts.PremiumRows.Get(), _premiumRows, view.Premium);
  // Switched after texts and rows are filled, so the panel appears with its content in place.
  if (_parts.Panel) _parts.Panel->SetActive(view.Shown);
  _view = view;
}

// Gives null while there is no first free row or it has no claim button. Though const, it adds a
// RectTransform to the button's object when that has none.
engine::RectTransform* SeasonPassControl::GetTutorialRewardTransform() const {
  PassRewardUIObject* row = _freeRows.empty() ? nullptr : _freeRows.front().Get();
  engine::Button* claim = row ? row->GetParts().Claim.Get() : nullptr;
  if (!claim) return nullptr;
  engine::GameObject& object = claim->GetGameObject();
  if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect;
  return object.AddComponent<engine::RectTransform>();
}
