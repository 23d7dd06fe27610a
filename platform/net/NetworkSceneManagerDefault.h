/*
 * Tracks the name of the scene being loaded and notifies the runner once the engine reports that
 * scene as loaded.
 */
#pragma once
// Networked scene changes through the engine's SceneManager (an asynchronous load).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/INetworkSceneManager.h"

namespace net {

class NetworkSceneManagerDefault : public engine::Component, public INetworkSceneManager {
 public:
  void Initialize(NetworkRunner* runner) override;
  void Shutdown(NetworkRunner* runner) override;
  bool LoadScene(NetworkRunner* runner, const std::string& sceneName) override;
  bool IsBusy() const override { return !_pendingScene.empty(); }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<NetworkRunner> _runner;
  // Empty when no load is pending; a newer LoadScene replaces the name, so a loaded scene with
  // another name is ignored.
  std::string _pendingScene;
  engine::Subscription _sceneLoaded;
};

}  // namespace net
