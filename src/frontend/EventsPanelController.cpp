/*
 * Creates one card per id in the remote events list and fills each from the remote mode data, the
 * game data and the player's trophies. Initialize first builds and wires all the cards, then a
 * second pass gives them their content and copies their views into the panel's view. It runs when
 * the saved data arrives, or from Start if that has already happened. A press on an open card goes
 * through DisplayMode, which sets the match mode and hands over to the play button.
 */
#include "frontend/EventsPanelController.h"

#include <fmt/format.h>

#include "common/GameDataManager.h"
#include "frontend/GromButton.h"
#include "frontend/tutorial/TutorialMenu.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace {

// Falls back to 0 without bank data, which leaves just the cards with no positive requirement
// open.
double Trophies() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(Enums::RewardType::Trophy) : 0;
}

// The parent must not be null, as its transform is taken without a check.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  return engine::GameObject::Create(name, &parent->GetTransform());
}

}  // namespace

// The old subscription is cleared first; wiring the same button twice would otherwise run
// DisplayMode twice per press.
void EventsButton::Wire(const Parts& parts) {
  _parts = parts;
  _controls.Clear();
  if (_parts.PlayButton) _controls += _parts.PlayButton->OnClick.Subscribe(this, [this] { DisplayMode(); });
}

// Without a remote manager the card takes the defaults of RemoteGameModeInfo, and without a known
// picture the name is empty. The view is filled before ActivateEvent, which reads IsOpen from it.
void EventsButton::InitializeEventButton(Enums::GameMode mode, double trophies) {
  _view.Mode = mode;
  const RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  const RemoteGameModeInfo info = remote ? remote->GetModeData(mode) : RemoteGameModeInfo{};
  _view.ReqTrophy = info.MinTrophy;
  _view.Header = info.ModeName;
  const GameDataManager* data = GameDataManager::Instance();
  _view.Picture = data ? data->GetModeData(mode).value_or("") : "";
  // With a requirement of 1000, 999 trophies keep the card locked and 1000 open it.
  _view.IsOpen = IsOpenFor(trophies, info.MinTrophy);
  if (_parts.HeaderText) _parts.HeaderText->SetText(_view.Header);
  if (_parts.EventBg) _parts.EventBg->SetSprite(_view.Picture);
  ActivateEvent();
}

// Open and locked looks exclude each other, except for the event background, which stays on in
// both. Setting both sides each time lets a card switch either way.
void EventsButton::ActivateEvent() {
  const bool open = _view.IsOpen;
  if (_parts.PlayButton) _parts.PlayButton->GetGameObject().SetActive(open);
  if (_parts.EventLabel) _parts.EventLabel->SetActive(open);
  if (_parts.HeaderText) _parts.HeaderText->GetGameObject().SetActive(open);
  if (_parts.EventBg) _parts.EventBg->GetGameObject().SetActive(true);
  if (_parts.ComingSoonBg) _parts.ComingSoonBg->SetActive(!open);
  if (_parts.LockedInfo) _parts.LockedInfo->SetActive(!open);
}

void EventsButton::DisplayMode() {
  // A locked card has no play button to press; a call from elsewhere plays nothing either.
  if (!_view.IsOpen) return;
  // The mode has to be set before PlayButtonPressed starts the play flow, or the flow would begin
  // with the mode chosen earlier.
  if (MainApp* app = MainApp::Instance()) app->SetCurrentGameMode(_view.Mode);
  TutorialPanelEvents::OnPlayEventButtonPressed.Raise();
  if (_parts.PlayButton) _parts.PlayButton->PlayButtonPressed();
}

void EventsPanelController::Awake() { ClaimInstance(this); }
void EventsPanelController::OnDestroy() { ReleaseInstance(this); }

void EventsPanelController::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { Initialize(); });
}

void EventsPanelController::OnDisable() { _subscriptions.Clear(); }

// Data loaded before the subscription raises no further call here, so the loaded flag is checked
// once.
void EventsPanelController::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) Initialize();
}

EventsButton* EventsPanelController::Card(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _cards.size()) return nullptr;
  return _cards[static_cast<size_t>(index)].Get();
}

// A repeated call destroys the earlier cards, so pointers obtained from Card or GetTutorialButton
// must not be kept across it. Without the remote manager the present cards stay.
void EventsPanelController::Initialize() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (!remote) return;
  // Taken as a copy, so both loops below work on the same ids.
  const std::vector<int> ids = remote->GetGameModeData().EventsTabModeIds;
  for (auto& object : _cardObjects) engine::Destroy(object);
  _cardObjects.clear();
  _cards.clear();
  _view = {};
  for (size_t i = 0; i < ids.size(); ++i) {
    // Cards are named by position.
    engine::GameObject* object = engine::GameObject::Create(
        "Event/" + std::to_string(i), _parts.CardParent ? &_parts.CardParent->GetTransform() : nullptr);
    EventsButton::Parts parts;
    engine::GameObject* play = Child(object, "PlayButton");
    play->AddComponent<engine::Image>();
    parts.PlayButton = play->AddComponent<GromButton>();
    parts.PlayButton->ClickSound = Enums::MainMenuSoundTypes::PlayButton;
    parts.PlayButton->SuccessHapticType = Enums::ButtonHapticType::MediumImpact;
    parts.PlayButton->FailEffectType = Enums::ButtonFailEffectType::Blackout;
    parts.PlayButton->FailHapticType = Enums::ButtonHapticType::Failure;
    parts.EventLabel = Child(object, "EventLabel");
    parts.EventBg = Child(object, "EventBg")->AddComponent<engine::Image>();
    parts.ComingSoonBg = Child(object, "ComingSoonBg");
    parts.LockedInfo = Child(object, "LockedInfo");
    parts.HeaderText = Child(object, "Header")->AddComponent<engine::Text>();
    auto* card = object->AddComponent<EventsButton>();
    // Wire subscribes to the play button, so it needs the finished set of parts.
    card->Wire(parts);
    _cardObjects.emplace_back(object);
    _cards.emplace_back(card);
  }
  _view.Blank = _cards.size() != ids.size();
  if (_view.Blank) {
    engine::Debug::Log("The remote data has not been fetched correctly, or an error occurred during event creation.");
    _view.Cards.resize(_cards.size());
    return;
  }
  // Read once, so that all cards are judged by the same count.
  const double trophies = Trophies();
  for (size_t i = 0; i < ids.size(); ++i) {
    _cards[i]->InitializeEventButton(static_cast<Enums::GameMode>(ids[i]), trophies);
    // The panel's view holds a copy, so it is taken after the card has been filled.
    _view.Cards.push_back(_cards[i]->GetView());
  }
}

// If a mode is listed twice, the first card wins. A locked card matches too, though its play
// button is inactive. A missing RectTransform is added, so a found card does not return null.
engine::RectTransform* EventsPanelController::GetTutorialButton(Enums::GameMode mode) const {
  for (const auto& card : _cards)
    if (card && card->GetView().Mode == mode && card->PlayButton()) {
      engine::GameObject& object = card->PlayButton()->GetGameObject();
      if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect;
      return object.AddComponent<engine::RectTransform>();
    }
  engine::Debug::Log("<color=#F8CF8B>Tutorial Button not found");
  return nullptr;
}
