/*
 * Runs a button's presses, feedback effects and the main menu's play flow. An effect first makes
 * the button non-interactable, plays its haptic and then a tween sequence, whose completion calls
 * ButtonReset to unlock it again. The active flag is separate from interactability: it gates Click
 * and decides how much ButtonReset restores. The play flow first looks for an offer or the wheel,
 * and starts a match when neither takes over, leaving what happened in LastPlayOutcome.
 */
#include "frontend/GromButton.h"

#include "frontend/HapticManager.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/MainMenuUIManager.h"
#include "match/MainApp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "progression/GromWheel.h"
#include "records/PlayerPrefsManager.h"
#include "shop/OfferManager.h"
#include "sound/SoundManager.h"

void GromButton::Start() { CollectImages(); }

void GromButton::CollectImages() {
  // The list is gathered once, so images added under the button later are not part of the blackout
  // effect.
  if (_imagesCollected) return;
  _imagesCollected = true;
  for (engine::Image* image : GetGameObject().GetComponentsInChildren<engine::Image>(true))
    _targetImages.emplace_back(image);
}

bool GromButton::Click() {
  if (!_isActive) return false;
  // The sound comes before the interactable test inside the standard click, so an active but
  // non-interactable button still sounds.
  if (ClickSound != Enums::MainMenuSoundTypes::None)
    if (SoundManager* sound = SoundManager::Instance()) sound->UISoundPlay(ClickSound);
  return Button::Click();
}

void GromButton::HapticEffect(Enums::ButtonHapticType type) {
  // The player's haptics setting wins over whatever type the button asks for.
  if (PlayerPrefsManager::IsHapticInActive()) return;
  using B = Enums::ButtonHapticType;
  switch (type) {
    case B::None:
      return;
    case B::Success:
      return HapticManager::PlaySuccessHaptic(HapticTypes::Success);
    case B::Selection:
      return HapticManager::PlaySuccessHaptic(HapticTypes::Selection);
    case B::Warning:
      return HapticManager::PlaySuccessHaptic(HapticTypes::Warning);
    case B::Failure:
      return HapticManager::PlaySuccessHaptic(HapticTypes::Failure);
    case B::LightImpact:
      return HapticManager::PlaySuccessHaptic(HapticTypes::LightImpact);
    case B::MediumImpact:
      return HapticManager::PlaySuccessHaptic(HapticTypes::MediumImpact);
    case B::HeavyImpact:
      return HapticManager::PlaySuccessHaptic(HapticTypes::HeavyImpact);
  }
}

void GromButton::SuccessEffect() {
  // Blocks further presses until ButtonReset runs, so two effects started by presses do not
  // overlap.
  SetInteractable(false);
  HapticEffect(SuccessHapticType);
  switch (SuccessEffectType) {
    case Enums::ButtonSuccessEffectType::Basic:
      return BasicSuccessEffect();
    case Enums::ButtonSuccessEffectType::Switch:
      return SwitchSuccessEffect();
    case Enums::ButtonSuccessEffectType::Rotate:
      return RotateSuccessEffect();
    default:
      // With no animation there is no completion callback, so the reset must happen here or the
      // button would stay locked.
      return ButtonReset();
  }
}

void GromButton::FailedEffect() {
  SetInteractable(false);
  HapticEffect(FailHapticType);
  switch (FailEffectType) {
    case Enums::ButtonFailEffectType::Basic:
      return BasicFailEffect();
    case Enums::ButtonFailEffectType::Blackout:
      return BlackoutFailEffect();
    default:
      return ButtonReset();
  }
}

void GromButton::BasicSuccessEffect() {
  engine::Transform& t = GetTransform();
  // The sequence lasts 0.2 + 0.1 = 0.3 seconds, the same time ActivateDelayed waits. SetLink ties
  // it to this button, whose pointer the callback captures.
  engine::Sequence::Create()
      .Append(engine::tween::Scale(t, 1.3f, 0.2f))
      .Append(engine::tween::Scale(t, 1.0f, 0.1f))
      .SetLink(this)
      .OnComplete([this] { ButtonReset(); });
}

void GromButton::SwitchSuccessEffect() {
  engine::Transform& t = GetTransform();
  engine::Sequence::Create()
      .Append(engine::tween::Scale(t, 1.15f, 0.1f))
      .Append(engine::tween::Scale(t, 1.0f, 0.05f))
      .SetLink(this)
      .OnComplete([this] { ButtonReset(); });
}

void GromButton::RotateSuccessEffect() {
  engine::Transform& t = GetTransform();
  // Two half turns, to 180 and then to 360 degrees, accompany the growing and the shrinking, so
  // the button ends upright again.
  engine::Sequence::Create()
      .Append(engine::tween::Scale(t, 1.1f, 0.15f))
      .Join(engine::tween::LocalRotate(t, {0, 0, 180}, 0.125f, engine::RotateMode::FastBeyond360))
      .Append(engine::tween::Scale(t, 1.0f, 0.1f))
      .Join(engine::tween::LocalRotate(t, {0, 0, 360}, 0.1f, engine::RotateMode::FastBeyond360))
      .SetLink(this)
      .OnComplete([this] { ButtonReset(); });
}

void GromButton::BasicFailEffect() {
  engine::Transform& t = GetTransform();
  engine::Sequence::Create()
      .Append(engine::tween::Scale(t, 0.8f, 0.2f))
      .Join(engine::tween::ShakeRotation(t, 0.3f, engine::Vector3{0, 0, 20}, 10, 90, true))
      .Append(engine::tween::Scale(t, 1.0f, 0.1f))
      .SetLink(this)
      .OnComplete([this] { ButtonReset(); });
}

void GromButton::BlackoutFailEffect() {
  // The effect may be asked for before Start has run, so the images are gathered here if needed.
  CollectImages();
  engine::Transform& t = GetTransform();
  engine::Sequence sequence = engine::Sequence::Create();
  for (auto& image : _targetImages) {
    if (!image) continue;
    // Starting from white gives each run the same fade, even if an earlier one left the image
    // dimmed.
    image->SetColor(engine::Color::White());
    sequence.Join(engine::tween::ToColor(*image, engine::Color{0.4f, 0.4f, 0.4f, 0.3f}, 0.3f));
  }
  sequence.Join(engine::tween::Scale(t, 0.9f, 0.2f))
      .Join(engine::tween::ShakeRotation(t, 0.075f, engine::Vector3{0, 0, 20}, 4, 90, true))
      .Append(engine::tween::Scale(t, 1.0f, 0.1f))
      .SetLink(this)
      .OnComplete([this] { ButtonReset(); });
  // Tells ButtonReset that there are colours to restore.
  _isChangedColor = true;
}

void GromButton::ButtonReset() {
  SetInteractable(true);
  // While the active flag is off, only interactability comes back; scale and colours stay, and the
  // colour flag remains set for a later reset.
  if (!_isActive) return;
  GetTransform().SetLocalScale({1, 1, 1});
  if (!_isChangedColor) return;
  for (auto& image : _targetImages)
    if (image) image->SetColor(engine::Color::White());
  _isChangedColor = false;
}

void GromButton::ButtonActive() {
  // A hidden button has no animation to show, so it becomes active at once.
  if (!GetGameObject().ActiveInHierarchy()) {
    _isActive = true;
    return;
  }
  StartCoroutine(ActivateDelayed());
}

engine::Routine GromButton::ActivateDelayed() {
  // The pop plays first and presses stay swallowed during it, since the active flag is set after
  // the wait.
  BasicSuccessEffect();
  co_await engine::WaitForSeconds(0.3f);
  _isActive = true;
}

void GromButton::ButtonInteractable(bool isActive) {
  SetInteractable(isActive);
  // Dims the images and texts of the children; the effects call SetInteractable directly and so
  // keep the full look.
  const float alpha = isActive ? 1.0f : 0.65f;
  for (engine::Transform* child : GetTransform().Children()) {
    engine::GameObject& object = child->GetGameObject();
    if (auto* image = object.GetComponent<engine::Image>()) image->SetAlpha(alpha);
    if (auto* text = object.GetComponent<engine::Text>()) text->SetAlpha(alpha);
  }
}

void GromButton::OpenPanel(const std::string& uiState) {
  MainMenuUIManager* menu = MainMenuUIManager::Instance();
  if (!menu) return;
  menu->OpenPanelByName(uiState, this);
}

void GromButton::PlayButtonPressed() {
  MainApp* app = MainApp::Instance();
  // Raised before any branch, so listeners hear of the press even when an offer, the wheel or a
  // missing network prevents the match.
  OnPlayButtonPressed.Raise(app ? app->CurrentGameMode() : Enums::GameMode::None);
  // The hero offer comes before the wheel, and either one ends the flow here without calling
  // PlayGame.
  if (OfferManager* offers = OfferManager::Instance(); offers && offers->CanOpenOffer(OfferType::HeroRewardedSelect)) {
    LastPlayOutcome = PlayOutcome::HeroOffer;
    OfferManager::OnOfferPanelView.Raise(OfferType::HeroRewardedSelect);
    return;
  }
  if (app && app->CurrentGameMode() == Enums::GameMode::Hunt)
    if (GromWheel* wheel = GromWheel::Instance(); wheel && wheel->CanDisplayWheel()) {
      LastPlayOutcome = PlayOutcome::GromWheel;
      wheel->StartWheel();
      return;
    }
  PlayGame();
}

void GromButton::PlayGame() {
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Debug::LogWarning("Play: the device has no network; the match is not started");
    LastPlayOutcome = PlayOutcome::Offline;
    // The failure effect resets the button when it ends, so the player can try again.
    FailedEffect();
    return;
  }
  LastPlayOutcome = PlayOutcome::Started;
  SuccessEffect();
  if (JoinSessionPanel* panel = JoinSessionPanel::Instance()) panel->EnablePanel();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->GetGameObject().SetActive(false);
  if (MainApp* app = MainApp::Instance()) app->LoadTransitionScene();
}
