/*
 * Drives a settings panel whose switches flip stored preferences and whose links lead out of the
 * game or the match. Wire ties the buttons to the handlers; Start registers Open with the main
 * menu and takes the frame rate and language into the View. A switch handler writes the inverted
 * preference, then Draw rebuilds the positions from the stored values, so the View follows the
 * preferences rather than the presses.
 */
#include "frontend/Settings.h"

#include "common/AppConstants.h"
#include "frontend/ForceUpdateController.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuUIManager.h"
#include "match_ui/GameSceneUIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/Localisation.h"
#include "platform/sdk/UrlOpener.h"
#include "records/PlayerPrefsManager.h"
#include "services/TextLocalizationManager.h"

std::string Settings::SupportAddress() {
  return engine::Settings::GetString("app.support_mail", "support@gromvar.example");
}

void Settings::Awake() { ClaimInstance(this); }
void Settings::OnDestroy() { ReleaseInstance(this); }

void Settings::Wire(const Parts& parts) {
  _parts = parts;
  _presses.Clear();
  // Hands the pressed button on to the member function, which shows the effect on it; a part left
  // null is skipped.
  const auto bind = [this](GromButton* button, auto action) {
    if (button) _presses += button->OnClick.Subscribe(this, [this, button, action] { (this->*action)(button); });
  };
  bind(_parts.SwitchButtons[0], &Settings::MusicStateChange);
  bind(_parts.SwitchButtons[1], &Settings::SFXStateChange);
  bind(_parts.SwitchButtons[2], &Settings::VibrationStateChange);
  bind(_parts.SwitchButtons[3], &Settings::BatterySaveStateChange);
  bind(_parts.Rate, &Settings::RateButton);
  bind(_parts.Support, &Settings::SupportButton);
  bind(_parts.Home, &Settings::HomeButton);
  for (int i = 0; i < LanguageCount; ++i)
    if (GromButton* button = _parts.LanguageButtons[static_cast<size_t>(i)])
      _presses += button->OnClick.Subscribe(this, [this, i] { LanguageChange(i); });
  if (_parts.Panel) _parts.Panel->SetActive(false);
}

void Settings::Start() {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance())
    menu->RegisterPanel(UIStateName, [this](GromButton* button) { Open(button); });
  UpdateSettings();
}

void Settings::UpdateSettings() {
  _view.FrameRate = StartFrameRate(PlayerPrefsManager::IsBatterySave());
  engine::Application::SetTargetFrameRate(_view.FrameRate);
  // Index 0 stays when the current language is not among the first LanguageCount entries of the
  // list.
  _view.Language = 0;
  const auto& languages = GromvarConstants::AppConstants::Languages();
  const std::string current = sdk::Localisation::CurrentLanguage();
  for (size_t i = 0; i < languages.size() && i < LanguageCount; ++i)
    if (current == languages[i]) _view.Language = static_cast<int>(i);
  Draw();
}

// Reads all four positions anew instead of flipping one. With music on, effects off, vibration on
// and battery saving off they are {0, 1, 0, 1}.
void Settings::Draw() {
  _view.Switches = {SoundSettings::IsMusicInActive() ? 1 : 0, SoundSettings::IsSFXInActive() ? 1 : 0,
                    PlayerPrefsManager::IsHapticInActive() ? 1 : 0, PlayerPrefsManager::IsBatterySave() ? 0 : 1};
}

// Picks the effect and nothing more: the callers go on to open their link even when the network is
// not reachable.
void Settings::Feedback(GromButton* button) {
  if (!button) return;
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable)
    button->FailedEffect();
  else
    button->SuccessEffect();
}

void Settings::Open(GromButton* button) {
  if (_view.IsOpen) return;
  if (button) button->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Settings);
  if (_parts.Panel) _parts.Panel->SetActive(true);
  _view.IsOpen = true;
}

void Settings::Close(GromButton* button) {
  // RateUs::Open calls this without knowing whether the panel is open; a closed one must not set
  // the state to Home.
  if (!_view.IsOpen) return;
  if (button) button->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Home);
  _view.IsOpen = false;
  if (_parts.Panel) _parts.Panel->SetActive(false);
}

void Settings::MusicStateChange(GromButton* button) {
  if (button) button->SuccessEffect();
  SoundSettings::SetMusicInActive(!SoundSettings::IsMusicInActive());
  Draw();
}

void Settings::SFXStateChange(GromButton* button) {
  if (button) button->SuccessEffect();
  SoundSettings::SetSFXInActive(!SoundSettings::IsSFXInActive());
  Draw();
}

void Settings::VibrationStateChange(GromButton* button) {
  if (button) button->SuccessEffect();
  PlayerPrefsManager::SetIsHapticInActive(!PlayerPrefsManager::IsHapticInActive());
  Draw();
}

void Settings::BatterySaveStateChange(GromButton* button) {
  if (button) button->SuccessEffect();
  // Worked out once because the same value is stored and picks the frame rate: switching saving on
  // gives 45, switching it off 60.
  const bool saving = !PlayerPrefsManager::IsBatterySave();
  PlayerPrefsManager::SetIsBatterySave(saving);
  _view.FrameRate = SwitchedFrameRate(saving);
  engine::Application::SetTargetFrameRate(_view.FrameRate);
  Draw();
}

void Settings::LanguageChange(int languageIndex) {
  const auto& languages = GromvarConstants::AppConstants::Languages();
  // Wire binds LanguageCount buttons whatever the length of the list, so an index past its end has
  // to be dropped here.
  if (languageIndex < 0 || static_cast<size_t>(languageIndex) >= languages.size()) return;
  _view.Language = languageIndex;
  if (TextLocalizationManager* texts = TextLocalizationManager::Instance())
    texts->ChangeLanguage(languages[static_cast<size_t>(languageIndex)]);
}

void Settings::RateButton(GromButton* button) {
  Feedback(button);
  ForceUpdateController::OpenStorePage();
}

void Settings::SupportButton(GromButton* button) {
  Feedback(button);
  sdk::UrlOpener::OpenMail(SupportAddress());
}

void Settings::HomeButton(GromButton* button) {
  if (engine::SceneManager::GetActiveScene().Name == "MainMenu") {
    Close(nullptr);
    return;
  }
  if (button) {
    button->SuccessEffect();
    // Every call that gets this far starts a leave routine of its own, so the button is disabled
    // before the delay begins.
    button->ButtonDisable();
  }
  StartCoroutine(LeaveMatchDelayed());
}

// The match UI is looked up after the wait, since it may be gone by then; in that case nothing
// more happens.
engine::Routine Settings::LeaveMatchDelayed() {
  co_await engine::WaitForSeconds(MatchHomeDelay);
  if (GameSceneUIManager* ui = GameSceneUIManager::Instance()) ui->HomeButtonPressed();
}
