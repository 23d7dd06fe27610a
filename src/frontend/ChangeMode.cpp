/*
 * Turns the remote list of mode ids into a row of buttons and carries a press through to the match
 * mode, the stored choice and the home label. Initialize runs once the saved data is loaded and
 * rebuilds the buttons and their views together, so one index serves both. A choice goes through
 * SetMode first and ModeUpdate second, since ModeUpdate takes the label and the selected mark from
 * the view that SetMode writes. Apply then passes the button states on to the real buttons.
 */
#include "frontend/ChangeMode.h"

#include "common/TutorialEvents.h"
#include "frontend/GromButton.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/MenuRecordsFlow.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/sdk/LocalizedText.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

namespace {

PlayerProgressCloudSaveDataController* Progress() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerProgressDataController : nullptr;
}

// Counts as 0 while the bank data is not there, so modes with a positive minimum show as locked.
double Trophies() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(Enums::RewardType::Trophy) : 0;
}

}  // namespace

// Availability is tested before trophies, so a mode that is not offered shows ComingSoon however
// many trophies the player has. With a minimum of 500, 499 trophies give Locked and 500 give
// Ready.
ChangeMode::ModeButtonState ChangeMode::StateOf(Enums::GameMode mode, bool isActive, double trophies, int minTrophy) {
  if (mode == Enums::GameMode::None || !isActive) return ModeButtonState::ComingSoon;
  if (trophies < minTrophy) return ModeButtonState::Locked;
  return ModeButtonState::Ready;
}

// A filled Key goes through the localisation manager, an empty one means Text is shown as it is.
// The default case leaves Changes false, which makes ModeUpdate keep the label already on screen.
ChangeMode::Label ChangeMode::LabelOf(Enums::GameMode mode) {
  switch (mode) {
    case Enums::GameMode::Hunt:
      return {"HUN4", "", true};
    case Enums::GameMode::Coop:
      return {"COO2", "", true};
    case Enums::GameMode::SurvivorIO:
      return {"", "Survive", true};
    case Enums::GameMode::BounterHunter:
      return {"", "Bounty", true};
    default:
      return {};
  }
}

// The records flow is requested this early because Initialize already raises OnModeChosen through
// ModeUpdate, and the flow is what stores that choice.
void ChangeMode::Awake() {
  ClaimInstance(this);
  MenuRecordsFlow::Ensure();
}
void ChangeMode::OnDestroy() { ReleaseInstance(this); }

// Hiding the panel here matches the view, whose IsOpen starts as false.
void ChangeMode::Wire(const Parts& parts) {
  _parts = parts;
  if (_parts.Panel) _parts.Panel->SetActive(false);
}

void ChangeMode::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { Initialize(); });
}

void ChangeMode::OnDisable() { _subscriptions.Clear(); }

// Covers the case where the data was loaded before OnEnable subscribed. If the event comes as
// well, Initialize simply runs again and replaces its own buttons.
void ChangeMode::Start() {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance())
    menu->RegisterPanel(UIStateName, [this](GromButton* button) { Open(button); });
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) Initialize();
}

GromButton* ChangeMode::ModeButton(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _buttons.size()) return nullptr;
  return _buttons[static_cast<size_t>(index)].Get();
}

// Can be called repeatedly: what the last run made is torn down first. Without the remote manager
// it returns before touching anything, so the existing buttons stay.
void ChangeMode::Initialize() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  const RemoteGameModeData& record = remote->GetGameModeData();
  for (auto& object : _buttonObjects) engine::Destroy(object);
  _buttonObjects.clear();
  _buttons.clear();
  // Dropped together with the buttons, so that no handler of an old button stays registered.
  _presses.Clear();
  _view.Buttons.clear();
  const std::vector<int>& ids = record.ChangeModePanelModeIds;
  for (size_t i = 0; i < ids.size(); ++i) {
    // Buttons are named by position.
    engine::GameObject* object = engine::GameObject::Create(
        "Mode/" + std::to_string(i), _parts.ButtonParent ? &_parts.ButtonParent->GetTransform() : nullptr);
    auto* button = object->AddComponent<GromButton>();
    button->ClickSound = Enums::MainMenuSoundTypes::SectionSelect;
    // The handler keeps the position, not the mode, because the modes are filled in by the second
    // loop below. ModeButtonPressed looks the mode up when the press comes.
    const int index = static_cast<int>(i);
    _presses += button->OnClick.Subscribe(this, [this, index] { ModeButtonPressed(index); });
    _buttonObjects.emplace_back(object);
    _buttons.emplace_back(button);
    _view.Buttons.push_back({});
  }
  _view.Blank = _view.Buttons.size() != ids.size();
  if (_view.Blank) {
    engine::Debug::Log("The remote data has not been fetched correctly, or an error occurred during event creation.");
  } else {
    for (size_t i = 0; i < ids.size(); ++i) {
      ButtonView& b = _view.Buttons[i];
      b.Mode = static_cast<Enums::GameMode>(ids[i]);
      const RemoteGameModeInfo info = remote->GetModeData(b.Mode);
      b.Name = info.ModeName;
      b.MinTrophy = info.MinTrophy;
      // The state is worked out from the trophies held now and stays as it is until the next
      // Initialize.
      b.State = StateOf(b.Mode, info.IsActive, Trophies(), info.MinTrophy);
    }
  }
  MainApp* app = MainApp::Instance();
  // On play again the mode held by MainApp is left alone, since SetMode would overwrite it with
  // the stored choice. Otherwise the stored mode is restored, or Hunt when there is no progress
  // controller.
  if (!(app && app->IsPlayAgain)) {
    const Enums::GameMode stored = Progress() ? Progress()->GetActiveSelectedMode() : Enums::GameMode::Hunt;
    SetMode(stored);
    ModeUpdate(stored, false);
  } else {
    Apply();
  }
}

// Changes the view and the match mode but stores nothing; storing is requested by ModeUpdate.
void ChangeMode::SetMode(Enums::GameMode mode) {
  _view.Selected = mode;
  if (MainApp* app = MainApp::Instance()) app->SetCurrentGameMode(mode);
}

// The label and the selected marks follow the view's Selected, not the argument, so SetMode has to
// be called with the same mode beforehand.
void ChangeMode::ModeUpdate(Enums::GameMode gameMode, bool closeAfter) {
  // The flow stores the choice; the view only shows it.
  MenuRequests::OnModeChosen.Raise(gameMode);
  const Label label = LabelOf(_view.Selected);
  if (label.Changes && _parts.ModeName) {
    auto* localized = _parts.ModeName->GetGameObject().GetComponent<sdk::LocalizedText>();
    if (!label.Key.empty()) {
      if (TextLocalizationManager* texts = TextLocalizationManager::Instance())
        texts->SetKeyTranslation(&_parts.ModeName->GetTransform(), label.Key);
      _view.LabelKey = label.Key;
    } else {
      // A plain text: the term goes first, or the next language change writes it over.
      if (localized) localized->SetTerm("");
      _parts.ModeName->SetText(label.Text);
      _view.LabelKey.clear();
    }
  }
  // Read back from the text part, because for a key the shown words come from the translation and
  // are not known here.
  if (_parts.ModeName) _view.Label = _parts.ModeName->GetText();
  for (ButtonView& b : _view.Buttons) b.Selected = b.Mode == _view.Selected;
  Apply();
  if (closeAfter) Close(nullptr);
}

// An index out of range or a mode that is not Ready is ignored, so a direct call cannot get past a
// disabled button.
void ChangeMode::ModeButtonPressed(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _view.Buttons.size() || _view.Blank) return;
  const ButtonView& b = _view.Buttons[static_cast<size_t>(index)];
  if (b.State != ModeButtonState::Ready) return;
  // Raised before SetMode, so listeners run while the view still holds the previous selection.
  OnGameModeSelected.Raise(b.Mode);
  SetMode(b.Mode);
  ModeUpdate(b.Mode, false);
  // The selected button's look settles and the panel closes itself.
  Close(nullptr);
}

// Opening an open panel does nothing, which keeps the effect and the tutorial event from
// repeating. A null button just means no press effect.
void ChangeMode::Open(GromButton* button) {
  if (_view.IsOpen) return;
  if (button) button->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::ChangeMode);
  TutorialEvents::OnChangeModeButtonPressed.Raise();
  if (_parts.Panel) _parts.Panel->SetActive(true);
  _view.IsOpen = true;
  Apply();
}

void ChangeMode::Close(GromButton* button) {
  // A mode can also be chosen in code while the panel is shut; this return then keeps the menu
  // from being sent to Home.
  if (!_view.IsOpen) return;
  if (button) button->SuccessEffect();
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->SetUIState(Enums::UIState::Home);
  TutorialEvents::GameModButtonPressed.Raise();
  _view.IsOpen = false;
  if (_parts.Panel) _parts.Panel->SetActive(false);
  Apply();
}

// Locked and ComingSoon buttons both become non-interactable. A button that no longer exists is
// skipped.
void ChangeMode::Apply() {
  for (size_t i = 0; i < _buttons.size() && i < _view.Buttons.size(); ++i)
    if (GromButton* button = _buttons[i].Get())
      button->ButtonInteractable(_view.Buttons[i].State == ModeButtonState::Ready);
}
