/*
 * Shows the wait for players from its opening until the match starts. Opening sets the required
 * player count from the game mode, joined-count updates animate the icons and then the counter,
 * and the start of the match closes the panel. The opening number and the cancelled flag tie a
 * delayed start to the wait it was requested in. EnablePanel resets this state and must run before
 * the updates of a new wait arrive.
 */
#include "frontend/JoinSessionPanel.h"

#include <algorithm>
#include <string>

#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/SessionPlayersManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"

JoinSessionPanel* JoinSessionPanel::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("JoinSessionPanel");
  engine::DontDestroyOnLoad(root);
  auto* panel = root->AddComponent<JoinSessionPanel>();
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  engine::GameObject* cancel = engine::GameObject::Create("CancelButton", &content->GetTransform());
  engine::GameObject* info = engine::GameObject::Create("InfoText", &content->GetTransform());
  auto* text = info->AddComponent<engine::Text>();
  std::vector<engine::Image*> icons;
  // Four icons cover the largest wait EnablePanel sets; smaller waits hide the rest.
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* icon = engine::GameObject::Create("PlayerIcon" + std::to_string(i), &content->GetTransform());
    icons.push_back(icon->AddComponent<engine::Image>());
  }
  content->SetActive(false);
  panel->Wire(content, cancel, text, std::move(icons));
  return panel;
}

void JoinSessionPanel::Wire(engine::GameObject* panelContent, engine::GameObject* cancelButton, engine::Text* infoText,
                            std::vector<engine::Image*> playerIcons) {
  _panelContent = panelContent;
  _cancelButton = cancelButton;
  _infoText = infoText;
  // Cleared first, so wiring again replaces the icons instead of adding to them.
  _playerIcons.clear();
  for (engine::Image* icon : playerIcons) _playerIcons.emplace_back(icon);
}

void JoinSessionPanel::Awake() {
  // A second copy leaves before subscribing, so each event drives one panel.
  if (!ClaimInstance(this, true)) return;
  _subscriptions += engine::SceneManager::SceneLoaded.Subscribe(this, [this](const engine::Scene& scene) {
    if (scene.Name == "MainMenu") SetCounterText(0);
  });
  _subscriptions += MainApp::OnWaitForPlayersStarted.Subscribe(this, [this] { EnablePanel(); });
  _subscriptions += SessionPlayersManager::OnJoinedCountUpdate.Subscribe(this, [this](int n) { UpdateInfo(n); });
  _subscriptions += GameManager::OnMatchStarting.Subscribe(this, [this] { DisablePanel(); });
}

void JoinSessionPanel::Start() {
  if (_isPanelActive) DisablePanel();
}

void JoinSessionPanel::OnDestroy() { ReleaseInstance(this); }

void JoinSessionPanel::SetCounterText(int joined) {
  // Reads like "1/4"; the second number is the count last set by EnablePanel.
  if (_infoText) _infoText->SetText(std::to_string(joined) + "/" + std::to_string(_reqPlayerCount));
}

// Counts the icons switched on for this wait, which is the number of places and not of players who
// joined.
int JoinSessionPanel::ShownIconCount() const {
  return static_cast<int>(std::count_if(_playerIcons.begin(), _playerIcons.end(),
                                        [](const auto& icon) { return icon && icon->GetGameObject().ActiveSelf(); }));
}

void JoinSessionPanel::EnablePanel() {
  // The panel can be opened directly and then again by the wait event. Ignoring the second call
  // keeps the timer, the joined count and the opening number of the wait already running.
  if (_isPanelActive) return;
  const int played = PlayerPrefsManager::TotalPlayedMatchCount();
  int cancelFrom = 0;
  if (auto* remote = RemoteConfigDataManager::Instance()) cancelFrom = remote->GameConfigData.DisableCancelTillLevel;
  // With a limit of 3, players with 0, 1 or 2 matches get no cancel button and it appears from 3
  // on. Without remote configuration the limit is 0, so it is shown.
  if (_cancelButton) _cancelButton->SetActive(played >= cancelFrom);
  _enabledTime = engine::Time::GameTime();
  _isCanceled = false;
  _isPanelActive = true;
  // Gives this wait its own number, which StartGame hands to the delayed start.
  ++_openCount;

  Enums::GameMode mode = MainApp::Instance() ? MainApp::Instance()->CurrentGameMode() : Enums::GameMode::None;
  if (mode == Enums::GameMode::Hunt || mode == Enums::GameMode::HardcoreHunt) {
    // A player's first hunt waits for 2 players, later ones for 4.
    _reqPlayerCount = played == 0 ? 2 : 4;
  } else if (mode == Enums::GameMode::Coop) {
    _reqPlayerCount = 2;
  }
  // With 2 required, icons 0 and 1 are shown and 2 and 3 hidden.
  for (size_t i = 0; i < _playerIcons.size(); ++i)
    if (_playerIcons[i]) _playerIcons[i]->GetGameObject().SetActive(static_cast<int>(i) < _reqPlayerCount);

  _playerCount = 0;
  if (_panelContent) _panelContent->SetActive(true);
  SetCounterText(0);
  if (auto* analytics = CloudAnalyticsController::ProductOnceInited()) analytics->MatchMakingStart();
}

// Going from 1 to 3 players starts the animation for icons 1 and 2, and both finish by writing 3
// as the joined count. A repeated count starts nothing.
void JoinSessionPanel::UpdateInfo(int playerCount) {
  if (playerCount == _playerCount) return;
  for (int i = _playerCount; i < playerCount; ++i) StartCoroutine(AnimateIcon(i, playerCount));
  _playerCount = playerCount;
}

engine::Routine JoinSessionPanel::AnimateIcon(int index, int shownCount) {
  // An index past the wired icons gives null; the counter is still animated and updated.
  engine::Image* icon = index < static_cast<int>(_playerIcons.size()) ? _playerIcons[index].Get() : nullptr;
  engine::Tween colour;
  if (icon) {
    colour = engine::tween::ToColor(*icon, engine::Color{1, 1, 1, 1}, 0.15f);
    engine::tween::Scale(icon->GetTransform(), 1.25f, 0.1f);
  }
  engine::Tween counter;
  if (_infoText) counter = engine::tween::Scale(_infoText->GetTransform(), 1.2f, 0.15f);
  // The steps run by waiting out each tween's length: 0.15 s growing, then 0.05 s back. The text
  // changes after both, about 0.2 s after the player joined.
  co_await engine::WaitForSeconds(0.15f);
  engine::Tween back;
  if (icon) back = engine::tween::Scale(icon->GetTransform(), 1.0f, 0.05f);
  if (_infoText) engine::tween::Scale(_infoText->GetTransform(), 1.0f, 0.05f);
  co_await engine::WaitForSeconds(0.05f);
  SetCounterText(shownCount);
}

// The opening number is passed by value, so the routine can later tell its own wait from a newer
// one.
void JoinSessionPanel::StartGame() { StartCoroutine(StartGameDelayed(_openCount)); }

engine::Routine JoinSessionPanel::StartGameDelayed(int opening) {
  co_await engine::WaitForSeconds(2.0f);
  // A start pending from a wait that was cancelled stays cancelled, even when the panel reopened since.
  if (!_isPanelActive || _isCanceled || opening != _openCount) co_return;
  if (GameManager* gm = GameManager::Instance()) gm->RPC_StartGame();
}

void JoinSessionPanel::CancelButtonPressed() {
  // Set before the app is told, so a start already counting down is refused even while the panel
  // is still open.
  _isCanceled = true;
  if (MainApp* app = MainApp::Instance()) {
    // Cleared before CancelGame so that the cancelled wait is no longer marked as a replay.
    app->IsPlayAgain = false;
    app->CancelGame();
  }
}

void JoinSessionPanel::DisablePanel() {
  if (!_isPanelActive) return;
  // Listeners hear of the closing while the panel still counts as active and its content is still
  // shown; the state changes only after the analytics calls.
  OnPanelClosed.Raise();
  if (auto* analytics = CloudAnalyticsController::ProductOnceInited()) {
    // The time waited, in game-clock seconds, since EnablePanel stored its start.
    analytics->MatchMakingEnd(static_cast<float>(engine::Time::GameTime() - _enabledTime));
    analytics->AfterGromWheelSteps(6);
  }
  _isPanelActive = false;
  _playerCount = 0;
  if (_panelContent) _panelContent->SetActive(false);
}

// Places a model by fixed local values, so the result depends on the parent it hangs under.
// Whatever position, rotation and scale it had are overwritten.
void JoinSessionPanel::SetModelPositions(engine::GameObject& model) {
  engine::Transform& t = model.GetTransform();
  t.SetLocalPosition({0, -270, -400});
  t.SetLocalEulerAngles({0, 210, 0});
  t.SetLocalScale({1500, 1500, 1500});
}
