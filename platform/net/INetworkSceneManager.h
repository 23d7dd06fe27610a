#pragma once
// Carries out a runner's networked scene changes. The runner raises OnSceneLoadStart before
// LoadScene and, once the scene is built, spawns the scene's networked objects and raises
// OnSceneLoadDone; an implementation calls runner->NotifySceneLoaded() as soon as the new scene
// exists (before any of its objects run a frame).
#include <string>

namespace net {

class NetworkRunner;

class INetworkSceneManager {
 public:
  virtual ~INetworkSceneManager() = default;
  virtual void Initialize(NetworkRunner* runner) = 0;
  virtual void Shutdown(NetworkRunner* runner) = 0;
  // False when the scene cannot be loaded (unknown name); the runner then reports no load.
  virtual bool LoadScene(NetworkRunner* runner, const std::string& sceneName) = 0;
  virtual bool IsBusy() const = 0;
};

}  // namespace net
