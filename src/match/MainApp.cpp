/*
 * Drives a match from the start request to the next scene. StartCreateGame leads to
 * HostOrJoinSession, which gets a runner from Connect, fills the start arguments and hands them to
 * the JoinSession coroutine. The runner then calls back: OnPlayerJoined spawns the session and
 * asks for the avatar, and OnShutdown clears the pools, the runner and the session and picks the
 * scene to load. The runner reference is the shared state: Connect sets it, OnShutdown or
 * DestroyRunnerHolder drops it, and participant lookups return null without it.
 */
#include "match/MainApp.h"

#include "heroes/InputHandler.h"
#include "match/HeroMatchServices.h"

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "match/BasicNetworkPooler.h"
#include "match/GameManager.h"
#include "match/MatchSettlement.h"
#include "match/NavMeshPathGraph.h"
#include "match/Session.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkInputData.h"
#include "platform/physics/LayerMask.h"
#include "progression/GromWheel.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "sound/SoundManager.h"

using GromvarConstants::AppConstants;

MainApp* MainApp::CreateDefault() {
  engine::GameObject* go = engine::GameObject::Create("MainApp");
  engine::DontDestroyOnLoad(go);
  auto* app = go->AddComponent<MainApp>();
  // The pooler has to be a child of the app's object: FindPooler looks for it there at every start
  // and shutdown.
  engine::GameObject* pool = engine::GameObject::Create("BasicNetworkPooler", &go->GetTransform());
  auto* pooler = pool->AddComponent<BasicNetworkPooler>();
  if (GameDataManager* data = GameDataManager::Instance()) pooler->SetPoolObjectsData(data->Content().PoolObjectsData);
  app->SetSessionTemplate(net::NetworkPrefabRef::FromName(Session::TemplateName));
  return app;
}

void MainApp::Awake() {
  // A second instance stops here and installs no hooks. The readers below look the instance up at
  // each call instead of capturing this one, and return a neutral value when there is none.
  if (!ClaimInstance(this, true)) return;
  GameContext::CurrentGameModeReader = [] {
    MainApp* app = MainApp::Instance();
    return app ? app->CurrentGameMode() : Enums::GameMode::None;
  };
  GameContext::LocalPlayerAuthorityReader = [] {
    MainApp* app = MainApp::Instance();
    net::NetworkRunner* runner = app ? app->NetworkRunner() : nullptr;
    return runner ? runner->LocalPlayer() : net::PlayerRef::None();
  };
  GameContext::LayerFromNameReader = [](const std::string& name) { return physics::LayerMask::NameToLayer(name); };
  GameContext::PathGraph = &NavMeshPathGraph::Shared();
  CloudAnalyticsController::CurrentMatchIdReader = [] { return Instance() ? Instance()->SessionID() : ""; };
  HeroMatchContext::Install(&HeroMatchServices::Shared());
  SoundManager::IsPlayAgainForMenuSound = [] {
    MainApp* app = MainApp::Instance();
    return app && app->IsPlayAgainForMenuSound;
  };
  SoundManager::ClearPlayAgainForMenuSound = [] {
    if (MainApp* app = MainApp::Instance()) app->IsPlayAgainForMenuSound = false;
  };
}

void MainApp::OnDestroy() {
  // Only the instance that holds the claim clears the hooks; a duplicate being destroyed would
  // otherwise cut off the live one.
  if (Instance() != this) return;
  ReleaseInstance(this);
  GameContext::CurrentGameModeReader = nullptr;
  GameContext::LocalPlayerAuthorityReader = nullptr;
  GameContext::LayerFromNameReader = nullptr;
  GameContext::PathGraph = nullptr;
  CloudAnalyticsController::CurrentMatchIdReader = nullptr;
  HeroMatchContext::Install(nullptr);
  SoundManager::IsPlayAgainForMenuSound = nullptr;
  SoundManager::ClearPlayAgainForMenuSound = nullptr;
}

void MainApp::SetCurrentGameMode(Enums::GameMode mode) {
  _currentGameMode = mode;
  // Raised on every call, even when the mode is the one already set.
  OnCurrentModeChanged.Raise();
}

void MainApp::SetSession(::Session* session) {
  _session = session;
  // Placed under the runner's object, which OnShutdown destroys. A null session only clears the
  // reference.
  if (session && _networkRunner) session->GetTransform().SetParent(&_networkRunner->GetTransform());
}

BasicNetworkPooler* MainApp::FindPooler() const {
  return GetGameObject().GetComponentInChildren<BasicNetworkPooler>(true);
}

void MainApp::Connect() {
  // An existing runner is reused as it is, so callbacks are added once per runner and IsCanceled
  // is reset only when a new one is made.
  if (_networkRunner) return;
  engine::GameObject* holder = engine::GameObject::Create("Session", &GetTransform());
  auto* runner = holder->AddComponent<net::NetworkRunner>();
  runner->AddCallbacks(this);
  _networkRunner = runner;
  IsCanceled = false;
}

void MainApp::Disconnect() {
  engine::Debug::Log("******Disconnectinggg from Runnnerrrr");
  // A lost connection leaves the match: it is settled before its objects go.
  if (MatchSettlement* settlement = MatchSettlement::Instance()) settlement->SettleLeftMatch();
  // The reference is not cleared here: OnShutdown drops it and chooses the next scene.
  if (_networkRunner) _networkRunner->Shutdown(true, net::ShutdownReason::Ok);
}

void MainApp::LoadTransitionScene() {
  engine::Debug::Log("Loading Transition Scene");
  engine::SceneManager::LoadScene("Transition");
}

bool MainApp::IsMatchUnderWay() const {
  if (!_networkRunner || !(_networkRunner->IsRunning() || _networkRunner->IsStarting())) return false;
  // A double tap, or the hand-over and a wheel both starting: the running match goes on untouched.
  engine::Debug::LogWarning("A match is already running (session {0}); the new start is ignored", _sessionID);
  return true;
}

void MainApp::StartCreateGame() {
  // HostOrJoinSession makes the same check, but it is needed here too, or an ignored start would
  // still announce a wait for players.
  if (IsMatchUnderWay()) return;
  if (_currentGameMode != Enums::GameMode::Try && _currentGameMode != Enums::GameMode::IntroTutorial)
    OnWaitForPlayersStarted.Raise();
  HostOrJoinSession();
}

void MainApp::HostOrJoinSession() {
  if (IsMatchUnderWay()) return;
  if (auto* analytics = CloudAnalyticsController::Product()) analytics->AfterGromWheelSteps(3);
  // Must come before the runner is used below; after a finished match the reference is null and
  // this call makes the new one.
  Connect();
  engine::Debug::Log("Starting game with random session, player limit {0} with usd multiplier: {1}",
                     AppConstants::StandartMatchPlayerLimit, PlayerPrefsManager::USDMultiply());
  // A multiplier won on the pre-match wheel is for hunt matches only.
  if (_currentGameMode != Enums::GameMode::Hunt) GromWheel::ResetUSDMultiplyData();
  Players.clear();
  // A fresh id for each start; it names the session and is also what the analytics reader returns
  // as the match id.
  _sessionID = engine::NewGuid();
  engine::Debug::Log("Session ID: {0}", _sessionID);
  _networkRunner->ProvideInput = true;

  net::StartGameArgs args;
  args.GameMode = net::GameMode::Single;
  engine::Debug::Log("Joining Game with 'Env Sesion Prop' : {0}  Current Game Mode Will be: {1}", "Hunt",
                     net::ToString(args.GameMode));
  args.SessionName = _sessionID;
  args.PlayerCount = AppConstants::StandartMatchPlayerLimit;
  args.SessionProperties = {{"GameEnvironment", "Hunt"}};
  args.ObjectPool = FindPooler();
  // One scene manager serves every start: the object lives for the whole app.
  if (!_sceneManager) _sceneManager = GetGameObject().AddComponent<net::NetworkSceneManagerDefault>();
  args.SceneManager = _sceneManager.Get();
  // The returned task is not awaited, so this method can return while the start is still in
  // progress. Errors are dealt with inside JoinSession.
  JoinSession(std::move(args));
}

engine::Task<void> MainApp::JoinSession(net::StartGameArgs args) {
  engine::Debug::Log("******* Joining session with given start game args");
  // Keeps hold of the runner this start belongs to: the member may be cleared or replaced during
  // the await, and the failure path compares the two.
  engine::Ref<net::NetworkRunner> runner = _networkRunner;
  if (!runner) co_return;
  // While this is set, OnShutdown still cleans up but loads no scene, leaving that choice to the
  // switch below.
  _isStarting = true;
  net::StartGameResult result = co_await runner->StartGame(args).Guard(this);
  _isStarting = false;

  if (result.Ok) {
    if (auto* analytics = CloudAnalyticsController::Product()) analytics->AfterGromWheelSteps(4);
    // Pools are filled only after a successful start; OnShutdown and DestroyRunnerHolder empty
    // them again.
    if (BasicNetworkPooler* pooler = FindPooler()) pooler->CreateObjectPoolsAtStartup();
    co_return;
  }

  // A failed start never leaves its runner behind for the next one; a runner that is already
  // running is another start's and stays.
  if (result.ShutdownReason != net::ShutdownReason::AlreadyRunning && runner && runner.Get() == _networkRunner.Get())
    DestroyRunnerHolder();
  // The listed reasons return to the menu. Others, such as AlreadyRunning, leave the scene alone,
  // because another match may be using it.
  switch (result.ShutdownReason) {
    case net::ShutdownReason::Error:
    case net::ShutdownReason::DisconnectedByServerLogic:
    case net::ShutdownReason::GameClosed:
    case net::ShutdownReason::MaxCcuReached:
    case net::ShutdownReason::GameIdAlreadyExists:
    case net::ShutdownReason::GameIsFull:
    case net::ShutdownReason::CloudTimeout:
    case net::ShutdownReason::ConnectionTimeout:
      LoadSceneOnce("MainMenu", true);
      break;
    case net::ShutdownReason::GameNotFound:
      engine::Debug::Log("Failed to Start: {0}", result.ShutdownReason);
      LoadSceneOnce("MainMenu", true);
      break;
    default:
      break;
  }
}

void MainApp::DestroyRunnerHolder() {
  if (BasicNetworkPooler* pooler = FindPooler()) pooler->DestroyPoolObjects();
  if (_networkRunner) {
    // The pointer is copied before the member is reset, since it is still needed for the shutdown
    // and the destroy. With the member already empty, a shutdown callback raised from here finds
    // no current runner.
    net::NetworkRunner* runner = _networkRunner.Get();
    _networkRunner.Reset();
    if (!runner->IsShutdown()) runner->Shutdown(true, net::ShutdownReason::Ok);
    engine::Destroy(&runner->GetGameObject());
  }
}

void MainApp::CancelGame() {
  // Cancelling from the menu itself does not set the flag. Once set, it stays until Connect makes
  // a new runner.
  if (engine::SceneManager::GetActiveScene().Name != "MainMenu") IsCanceled = true;
  StartCoroutine(CancelRoutine());
}

engine::Routine MainApp::CancelRoutine() {
  engine::Debug::Log("Waiting for runner to be completed");
  co_await engine::EndOfFrame();
  engine::Debug::Log("Shutdown Runner");
  // Tested after the wait, because the runner may have gone by the end of the frame.
  if (_networkRunner) _networkRunner->Shutdown(true, net::ShutdownReason::Ok);
}

bool MainApp::IsLocalPlayer(const IPlayer* player) const {
  if (!player) return false;
  net::NetworkObject* obj = player->NetworkObj();
  // Between matches there is no runner, so nobody counts as local. Validity is tested before
  // authority is asked for.
  return obj && _networkRunner && obj->IsValid() && obj->HasInputAuthority();
}

PlayerNetworkObject* MainApp::GetPlayerNetworkData(net::PlayerRef playerRef) const {
  if (!_networkRunner) return nullptr;
  // None stands for the local participant, here and in GetPlayer. The dictionary is keyed by
  // participant, so finding a reference means walking its entries; those whose object is gone are
  // skipped.
  if (playerRef.IsNone()) playerRef = _networkRunner->LocalPlayer();
  if (GameManager* gm = GameManager::Instance())
    for (const auto& [participant, ref] : gm->PlayerDictionary)
      if (ref == playerRef && participant) return participant.Get();
  engine::Debug::Log("Chould Not Find Player. There may be a problem");
  return nullptr;
}

// The same search as GetPlayerNetworkData, but it returns the participant's hero and logs nothing
// on a miss.
Player* MainApp::GetPlayer(net::PlayerRef playerRef) const {
  if (!_networkRunner) return nullptr;
  if (playerRef.IsNone()) playerRef = _networkRunner->LocalPlayer();
  if (GameManager* gm = GameManager::Instance())
    for (const auto& [participant, ref] : gm->PlayerDictionary)
      if (ref == playerRef && participant) return participant->GetPlayer();
  return nullptr;
}

void MainApp::LoadSceneOnce(const std::string& sceneName, bool async) {
  // Both conditions count: with "MainMenu" pending, a second "MainMenu" is dropped but
  // "Transition" goes through. Once the load is done, the same name can be loaded again.
  if (engine::SceneManager::IsLoadPending() && _requestedScene == sceneName) return;
  _requestedScene = sceneName;
  if (async)
    engine::SceneManager::LoadSceneAsync(sceneName);
  else
    engine::SceneManager::LoadScene(sceneName);
}

void MainApp::OnPlayerJoined(net::NetworkRunner* runner, net::PlayerRef player) {
  engine::Debug::Log("Player {0} Joined!", player);
  // The first join on the server spawns the session; later joins find it set. It is spawned with
  // no participant as its input authority.
  if (!_session && runner->IsServer()) {
    net::NetworkObject* obj =
        runner->Spawn(_sessionTemplate, engine::Vector3{}, engine::Quaternion::Identity(), net::PlayerRef::None());
    if (obj) SetSession(obj->GetGameObject().GetComponent<::Session>());
  }
  // The replay has begun, so the request is used up. Left set, the next OnShutdown would load
  // "Transition" instead of "MainMenu".
  IsPlayAgain = false;
  // A peer that is not the server goes on only in shared topology and only for its own join, so it
  // spawns no avatar for others.
  if (!runner->IsServer()) {
    if (runner->Topology() != net::Topologies::Shared || player != runner->LocalPlayer()) return;
  }
  Players.push_back(player);
  if (GameManager* gm = GameManager::Instance()) gm->SpawnAvatar(player);
  engine::Debug::Log("Player Joined Player Count: {0}", runner->ActivePlayers().size());
  OnNewPlayerJoined.Raise(player);
}

void MainApp::OnPlayerLeft(net::NetworkRunner*, net::PlayerRef player) {
  engine::Debug::Log("{0} disconnected.", player.PlayerId());
  std::erase(Players, player);
}

void MainApp::OnInput(net::NetworkRunner* runner, net::NetworkInput& input) {
  // The joystick's axes (or the keyboard's) and the power-up key's edge; zeros without a handler.
  net::NetworkInputData data;
  if (InputHandler* handler = InputHandler::Instance()) {
    data.Horizontal = handler->horizontalAxis;
    data.Vertical = handler->verticalAxis;
  }
  // Without a runner the key reads as not pressed. The data is set in every case, so the input is
  // never left unfilled.
  data.IsPowerupButtonPressed = runner && runner->KeyEdges().WentDown(engine::KeyCode::Space);
  input.Set(data);
}

void MainApp::OnShutdown(net::NetworkRunner* runner, net::ShutdownReason reason) {
  engine::Debug::Log("OnShutdown {0}", reason);
  if (BasicNetworkPooler* pooler = FindPooler()) pooler->DestroyPoolObjects();
  engine::Debug::Log("**********Shut down with reason not ERROR");
  if (runner && !runner->GetGameObject().IsDestroyRequested()) engine::Destroy(&runner->GetGameObject());
  // Cleared only if it is still this runner, so a late shutdown of an older one does not drop its
  // successor.
  if (_networkRunner.Get() == runner) _networkRunner.Reset();
  _session.Reset();
  // A start that failed is handled by its own failure rules.
  if (_isStarting) return;
  // When the application is quitting, an error shutdown loads no further scene.
  if (reason == net::ShutdownReason::Error && engine::Application::QuitRequested()) return;
  LoadSceneOnce(IsPlayAgain ? "Transition" : "MainMenu", true);
}

void MainApp::OnConnectedToServer(net::NetworkRunner*) { engine::Debug::Log("Connected to server"); }

void MainApp::OnDisconnectedFromServer(net::NetworkRunner*) {
  engine::Debug::Log("Disconnected from server");
  // Disconnect settles the match and shuts the runner down; the scene change then follows from
  // OnShutdown. A failed connection takes the same path.
  Disconnect();
}

// Single-peer play has no transport, so no request arrives; one that did would be accepted.
void MainApp::OnConnectRequest(net::NetworkRunner*, net::ConnectRequest& request, const std::vector<uint8_t>&) {
  request.Accept();
}

void MainApp::OnConnectFailed(net::NetworkRunner*, net::NetAddress, net::ConnectFailedReason reason) {
  engine::Debug::Log("Connect failed {0}", net::ToString(reason));
  Disconnect();
}

void MainApp::OnSessionListUpdated(net::NetworkRunner*, const std::vector<net::SessionInfo>& sessionList) {
  engine::Debug::Log("**************Session List Updated. Recieving updated list*********");
  onSessionListUpdated.Raise(sessionList);
}
