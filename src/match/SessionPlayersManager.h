#pragma once
// Feeds the matchmaking wait panel with the participant count on every tick once the local hero
// exists.
#include "platform/engine/Camera.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

class SessionPlayersManager : public net::NetworkBehaviour, public engine::Singleton<SessionPlayersManager> {
 public:
  // Every tick of the wait for players: how many participants have joined.
  static inline engine::Event<int> OnJoinedCountUpdate;

  void DebugCompleteJoinSessionPanel() { _isStarted = true; }
  void GameStarted() { _isGameStarted = true; }
  bool IsFeeding() const { return _isStarted; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Ref<engine::Camera> _mainCam;
  bool _isStarted = false;
  bool _isGameStarted = false;
  engine::Subscription _gameStarted;
};
