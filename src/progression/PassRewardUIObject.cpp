/*
 * Turns a reward bundle and its progress into one drawn row. Compose works out a View from the
 * data, and Apply writes that View to the child objects and keeps it as _view. A press on the
 * claim button is checked against that stored View and then passed on as an event, so the row
 * itself grants nothing.
 */
#include "progression/PassRewardUIObject.h"

#include "common/GameDataManager.h"
#include "platform/engine/Numbers.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardPathManager.h"
#include "services/TextLocalizationManager.h"

namespace {
// Without a localization manager the key itself is returned, so the row still has a name to show.
std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}
}  // namespace

PassRewardUIObject* PassRewardUIObject::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("PassRewardUIObject", &parent);
  // Kept inactive until the parts exist, because OnEnable subscribes to the claim button only if
  // it is already set.
  root->SetActive(false);
  auto* row = root->AddComponent<PassRewardUIObject>();
  row->_parts = BuildParts(*root);
  row->Apply(View{});
  root->SetActive(true);
  return row;
}

PassRewardUIObject::Parts PassRewardUIObject::BuildParts(engine::GameObject& root) {
  Parts p;
  auto child = [&root](const char* name) { return engine::GameObject::Create(name, &root.GetTransform()); };
  p.Name = child("RewardName")->AddComponent<engine::Text>();
  p.Value = child("RewardValue")->AddComponent<engine::Text>();
  p.Step = child("PassProgressObject")->AddComponent<engine::Text>();
  p.InfoButton = child("InfoPanel");
  p.ClaimIcon = child("ClaimIcon");
  p.LockParent = child("LockParent");
  p.ButtonParent = child("ButtonParent");
  p.Claim = engine::GameObject::Create("ClaimButton", &p.ButtonParent->GetTransform())->AddComponent<engine::Button>();
  return p;
}

PassRewardUIObject::View PassRewardUIObject::Compose(const SingleRewardContent* bundle, int index, int threshold,
                                                     Enums::PlayerSavedDataType eventType, bool claimed, bool locked) {
  View v;
  v.Index = index;
  v.EventType = eventType;
  v.Threshold = threshold;
  v.State = claimed ? Look::Claimed : locked ? Look::Locked : Look::Claimable;
  // Without a bundle the row still has its index, threshold and look, but no name or value.
  if (!bundle) return v;
  // A Single bundle with no rewards is drawn as a box too, which also keeps front() below from
  // being called on an empty list.
  if (bundle->RewardContentType != Enums::RewardContentType::Single || bundle->Reward.empty()) {
    v.Box = true;
    v.Name = Translate(bundle->Name);
    return v;
  }
  const SingleReward& first = bundle->Reward.front();
  v.RewardType = first.RewardType;
  v.RewardID = first.RewardID;
  // A reward of 10 to 25 reads "+25".
  v.Value = "+" + engine::ShortestText(first.MaxAmount);
  if (first.RewardType == Enums::RewardType::CharacterToken) {
    GameDataManager* data = GameDataManager::Instance();
    // A negative ID is not looked up. Without a hero the name stays empty, and the bundle's own
    // name is not used instead.
    const CharacterData* hero = data && first.RewardID >= 0 ? data->GetCharacterDataWithID(first.RewardID) : nullptr;
    v.Name = hero ? hero->CharacterName : std::string();
  } else {
    v.Name = Translate(bundle->Name);
  }
  return v;
}

void PassRewardUIObject::OnEnable() {
  if (_parts.Claim) _subscriptions += _parts.Claim->OnClick.Subscribe(this, [this] { ClaimPressed(); });
}

void PassRewardUIObject::OnDisable() { _subscriptions.Clear(); }

void PassRewardUIObject::ClaimPressed() {
  using T = Enums::PlayerSavedDataType;
  // A press only raises the request: the look stays claimable until a new View is applied.
  if (_view.State != Look::Claimable) return;
  if (_view.EventType != T::TrophyReceived && _view.EventType != T::SeasonFreeReceived &&
      _view.EventType != T::SeasonPremiumReceived)
    return;
  ProgressionRequests::OnPassRowClaimPressed.Raise(_view.EventType, _view.Index);
}

void PassRewardUIObject::Apply(const View& view) {
  if (_parts.Name) _parts.Name->SetText(view.Name);
  if (_parts.Value) _parts.Value->SetText(view.Value);
  // The index counts from 0 and the shown step from 1, so threshold 100 at index 4 reads "100 5".
  if (_parts.Step) _parts.Step->SetText(std::to_string(view.Threshold) + " " + std::to_string(view.Index + 1));
  if (_parts.InfoButton) _parts.InfoButton->SetActive(view.Box);
  if (_parts.ClaimIcon) _parts.ClaimIcon->SetActive(view.State == Look::Claimed);
  if (_parts.LockParent) _parts.LockParent->SetActive(view.State == Look::Locked);
  if (_parts.ButtonParent) _parts.ButtonParent->SetActive(view.State == Look::Claimable);
  if (_parts.Claim) _parts.Claim->SetInteractable(view.State == Look::Claimable);
  _view = view;
}
