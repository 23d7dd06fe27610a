/*
 * Raises the size of GameManager's player dictionary on each network tick, but only between
 * DebugCompleteJoinSessionPanel, which sets _isStarted, and ResetState, which clears it; the
 * game's start does not stop it.
 */
#include "match/SessionPlayersManager.h"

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
  if (GameManager* gm = GameManager::Instance())
    OnJoinedCountUpdate.Raise(static_cast<int>(gm->PlayerDictionary.size()));
}
