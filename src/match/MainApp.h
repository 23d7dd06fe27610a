#pragma once
// The long-lived match runner: it starts every match as a single-peer simulation, is the runner's
// callback object, keeps the selected mode, the participants of the running match and the
// play-again and cancel flags, and after a match loads "Transition" or "MainMenu". One instance for
// the whole app, created in the first scene.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "platform/net/INetworkRunnerCallbacks.h"
#include "platform/net/NetworkPrefabRef.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/NetworkSceneManagerDefault.h"
#include "platform/net/PlayerRef.h"
#include "platform/net/StartGameArgs.h"

class Session;
class IPlayer;
class Player;
class PlayerNetworkObject;
class BasicNetworkPooler;

class MainApp : public engine::Component, public net::INetworkRunnerCallbacks, public engine::Singleton<MainApp> {
 public:
  // The runner object with its pool child, kept across scene loads (the first scene's set-up).
  static MainApp* CreateDefault();

  static inline engine::Event<const std::vector<net::SessionInfo>&> onSessionListUpdated;
  static inline engine::Event<net::PlayerRef> OnNewPlayerJoined;
  static inline engine::Event<> OnCurrentModeChanged;
  // A match with other participants is being created or joined: the wait for players begins.
  static inline engine::Event<> OnWaitForPlayersStarted;

  // Null between matches.
  net::NetworkRunner* NetworkRunner() const { return _networkRunner.Get(); }
  std::vector<net::PlayerRef> Players;
  bool IsCanceled = false;
  bool IsPlayAgain = false;
  bool IsPlayAgainForMenuSound = false;

  Enums::GameMode CurrentGameMode() const { return _currentGameMode; }
  void SetCurrentGameMode(Enums::GameMode mode);
  // The same without the mode-changed event (the developer tools' tutorial reset).
  void SetCurrentGameModeQuietly(Enums::GameMode mode) { _currentGameMode = mode; }
  const std::string& SessionID() const { return _sessionID; }
  ::Session* GetSession() const { return _session.Get(); }
  void SetSession(::Session* session);
  // The networked template spawned as each match's Session.
  net::NetworkPrefabRef SessionTemplate() const { return _sessionTemplate; }
  void SetSessionTemplate(net::NetworkPrefabRef prefab) { _sessionTemplate = prefab; }

  void Connect();
  void Disconnect();
  void LoadTransitionScene();
  void StartCreateGame();
  void HostOrJoinSession();
  engine::Task<void> JoinSession(net::StartGameArgs args);
  void CancelGame();
  bool IsLocalPlayer(const IPlayer* player) const;
  PlayerNetworkObject* GetPlayerNetworkData(net::PlayerRef playerRef) const;
  Player* GetPlayer(net::PlayerRef playerRef) const;
  // Loads a scene unless a load of the same scene is already under way: leaving a match asks for
  // "MainMenu" both from the controller and from the shutdown, and the menu must start once.
  void LoadSceneOnce(const std::string& sceneName, bool async);

  // Runner callbacks.
  void OnPlayerJoined(net::NetworkRunner* runner, net::PlayerRef player) override;
  void OnPlayerLeft(net::NetworkRunner* runner, net::PlayerRef player) override;
  void OnInput(net::NetworkRunner* runner, net::NetworkInput& input) override;
  void OnShutdown(net::NetworkRunner* runner, net::ShutdownReason reason) override;
  void OnConnectedToServer(net::NetworkRunner* runner) override;
  void OnDisconnectedFromServer(net::NetworkRunner* runner) override;
  void OnConnectRequest(net::NetworkRunner* runner, net::ConnectRequest& request,
                        const std::vector<uint8_t>& token) override;
  void OnConnectFailed(net::NetworkRunner* runner, net::NetAddress remoteAddress,
                       net::ConnectFailedReason reason) override;
  void OnSessionListUpdated(net::NetworkRunner* runner, const std::vector<net::SessionInfo>& sessionList) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine CancelRoutine();
  // True, with a log line, while a runner is starting or running.
  bool IsMatchUnderWay() const;
  BasicNetworkPooler* FindPooler() const;
  void DestroyRunnerHolder();

  engine::Ref<net::NetworkRunner> _networkRunner;
  net::NetworkPrefabRef _sessionTemplate;
  Enums::GameMode _currentGameMode = Enums::GameMode::Hunt;
  engine::Ref<::Session> _session;
  std::string _sessionID;
  engine::Ref<net::NetworkSceneManagerDefault> _sceneManager;
  // A start is awaited; its failure handling, not the shutdown, decides the next scene.
  bool _isStarting = false;
  std::string _requestedScene;
};
