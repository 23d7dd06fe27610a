/*
 * Builds and animates one selectable skill card. Create leaves it hidden and locked; Initialize
 * fills it from the skill data and shows it, still locked, until ActivatedButton makes it
 * pressable. A click then hands the card's number to the owning panel's ClosePopup. AnimatedObject
 * plays a separate flourish on the card and its picture.
 */
#include "match_ui/UISkillStatObject.h"

#include <algorithm>

#include "common/GameDataManager.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"
#include "services/TextLocalizationManager.h"

namespace {
// Falls back to the key itself when no localization manager exists, so the text is not left blank.
std::string Translate(const std::string& key) {
  TextLocalizationManager* texts = TextLocalizationManager::Instance();
  return texts ? texts->GetKeyTranslation(key) : key;
}
}  // namespace

UISkillStatObject* UISkillStatObject::Create(engine::Transform& parent, UISkillStatPanelControl* panel, int index) {
  engine::GameObject* root = engine::GameObject::Create("UISkillStatObject" + std::to_string(index), &parent);
  auto* card = root->AddComponent<UISkillStatObject>();
  card->_panel = panel;
  card->AnimatedRoot = root->AddComponent<engine::RectTransform>();
  engine::GameObject* button = engine::GameObject::Create("SelectButton", &root->GetTransform());
  card->SelectButton = button->AddComponent<engine::Button>();
  button->AddComponent<engine::Image>();
  card->_clickSubscription = card->SelectButton->OnClick.Subscribe(card, [card] { card->SelectSkillStat(); });
  engine::GameObject* image = engine::GameObject::Create("SkillImage", &root->GetTransform());
  card->SkillPicture = image->AddComponent<engine::Image>();
  card->SkillName = engine::GameObject::Create("SkillName", &root->GetTransform())->AddComponent<engine::Text>();
  card->SkillInfo = engine::GameObject::Create("SkillInfo", &root->GetTransform())->AddComponent<engine::Text>();
  card->Shiny = engine::GameObject::Create("Shiny", &root->GetTransform());
  card->SelectNumb = index;
  // Must follow the SelectButton assignment, because SetPressable does nothing without a button.
  card->SetPressable(false);
  root->SetActive(false);
  return card;
}

void UISkillStatObject::SetPressable(bool pressable) {
  engine::Button* button = SelectButton.Get();
  if (!button) return;
  button->SetInteractable(pressable);
  // The button is dimmed to 65 percent opacity while locked, so its look follows its state.
  if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->SetAlpha(pressable ? 1.0f : 0.65f);
}

void UISkillStatObject::ActivatedButton() { SetPressable(true); }
void UISkillStatObject::DeactivatedButton() { SetPressable(false); }

void UISkillStatObject::Initialize(Enums::StatTypes skillTypes, int level, int selectNumb) {
  GetGameObject().SetActive(true);
  DeactivatedButton();
  SelectNumb = selectNumb;
  // Staggers cards by a quarter second: card 0 gets 0, card 2 gets 0.5.
  _shineDelay = selectNumb > 0 ? selectNumb * 0.25f : 0.0f;
  GameDataManager* data = GameDataManager::Instance();
  const SkillData* skill = data ? data->GetSkillData(skillTypes) : nullptr;
  // Without skill data the card still appears, with its earlier picture and texts.
  if (skill) {
    if (SkillPicture && !skill->SkillImage.empty()) {
      // Levels beyond the last picture reuse it: with three pictures, level 5 picks index 2, and a
      // negative level picks 0. The empty check above matters, because the upper bound would
      // otherwise be -1.
      const int picture = std::clamp(level, 0, static_cast<int>(skill->SkillImage.size()) - 1);
      SkillPicture->SetSprite(skill->SkillImage[picture]);
      SkillPicture->GetGameObject().SetActive(true);
    }
    if (SkillName) SkillName->SetText(Translate(skill->NameKey));
    if (SkillInfo) SkillInfo->SetText(Translate(skill->DescriptionKey));
  }
  GetTransform().SetLocalScale(engine::Vector3::One() * 0.5f);
  engine::tween::Scale(GetTransform(), 1.0f, 0.1f).SetEase(engine::Ease::OutBack);
}

void UISkillStatObject::SelectSkillStat() {
  if (UISkillStatPanelControl* panel = _panel.Get()) panel->ClosePopup(SelectNumb);
}

void UISkillStatObject::AnimatedObject() {
  engine::Transform& root = GetTransform();
  // Has to come before the scales are zeroed, or a card without a picture would stay shrunk to
  // nothing.
  if (!SkillPicture) return;
  engine::Transform& picture = SkillPicture->GetTransform();
  root.SetLocalScale(engine::Vector3::Zero());
  picture.SetLocalScale(engine::Vector3::Zero());
  // Stops a flourish still running, so two sequences do not drive the same scales and rotations.
  _flourish.Kill();
  engine::Sequence seq = engine::Sequence::Create();
  seq.Append(engine::tween::Scale(root, 1.3f, 0.2f));
  seq.Join(engine::tween::Scale(picture, 1.5f, 0.2f));
  seq.Join(engine::tween::PunchRotation(picture, {0, 0, 20}, 0.2f, 1, 2));
  seq.Append(engine::tween::Scale(root, 1.0f, 0.1f));
  seq.Join(engine::tween::Scale(picture, 1.0f, 0.1f));
  seq.Append(engine::tween::PunchRotation(root, {0, 0, 20}, 0.25f));
  seq.Join(engine::tween::PunchScale(root, {-2, 0, 0}, 0.2f, 1, 2));
  seq.OnComplete([this] {
    // Sets both rotations back to exactly zero, so no tilt from the punches remains. The picture
    // is checked again because it may have gone while the sequence ran.
    GetTransform().SetLocalEulerAngles(engine::Vector3::Zero());
    if (SkillPicture) SkillPicture->GetTransform().SetLocalEulerAngles(engine::Vector3::Zero());
    _flourish.Kill();
  });
  seq.SetLink(this);
  _flourish = seq;
}
