/*
 * Keeps at most one scene load waiting and carries it out later. The two load calls only check the
 * name and fill the pending slot; ProcessPendingLoad empties the slot once its frame is reached,
 * swaps the scenes and raises the events. All state is process-wide, and Reset leaves the
 * registered builders in place.
 */
#include "platform/engine/SceneManager.h"

#include <map>
#include <optional>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
// Built on first use, so scenes can be registered during static initialisation.
std::map<std::string, SceneManager::Builder>& Builders() {
  static std::map<std::string, SceneManager::Builder> b;
  return b;
}
Scene g_active{"", 1};
int g_nextHandle = 2;
struct PendingLoad {
  std::string Name;
  int64_t NotBeforeFrame;
  TaskSource<void> Done;
};
std::optional<PendingLoad> g_pending;
// The frame whose end a synchronous load waits for: this one inside a frame, else the next one.
int64_t SyncLoadFrame() { return Engine::IsStepping() ? Time::FrameCount() : Time::FrameCount() + 1; }
}  // namespace

Event<Scene, Scene> SceneManager::ActiveSceneChanged;
Event<Scene> SceneManager::SceneLoaded;

void SceneManager::RegisterScene(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool SceneManager::HasScene(const std::string& name) { return Builders().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '{0}' couldn't be loaded because it has not been added to the build settings", name);
    return;
  }
  if (g_pending) g_pending->Done.SetResult(Unit{});  // the later request replaces it
  g_pending = PendingLoad{name, SyncLoadFrame(), {}};
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '{0}' couldn't be loaded because it has not been added to the build settings", name);
    return AsyncOperation();
  }
  // Waiters on the replaced request finish without a fault, although its scene is never built.
  if (g_pending) g_pending->Done.SetResult(Unit{});
  // Inside frame 10 this gives 11, where LoadScene gives 10.
  g_pending = PendingLoad{name, SyncLoadFrame() + 1, {}};
  return AsyncOperation(g_pending->Done.GetTask());
}

Scene SceneManager::GetActiveScene() { return g_active; }
bool SceneManager::IsLoadPending() { return g_pending.has_value(); }

void SceneManager::ProcessPendingLoad() {
  if (!g_pending || Time::FrameCount() < g_pending->NotBeforeFrame) return;
  // Taken out of the slot before builders and handlers run, so a load they request stays pending
  // instead of being wiped.
  PendingLoad load = std::move(*g_pending);
  g_pending.reset();
  Scene old = g_active;
  for (GameObject* root : World::RootObjectsOfScene(old.Handle)) World::DestroyImmediate(root);
  Scene next{load.Name, g_nextHandle++};
  // Switched before the builder runs, so GetActiveScene already returns the new scene there.
  g_active = next;
  World::SetActiveSceneHandle(next.Handle);
  Builders()[load.Name](next);
  ActiveSceneChanged.Raise(old, next);
  SceneLoaded.Raise(next);
  load.Done.SetResult(Unit{});
}

void SceneManager::Reset() {
  g_pending.reset();
  g_active = Scene{"", 1};
  g_nextHandle = 2;
  World::SetActiveSceneHandle(1);
}

}  // namespace engine
