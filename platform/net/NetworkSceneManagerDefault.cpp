#include "platform/net/NetworkSceneManagerDefault.h"

#include "platform/engine/SceneManager.h"
#include "platform/net/NetworkRunner.h"

namespace net {

void NetworkSceneManagerDefault::Initialize(NetworkRunner* runner) {
  _runner = runner;
  // Scene objects must be spawned the moment their scene exists, before any of them runs a frame.
  _sceneLoaded = engine::SceneManager::SceneLoaded.Subscribe(this, [this](engine::Scene scene) {
    if (_pendingScene.empty() || scene.Name != _pendingScene) return;
    _pendingScene.clear();
    if (NetworkRunner* r = _runner.Get()) r->NotifySceneLoaded(scene);
  });
}

void NetworkSceneManagerDefault::Shutdown(NetworkRunner*) {
  _sceneLoaded.Reset();
  _pendingScene.clear();
  _runner.Reset();
}

bool NetworkSceneManagerDefault::LoadScene(NetworkRunner*, const std::string& sceneName) {
  if (!engine::SceneManager::HasScene(sceneName)) {
    engine::SceneManager::LoadSceneAsync(sceneName);  // logs the engine's own error
    return false;
  }
  _pendingScene = sceneName;
  engine::SceneManager::LoadSceneAsync(sceneName);
  return true;
}

void NetworkSceneManagerDefault::OnDestroy() { _sceneLoaded.Reset(); }

}  // namespace net
