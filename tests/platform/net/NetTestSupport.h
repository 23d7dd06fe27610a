/*
 * Gives the net tests a common way to observe the runner: callbacks, probes and the tests
 * themselves append strings to one process-wide log, and a test compares that log with an expected
 * list. Both the order and the exact wording of the strings therefore matter. The log is cleared
 * in SetUp, in TearDown and at the end of StartRunner; a test interested only in later events
 * clears it again. Time moves only through Engine::Step, so a test controls which frame each event
 * falls in.
 */
#pragma once
// Shared pieces of the net tests: a callback recorder, a first-in-first-out test pool, a probe
// behaviour and a fixture that boots the engine and starts a single-peer runner.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/net/INetworkObjectPool.h"
#include "platform/net/INetworkRunnerCallbacks.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkInputData.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

namespace nettest {

// Every event of the net layer the tests look at, in the order it happened.
inline std::vector<std::string>& Events() {
  // A static local of an inline function is one object across every file that includes this
  // header, so all recorders and probes write to the same list.
  static std::vector<std::string> e;
  return e;
}

class Recorder : public net::INetworkRunnerCallbacks {
 public:
  void OnPlayerJoined(net::NetworkRunner* runner, net::PlayerRef player) override {
    Events().push_back(fmt::format("Joined {} tick {}", player.Index, runner->Tick()));
    if (OnJoined) OnJoined(runner, player);
  }
  void OnShutdown(net::NetworkRunner* runner, net::ShutdownReason reason) override {
    Events().push_back(fmt::format("Shutdown {}", reason));
    ++ShutdownCount;
    // Runs after the event is logged and counted, so a second shutdown started from the hook would
    // show up as an extra entry and a higher count.
    if (OnShutdownHook) OnShutdownHook(runner, reason);
  }
  void OnInput(net::NetworkRunner* runner, net::NetworkInput& input) override {
    // Without an InputSource the input is left untouched.
    if (InputSource) input.Set(InputSource(runner));
  }
  void OnSceneLoadStart(net::NetworkRunner*) override { Events().push_back("SceneLoadStart"); }
  void OnSceneLoadDone(net::NetworkRunner*) override { Events().push_back("SceneLoadDone"); }

  std::function<void(net::NetworkRunner*, net::PlayerRef)> OnJoined;
  std::function<void(net::NetworkRunner*, net::ShutdownReason)> OnShutdownHook;
  std::function<net::NetworkInputData(net::NetworkRunner*)> InputSource;
  int ShutdownCount = 0;
};

// Pools every template: ready instances wait inactive in a first-in-first-out queue.
class TestPool : public net::INetworkObjectPool {
 public:
  net::NetworkObject* AcquireInstance(net::NetworkRunner*, const net::NetworkPrefabInfo& info) override {
    ++Acquired;
    // Indexing creates an empty queue for an id not seen before, which then takes the creating
    // branch. Spawn, despawn and spawn of one prefab gives Acquired 2, Created 1, Released 1.
    auto& q = _queues[info.Prefab.Id];
    if (q.empty()) {
      ++Created;
      return info.Prefab.Instantiate();
    }
    net::NetworkObject* obj = q.front().Get();
    q.pop_front();
    // Undoes the SetActive(false) of ReleaseInstance; a reused instance left inactive would be
    // skipped by the runner's passes.
    obj->GetGameObject().SetActive(true);
    return obj;
  }
  void ReleaseInstance(net::NetworkRunner*, net::NetworkObject* instance, bool) override {
    ++Released;
    instance->GetGameObject().SetActive(false);
    // The key must be the same prefab id that AcquireInstance looks up, or the instance would
    // never be reused.
    _queues[instance->Prefab().Id].emplace_back(instance);
  }
  size_t Ready(net::NetworkPrefabRef prefab) { return _queues[prefab.Id].size(); }

  int Acquired = 0;
  int Created = 0;
  int Released = 0;

 private:
  std::map<uint32_t, std::deque<engine::Ref<net::NetworkObject>>> _queues;
};

enum class Mood { Calm = 0, Angry = 3 };

// Records its lifecycle; carries one networked property of each plain kind.
class Probe : public net::NetworkBehaviour {
 public:
  // Each property gets its owner and, where given, the default it holds after a spawn.
  net::Networked<int> Counter{this, 7};
  net::Networked<bool> Flag{this, true};
  net::Networked<Mood> Temper{this, Mood::Angry};
  net::Networked<float> Speed{this, 2.5f};
  net::Networked<net::TickTimer> Timer{this};
  int Plain = 0;  // not networked: ResetState puts it back
  int ResetCount = 0;
  std::string Tag = "probe";

  void Spawned() override { Events().push_back("Spawned " + Tag); }
  void Despawned(net::NetworkRunner*, bool hasState) override {
    Events().push_back(std::string("Despawned ") + Tag + (hasState ? " with state" : ""));
  }
  void FixedUpdateNetwork() override {
    // Logged before OnTick, so whatever the hook causes follows this probe's own tick line.
    Events().push_back(fmt::format("Tick {} {}", Runner()->Tick(), Tag));
    if (OnTick) OnTick(this);
  }
  void Render() override { Events().push_back("Render " + Tag); }
  void ResetState() override {
    // Only Plain goes back. Tag and OnTick keep their values on a pooled instance, so SpawnProbe
    // sets the tag on each spawn.
    Plain = 0;
    ++ResetCount;
  }
  std::function<void(Probe*)> OnTick;
};

inline const net::NetworkPrefabRef& ProbeTemplate() {
  // Registration runs once, on the first call; later calls return the same reference.
  static const net::NetworkPrefabRef ref = [] {
    engine::Templates::Register("NetProbe", [](engine::Transform* parent) {
      auto* go = engine::GameObject::Create("NetProbe", parent);
      go->AddComponent<net::NetworkObject>();
      go->AddComponent<Probe>();
      return go;
    });
    return net::NetworkPrefabTable::Register("NetProbe");
  }();
  return ref;
}

class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Cleared after the reset, so events logged while a leftover world is torn down do not reach
    // the next test.
    Events().clear();
    ProbeTemplate();
  }
  void TearDown() override {
    engine::Engine::Reset();
    Events().clear();
  }

  net::NetworkRunner* MakeRunner() {
    auto* holder = engine::GameObject::Create("Session");
    engine::DontDestroyOnLoad(holder);  // as under the match runner's persistent object
    auto* runner = holder->AddComponent<net::NetworkRunner>();
    runner->AddCallbacks(&recorder);
    return runner;
  }
  net::StartGameArgs Args(net::INetworkObjectPool* pool = nullptr) {
    net::StartGameArgs args;
    args.GameMode = net::GameMode::Single;
    args.SessionName = "match-1";
    args.PlayerCount = 4;
    args.SessionProperties = {{"GameEnvironment", "Hunt"}};
    args.ObjectPool = pool;
    return args;
  }
  // Started and joined: the start completes in the first frame, the join comes with the second.
  net::NetworkRunner* StartRunner(net::INetworkObjectPool* pool = nullptr) {
    net::NetworkRunner* runner = MakeRunner();
    runner->ProvideInput = true;
    auto task = runner->StartGame(Args(pool));
    engine::Engine::Step();
    // EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result().Ok);
    engine::Engine::Step();
    EXPECT_EQ(runner->ActivePlayers().size(), 1u);
    // Drops the join entry. The second frame has also run tick 1, so the first step a test makes
    // runs tick 2.
    Events().clear();
    return runner;
  }
  Probe* SpawnProbe(net::NetworkRunner* runner, const std::string& tag,
                    net::PlayerRef inputAuthority = net::PlayerRef::None()) {
    // The callback sets the tag before Spawned runs, so the entry reads "Spawned b2" and not the
    // default or a reused instance's old tag.
    net::NetworkObject* obj = runner->Spawn(
        ProbeTemplate(), {}, engine::Quaternion::Identity(), inputAuthority,
        [&](net::NetworkRunner*, net::NetworkObject* o) { o->GetGameObject().GetComponent<Probe>()->Tag = tag; });
    return obj ? obj->GetGameObject().GetComponent<Probe>() : nullptr;
  }

  // Members outlive TearDown, so the runner's teardown can still call them.
  Recorder recorder;
  TestPool pool;
};

}  // namespace nettest
