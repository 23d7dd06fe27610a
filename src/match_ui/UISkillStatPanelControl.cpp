/*
 * Runs the popup from offer to answer. An offer event stores the controller that raised it and
 * starts Opening, which fills the cards one after another and then makes them pressable.
 * ClosePopup gets the index of the picked card, locks the cards and starts Closing, which hides
 * everything and hands the index to the stored controller. The cards are built once, under a child
 * object that is shown and hidden.
 */
#include "match_ui/UISkillStatPanelControl.h"

#include "heroes/SkillStatController.h"
#include "match_ui/UISkillStatObject.h"
#include "platform/engine/GameObject.h"
#include "sound/SoundManager.h"

UISkillStatPanelControl* UISkillStatPanelControl::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("UISkillStatPanelControl", &parent);
  engine::GameObject* popup = engine::GameObject::Create("PanelParent", &root->GetTransform());
  popup->AddComponent<engine::RectTransform>()->SetSizeDelta({500, 420});
  // Only the child is hidden: the component sits on the root, so hiding the popup does not switch
  // off the object that listens for offers.
  popup->SetActive(false);
  return root->AddComponent<UISkillStatPanelControl>();
}

void UISkillStatPanelControl::Awake() {
  _instance = this;
  if (engine::Transform* popup = GetTransform().Find("PanelParent"))
    _panelParent = popup->GetGameObject().GetComponent<engine::RectTransform>();
}

void UISkillStatPanelControl::OnDestroy() {
  // Cleared only if it still points here, so the late destruction of an older panel leaves a newer
  // one registered.
  if (_instance.Get() == this) _instance.Reset();
}

void UISkillStatPanelControl::OnEnable() {
  _subscriptions += SkillStatController::OnSkillOfferOpened.Subscribe(this, [this](SkillStatController* stats) {
    if (!stats) return;
    _offerOwner = stats;
    OpenPopup(stats->SelectableSkillTypes(), {0, 0});
  });
}

void UISkillStatPanelControl::OnDisable() { _subscriptions.Clear(); }

void UISkillStatPanelControl::Start() { SetUp(); }

void UISkillStatPanelControl::SetUp() {
  // Start and OpenPopup both come here and the first one builds. Without a panel parent the flag
  // stays false, so a later call can try again.
  if (_isSetUp || !_panelParent) return;
  _isSetUp = true;
  _panelParent->SetWidth(560);
  for (int i = 0; i < 2; ++i) _uiSkillStatObject[i] = UISkillStatObject::Create(_panelParent->GetTransform(), this, i);
}

UISkillStatObject* UISkillStatPanelControl::Card(int index) const {
  return index >= 0 && index < 2 ? _uiSkillStatObject[index].Get() : nullptr;
}

bool UISkillStatPanelControl::IsOpen() const { return _panelParent && _panelParent->GetGameObject().ActiveSelf(); }

void UISkillStatPanelControl::OpenPopup(const std::vector<Enums::StatTypes>& selectableSkillTypes,
                                        const std::array<int, 2>& upgradeLevel) {
  SetUp();
  StartCoroutine(Opening(selectableSkillTypes, upgradeLevel));
}

// The parameters are copies because the body goes on after OpenPopup has returned, when its
// references may no longer be valid.
engine::Routine UISkillStatPanelControl::Opening(std::vector<Enums::StatTypes> skills, std::array<int, 2> levels) {
  if (_panelParent) _panelParent->GetGameObject().SetActive(true);
  if (SoundManager* sound = SoundManager::Instance())
    sound->GameplaySoundPlay(Enums::GameplaySoundTypes::SelectedAbility);
  // A pass waits even when its card got no skill, so the buttons come on about 0.05 + 0.05 + 0.15
  // = 0.25 seconds after the popup appears.
  for (int i = 0; i < 2; ++i) {
    if (UISkillStatObject* card = Card(i))
      if (i < static_cast<int>(skills.size())) card->Initialize(skills[i], levels[i], i);
    co_await engine::WaitForSeconds(CardInterval);
  }
  co_await engine::WaitForSeconds(ButtonsDelay);
  for (int i = 0; i < 2; ++i)
    if (UISkillStatObject* card = Card(i)) card->ActivatedButton();
}

void UISkillStatPanelControl::ClosePopup(int selectIndex) {
  // Both cards stop taking taps before anything else, so a second tap cannot pick again.
  for (int i = 0; i < 2; ++i)
    if (UISkillStatObject* card = Card(i)) card->DeactivatedButton();
  StartCoroutine(Closing(selectIndex));
}

engine::Routine UISkillStatPanelControl::Closing(int selectIndex) {
  for (int i = 0; i < 2; ++i)
    if (UISkillStatObject* card = Card(i)) {
      card->GetGameObject().SetActive(false);
      card->GetTransform().SetLocalScale(engine::Vector3::One());
    }
  if (_panelParent) _panelParent->GetGameObject().SetActive(false);
  // The owner is taken out and cleared before the call. If SelectSkill raises the next offer at
  // once, the owner stored by that offer is not wiped afterwards.
  SkillStatController* owner = _offerOwner.Get();
  _offerOwner.Reset();
  if (owner) owner->SelectSkill(selectIndex);
  co_await engine::WaitForSeconds(CloseWait);
}
