#pragma once
// The button of the whole interface: the standard button with an active flag that swallows clicks,
// a click sound, success and fail feedback (a haptic and a short animation, after which the button
// restores itself), a dimmed look while not interactable, opening a full-screen panel by its UI-state
// name, and the play flow of the main menu.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Button.h"
#include "platform/engine/Event.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"

class GromButton : public engine::Button {
 public:
  static inline engine::Event<Enums::GameMode> OnPlayButtonPressed;
  // What the last play flow did (read by the `game start` command and tests).
  enum class PlayOutcome { None, HeroOffer, GromWheel, Offline, Started };
  static inline PlayOutcome LastPlayOutcome = PlayOutcome::None;

  Enums::ButtonSuccessEffectType SuccessEffectType = Enums::ButtonSuccessEffectType::Basic;
  Enums::ButtonFailEffectType FailEffectType = Enums::ButtonFailEffectType::Basic;
  Enums::ButtonHapticType SuccessHapticType = Enums::ButtonHapticType::None;
  Enums::ButtonHapticType FailHapticType = Enums::ButtonHapticType::None;
  Enums::MainMenuSoundTypes ClickSound = Enums::MainMenuSoundTypes::None;

  // A press: swallowed while the active flag is off; else the click sound, then the standard click
  // (handlers only while interactable). False when no handler ran.
  bool Click();

  void SuccessEffect();
  void FailedEffect();
  static void HapticEffect(Enums::ButtonHapticType type);
  void ButtonReset();
  void ButtonActive();
  void ButtonEnable() { _isActive = true; }
  void ButtonDisable() { _isActive = false; }
  bool IsActive() const { return _isActive; }
  void ButtonInteractable(bool isActive);
  void OpenPanel(const std::string& uiState);

  // The whole play flow of the main menu, and its start step alone.
  void PlayButtonPressed();
  void PlayGame();

  void BasicSuccessEffect();
  void SwitchSuccessEffect();
  void RotateSuccessEffect();
  void BasicFailEffect();
  void BlackoutFailEffect();
  bool IsChangedColor() const { return _isChangedColor; }
  const std::vector<engine::Ref<engine::Image>>& TargetImages() const { return _targetImages; }

 protected:
  void Start() override;

 private:
  engine::Routine ActivateDelayed();
  void CollectImages();

  std::vector<engine::Ref<engine::Image>> _targetImages;
  bool _imagesCollected = false;
  bool _isActive = true;
  bool _isChangedColor = false;
};
