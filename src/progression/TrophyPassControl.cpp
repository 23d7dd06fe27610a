/*
 * Shows the trophy road and turns presses on its rows into claim requests. UpdatePanel reads the
 * claimed flags, the trophy count and the road, Compose turns them into a View without touching
 * any widget, and Apply draws that View and stores it. Claims still waiting for an answer sit in
 * _pending, which Compose counts as claimed until the flow reports that the road call has settled.
 * Opening, closing and the tutorial's scroll change only their own fields of the stored View.
 */
#include "progression/TrophyPassControl.h"

#include "common/TutorialEvents.h"
#include "platform/engine/Debug.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/SeasonChange.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"

TrophyPassControl* TrophyPassControl::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TrophyPassControl", &parent);
  // Held inactive so that the component is enabled, and starts to react to events, only after its
  // parts exist and the blank view is drawn.
  root->SetActive(false);
  auto* panel = root->AddComponent<TrophyPassControl>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

TrophyPassControl::Parts TrophyPassControl::BuildParts(engine::GameObject& root) {
  Parts p;
  engine::GameObject* panel = engine::GameObject::Create("PanelTransform", &root.GetTransform());
  p.Panel = panel;
  p.Trophies = engine::GameObject::Create("TrophiesText", &panel->GetTransform())->AddComponent<engine::Text>();
  p.Step = engine::GameObject::Create("StepText", &panel->GetTransform())->AddComponent<engine::Text>();
  p.Rows = &engine::GameObject::Create("Rows", &panel->GetTransform())->GetTransform();
  return p;
}

TrophyPassControl::View TrophyPassControl::Compose(const RewardPath& road, const std::vector<bool>& claimed,
                                                   int trophies, const std::set<int>& pending) {
  View v;
  v.Trophies = trophies;
  v.Step = SeasonChange::LastSatisfiedTier(road.RoadValues, trophies);
  for (int i = 0; i < road.GetStepCount(); ++i) {
    // The claimed list may be shorter than the road; a step without an entry counts as unclaimed.
    // A pending index counts as claimed, which keeps its row from being offered again.
    const bool done =
        (static_cast<size_t>(i) < claimed.size() && claimed[static_cast<size_t>(i)]) || pending.contains(i);
    v.Rows.push_back(PassRewardUIObject::Compose(road.GetPathReward(i), i, road.GetRoadValue(i).value_or(0),
                                                 Enums::PlayerSavedDataType::TrophyReceived, done, i > v.Step));
    // Only the first hit is kept, since the index starts at -1 and is not negative afterwards.
    if (v.ClaimableIndex < 0 && v.Rows.back().State == PassRewardUIObject::Look::Claimable) v.ClaimableIndex = i;
  }
  // The summary: the first claimable row's threshold, else the next one past the step.
  int current = 0, next = 0;
  if (!road.RoadValues.empty()) {
    const auto at = [&](int i) { return road.RoadValues[static_cast<size_t>(i)]; };
    const int last = road.GetStepCount() - 1;
    current = v.Step < 0 ? 0 : at(v.Step);
    next = v.ClaimableIndex >= 0 ? at(v.ClaimableIndex) : v.Step < 0 ? at(0) : at(std::min(v.Step + 1, last));
  }
  // With thresholds 10, 20, 30 and 25 trophies, Step is 1 (zero-based). If row 1 is the first
  // claimable, current and next are both 20 and the summary reads step 2, "25/20". With nothing to
  // claim, next is 30 and it reads step 2, "25/30". With 5 trophies Step is -1, so the number 0 is
  // raised to 1 beside "5/10".
  const int stepNumber = current < next ? v.Step + 1 : v.ClaimableIndex + 1;
  v.StepText = std::to_string(stepNumber < 1 ? 1 : stepNumber);
  v.TrophiesText = std::to_string(trophies) + "/" + std::to_string(next);
  return v;
}

void TrophyPassControl::OnEnable() {
  _subscriptions +=
      ProgressionRequests::OnPassRowClaimPressed.Subscribe(this, [this](Enums::PlayerSavedDataType type, int index) {
        // The row event carries the track's type because other tracks may raise it too; only the
        // trophy type belongs to this panel.
        if (type == Enums::PlayerSavedDataType::TrophyReceived) ClaimReward(index);
      });
  // The event names the function but no row, so all marks are dropped together, and only for the
  // road's own function.
  _subscriptions += ProgressionFlow::OnClaimSettled.Subscribe(this, [this](const std::string& function) {
    if (function != "claimTrophyRoad") return;
    // The road record holds the answer now (a refusal cleared its mark).
    _pending.clear();
    UpdatePanel();
  });
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] { UpdatePanel(); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { UpdatePanel(); });
}

void TrophyPassControl::OnDisable() { _subscriptions.Clear(); }

// Missing records or configuration are drawn as no claims, zero trophies or an empty road, so this
// can run before loading has finished.
void TrophyPassControl::UpdatePanel() {
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  std::vector<bool> claimed;
  int trophies = 0;
  if (hub && hub->TrophyRoadProgressController && hub->TrophyRoadProgressController->GetPlayerProgressData())
    claimed = *hub->TrophyRoadProgressController->GetPlayerProgressData();
  if (hub && hub->BankDataController) trophies = hub->BankDataController->BankData.Data.PlayerTrophies;
  View v = Compose(remote ? remote->GetTrophyPathData() : RewardPath{}, claimed, trophies, _pending);
  // Compose leaves these three fields at their defaults. Without carrying them over, a bank update
  // while the panel is open would hide it and end the wait in Close.
  v.Shown = _view.Shown;
  v.Scrolling = _view.Scrolling;
  v.ScrollValue = _view.ScrollValue;
  Apply(v);
}

void TrophyPassControl::Open() {
  if (_view.Shown) return;
  TutorialEvents::OnTrophyRoadOpen.Raise();
  ProgressionRequests::OnMenuStateRequested.Raise(Enums::UIState::TrophyPass);
  View v = _view;
  v.Shown = true;
  Apply(v);
  // Recomputed before the check below, so that ClaimableIndex reflects the present records and not
  // the last draw.
  UpdatePanel();
  // Opened on its first row, claimable: the tutorial's scroll there.
  if (_view.ClaimableIndex == 0) TutorialStart();
}

void TrophyPassControl::Close() {
  // A close during the tutorial's scroll is dropped, not queued. Past this check, the closed event
  // is raised after Apply, so its listeners find the panel already hidden.
  if (!_view.Shown || _view.Scrolling) return;
  View v = _view;
  v.Shown = false;
  ProgressionRequests::OnMenuStateRequested.Raise(Enums::UIState::Home);
  Apply(v);
  TutorialEvents::OnTrophyRoadClosed.Raise();
}

void TrophyPassControl::ClaimReward(int index) {
  // The check uses the rows as last drawn. After a first press the row is pending and no longer
  // claimable, so a repeated press ends here with a warning.
  if (index < 0 || static_cast<size_t>(index) >= _view.Rows.size() ||
      _view.Rows[static_cast<size_t>(index)].State != PassRewardUIObject::Look::Claimable) {
    engine::Debug::LogWarning("Trophy road: step {0} is not claimable", index);
    return;
  }
  TutorialEvents::OnClaimRewardPressed.Raise();
  TutorialEvents::OnTrophyRoadRewardClaimed.Raise(index);
  // Marked before the request is raised: if the claim settled during that call, a mark set
  // afterwards would miss the clearing and keep the row blocked.
  _pending.insert(index);
  UpdatePanel();
  ProgressionRequests::OnTrophyRoadClaimRequested.Raise(index);
}

void TrophyPassControl::TutorialStart() {
  // TutorialScroll sets this flag before it waits, so a second start in the meantime does nothing.
  if (_view.Scrolling) return;
  _tutorial = TutorialScroll();
}

engine::Task<void> TrophyPassControl::TutorialScroll() {
  View v = _view;
  v.Scrolling = true;
  Apply(v);
  // The rows are laid out by the end of the frame.
  co_await engine::Delay(0).Guard(this);
  // Copied again after the wait, because UpdatePanel may have replaced the rows meanwhile and the
  // older copy would bring the old ones back.
  v = _view;
  v.Scrolling = false;
  v.ScrollValue = 0;
  Apply(v);
  TutorialEvents::OnTrophyRoadDisplayed.Raise();
}

void TrophyPassControl::ClaimRewardMenu() {
  UpdatePanel();
  // The bounds check also rejects the -1 that stands for no claimable row, in which case the road
  // opens. If row 3 is the first claimable, it is claimed without opening the panel.
  const auto claimable = [this](int i) {
    return i >= 0 && static_cast<size_t>(i) < _view.Rows.size() &&
           _view.Rows[static_cast<size_t>(i)].State == PassRewardUIObject::Look::Claimable;
  };
  // Row 0 is the tutorial's: the road opens on it.
  if (claimable(0) || !claimable(_view.ClaimableIndex)) {
    Open();
    return;
  }
  ClaimReward(_view.ClaimableIndex);
}

void TrophyPassControl::Apply(const View& view) {
  if (_parts.Trophies) _parts.Trophies->SetText(view.TrophiesText);
  if (_parts.Step) _parts.Step->SetText(view.StepText);
  if (_parts.Rows) {
    while (_rows.size() < view.Rows.size()) _rows.emplace_back(PassRewardUIObject::Create(*_parts.Rows));
    // Row objects are reused and the list does not shrink. If the road goes from 12 steps to 10,
    // rows 10 and 11 are switched off and stay ready for a longer road.
    for (size_t i = 0; i < _rows.size(); ++i) {
      PassRewardUIObject* row = _rows[i].Get();
      if (!row) continue;
      row->GetGameObject().SetActive(i < view.Rows.size());
      if (i < view.Rows.size()) row->Apply(view.Rows[i]);
    }
  }
  if (_parts.Panel) _parts.Panel->SetActive(view.Shown);
  _view = view;
}

// Despite being const, this can change the scene: a claim button without a RectTransform is given
// one, which later calls then find.
engine::RectTransform* TrophyPassControl::GetTutorialRewardTransform() const {
  PassRewardUIObject* row = _rows.empty() ? nullptr : _rows.front().Get();
  engine::Button* claim = row ? row->GetParts().Claim.Get() : nullptr;
  if (!claim) return nullptr;
  engine::GameObject& object = claim->GetGameObject();
  if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect;
  return object.AddComponent<engine::RectTransform>();
}
