#include "match/SessionPlayersManager.h"

#include "frontend/JoinSessionPanel.h"
#include "match/GameManager.h"

void SessionPlayersManager::Spawned() {
  _mainCam = engine::Camera::Main();
  _gameStarted = GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void SessionPlayersManager::Despawned(net::NetworkRunner*, bool) { _gameStarted.Reset(); }

void SessionPlayersManager::ResetState() {
  _isStarted = false;
  _isGameStarted = false;
}

void SessionPlayersManager::FixedUpdateNetwork() {
  if (!_isStarted) return;
  GameManager* gm = GameManager::Instance();
  JoinSessionPanel* panel = JoinSessionPanel::Instance();
  if (gm && panel) panel->UpdateInfo(static_cast<int>(gm->PlayerDictionary.size()));
}
