#pragma once
// Scenes by name, built by registered builders. A load (synchronous or asynchronous) takes effect at
// the end of a frame: the active scene's objects are destroyed (those marked DontDestroyOnLoad stay),
// the new scene is built, made active, and ActiveSceneChanged then SceneLoaded are raised.
// An asynchronous load completes one frame later than a synchronous one.
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

namespace engine {

struct Scene {
  std::string Name;
  int Handle = 0;
  bool IsValid() const { return Handle != 0; }
  bool operator==(const Scene& o) const { return Handle == o.Handle; }
};

class AsyncOperation {
 public:
  AsyncOperation() = default;
  explicit AsyncOperation(Task<void> t) : _task(std::move(t)) {}
  bool IsDone() const { return _task.IsDone(); }
  float Progress() const { return IsDone() ? 1.0f : 0.0f; }
  const Task<void>& AsTask() const { return _task; }

 private:
  Task<void> _task = Task<void>::Completed();
};

class SceneManager {
 public:
  using Builder = std::function<void(const Scene&)>;
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);

  static void LoadScene(const std::string& name);
  static AsyncOperation LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();
  // True while a load is waiting for the end of the frame.
  static bool IsLoadPending();

  static Event<Scene, Scene> ActiveSceneChanged;  // (old, new)
  static Event<Scene> SceneLoaded;

  // Main loop: runs a pending load.
  static void ProcessPendingLoad();
  static void Reset();
};

}  // namespace engine
