#include "shop/RewardLadderPanel.h"

#include <algorithm>

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "services/TextLocalizationManager.h"
#include "shop/Requests.h"
#include "shop/SingleShopItem.h"

namespace {
constexpr int kBigReward = 10;  // the path's entry of the big reward; the bar counts to it

std::string WaitTerm() {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation("REWARDLADDER_WAIT") : std::string("REWARDLADDER_WAIT");
}
}  // namespace

RewardLadderPanel* RewardLadderPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("RewardLadderPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<RewardLadderPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

RewardLadderPanel::Parts RewardLadderPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  parts.Content = content;
  engine::Transform& at = content->GetTransform();
  for (int i = 0; i < TaskCountOnScreen; ++i) {
    engine::GameObject* row = engine::GameObject::Create("Row/" + std::to_string(i), &at);
    parts.RowTexts[i] = engine::GameObject::Create("Text", &row->GetTransform())->AddComponent<engine::Text>();
    parts.RowClaims[i] = engine::GameObject::Create("Claim", &row->GetTransform())->AddComponent<engine::Button>();
  }
  engine::GameObject* mega = engine::GameObject::Create("MegaReward", &at);
  parts.Mega = mega->AddComponent<engine::Text>();
  parts.MegaClaim = engine::GameObject::Create("Claim", &mega->GetTransform())->AddComponent<engine::Button>();
  parts.Progress = engine::GameObject::Create("Progress", &at)->AddComponent<engine::Text>();
  parts.Complete = engine::GameObject::Create("Complete", &at);
  parts.Time = engine::GameObject::Create("Time", &parts.Complete->GetTransform())->AddComponent<engine::Text>();
  parts.Grant = engine::GameObject::Create("Grant", &at)->AddComponent<engine::Text>();
  return parts;
}

std::string RewardLadderPanel::RowText(const SingleRewardContent& bundle) {
  if (bundle.RewardContentType != Enums::RewardContentType::Single) return bundle.Name;
  if (bundle.Reward.empty()) return "";
  const SingleReward& first = bundle.Reward.front();
  if (first.RewardType == Enums::RewardType::CharacterToken) {
    if (GameDataManager* data = GameDataManager::Instance())
      if (const CharacterData* hero = data->GetCharacterDataWithID(first.RewardID)) return hero->CharacterName;
    return "hero " + std::to_string(first.RewardID);
  }
  return engine::ShortestText(first.MinAmount) + " - " + engine::ShortestText(first.MaxAmount);
}

RewardLadderPanel::View RewardLadderPanel::Compose(const LadderModel& ladder, const std::string& waitText) {
  View view;
  if (!ladder.Built) return view;
  const auto& path = ladder.Path.PathRewards;
  const int size = static_cast<int>(path.size());
  const int index = ladder.Index;
  view.Progress = std::to_string(index) + "/" + std::to_string(kBigReward);
  if (size > kBigReward) view.Mega = RowText(path[kBigReward]);
  view.MegaActs = index >= kBigReward && index < size;
  view.EndShown = index >= size - 1;
  if (!view.EndShown) {
    const int screen = std::min(index / TaskCountOnScreen, 1);
    for (int i = 0; i < TaskCountOnScreen; ++i) {
      const int step = i + TaskCountOnScreen * screen;
      if (step >= size) break;
      Row row;
      row.Step = step;
      row.State = step < index ? RowState::Completed : step == index ? RowState::ReadyToWatch : RowState::Locked;
      row.Text = RowText(path[step]);
      view.Rows.push_back(std::move(row));
    }
  }
  if (ladder.Finished) {
    view.CompleteShown = true;
    view.TimeText = waitText + "\n" + std::to_string(ladder.HoursLeft) + "H";
  }
  return view;
}

void RewardLadderPanel::OnEnable() {
  _subscriptions += ShopFlow::OnLadderChanged.Subscribe(this, [this](const LadderModel& l) { Changed(l); });
  _subscriptions += ShopFlow::OnLadderClaimAnswered.Subscribe(this, [this](const PurchaseOutcome& o) { Answered(o); });
  for (int i = 0; i < TaskCountOnScreen; ++i)
    if (_parts.RowClaims[i])
      _subscriptions += _parts.RowClaims[i]->OnClick.Subscribe(this, [this, i] { ClaimPressed(i); });
  if (_parts.MegaClaim) _subscriptions += _parts.MegaClaim->OnClick.Subscribe(this, [this] { ClaimPressed(-1); });
}

void RewardLadderPanel::Open() {
  if (!_ladder.Built) {
    engine::Debug::Log("Reward Ladder Not inited yet");
    return;
  }
  View view = Compose(_ladder, WaitTerm());
  view.Shown = true;
  Apply(view);
  ShopRequests::OnLadderOpened.Raise(true);
}

void RewardLadderPanel::Close() {
  View view = _view;
  view.Shown = false;
  Apply(view);
}

void RewardLadderPanel::Changed(const LadderModel& ladder) {
  _ladder = ladder;
  View view = Compose(ladder, WaitTerm());
  view.Shown = _view.Shown;
  view.Grant = _view.Grant;
  view.LastEffect = _view.LastEffect;
  Apply(view);
}

void RewardLadderPanel::ClaimPressed(int row) {
  if (!_view.Shown || _waiting) return;
  int step = -1;
  if (row < 0) {
    // The big reward acts only once the ten steps are claimed.
    if (_view.MegaActs) step = _ladder.Index;
  } else if (row < static_cast<int>(_view.Rows.size()) && _view.Rows[row].State == RowState::ReadyToWatch) {
    step = _view.Rows[row].Step;
  }
  if (step < 0) {
    View view = _view;
    view.LastEffect = Effect::Fail;
    Apply(view);
    return;
  }
  _waiting = true;
  ShopRequests::OnLadderClaimRequested.Raise(step);
}

void RewardLadderPanel::Answered(const PurchaseOutcome& outcome) {
  _waiting = false;
  View view = _view;
  if (outcome.Granted) {
    view.Grant = SingleShopItem::GrantText(outcome.Rewards);
    view.LastEffect = Effect::Success;
  } else {
    view.LastEffect = Effect::Fail;
  }
  Apply(view);
}

void RewardLadderPanel::Apply(const View& view) {
  for (int i = 0; i < TaskCountOnScreen; ++i) {
    const bool has = i < static_cast<int>(view.Rows.size());
    if (_parts.RowTexts[i]) {
      _parts.RowTexts[i]->SetText(has ? view.Rows[i].Text : std::string());
      _parts.RowTexts[i]->GetGameObject().GetTransform().GetParent()->GetGameObject().SetActive(has);
    }
    if (_parts.RowClaims[i]) _parts.RowClaims[i]->SetInteractable(has && view.Rows[i].State != RowState::Locked);
  }
  if (_parts.Mega) _parts.Mega->SetText(view.Mega);
  if (_parts.Progress) _parts.Progress->SetText(view.Progress);
  if (_parts.Complete) _parts.Complete->SetActive(view.CompleteShown);
  if (_parts.Time) _parts.Time->SetText(view.TimeText);
  if (_parts.Grant) _parts.Grant->SetText(view.Grant);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}
