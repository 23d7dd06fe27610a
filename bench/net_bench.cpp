// Spawn/despawn churn through a pool and the cost of one simulation tick.
#include <benchmark/benchmark.h>

#include <deque>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/INetworkObjectPool.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

namespace {

// Measures spawning and despawning of pooled network objects, and a simulation tick over a
// thousand of them, with a plain engine frame over the same template for comparison. The networked
// benchmarks start a session on a freshly reset engine and give it a pool that parks released
// instances by prefab id. That pool is a local of the benchmark and the session gets a bare
// pointer to it, so the engine is reset while the pool still exists.
class Mover : public net::NetworkBehaviour {
 public:
  net::Networked<int> Steps{this, 0};
  net::Networked<float> X{this, 0};
  net::Networked<net::TickTimer> Cooldown{this};
  void FixedUpdateNetwork() override {
    ++Steps;
    X = X + 0.016f;
    if (Cooldown.Get().ExpiredOrNotRunning(Runner())) Cooldown = net::TickTimer::CreateFromSeconds(Runner(), 0.5f);
  }
};

// Hands out the instance that has waited longest, so reuse rotates through all parked objects. It
// destroys nothing: parked objects are only inactive, and the queued pointers hold until the
// engine is reset.
class FifoPool : public net::INetworkObjectPool {
 public:
  net::NetworkObject* AcquireInstance(net::NetworkRunner*, const net::NetworkPrefabInfo& info) override {
    // The lookup creates an empty queue for a new id, so an unknown prefab and a drained queue
    // both fall through to Instantiate.
    auto& q = _ready[info.Prefab.Id];
    if (q.empty()) return info.Prefab.Instantiate();
    net::NetworkObject* obj = q.front();
    q.pop_front();
    obj->GetGameObject().SetActive(true);
    return obj;
  }
  // The id read here must be the one AcquireInstance looks up, or the object would never be found
  // again.
  void ReleaseInstance(net::NetworkRunner*, net::NetworkObject* instance, bool) override {
    instance->GetGameObject().SetActive(false);
    _ready[instance->Prefab().Id].push_back(instance);
  }

 private:
  std::map<uint32_t, std::deque<net::NetworkObject*>> _ready;
};

net::NetworkPrefabRef MoverTemplate() {
  // The static initialiser registers the template once per process; later calls return the stored
  // reference.
  static net::NetworkPrefabRef ref = [] {
    engine::Templates::Register("BenchMover", [](engine::Transform* parent) {
      auto* go = engine::GameObject::Create("BenchMover", parent);
      go->AddComponent<net::NetworkObject>();
      go->AddComponent<Mover>();
      return go;
    });
    return net::NetworkPrefabTable::Register("BenchMover");
  }();
  return ref;
}

net::NetworkRunner* StartRunner(net::INetworkObjectPool* pool) {
  engine::Engine::Reset();
  auto* runner = engine::GameObject::Create("Session")->AddComponent<net::NetworkRunner>();
  net::StartGameArgs args;
  args.SessionName = "bench";
  args.PlayerCount = 4;
  args.ObjectPool = pool;
  runner->StartGame(args);
  engine::Engine::StepFrames(2);
  return runner;
}

// 10,000 spawns then 10,000 despawns through a warm pool.
void BM_SpawnDespawnChurn10k(benchmark::State& state) {
  FifoPool pool;
  net::NetworkRunner* runner = StartRunner(&pool);
  const net::NetworkPrefabRef prefab = MoverTemplate();
  std::vector<net::NetworkObject*> live;
  live.reserve(10000);
  // These spawns find the pool empty and instantiate. Their number must match the timed loop's, or
  // the missing objects would be created on the clock.
  for (int i = 0; i < 10000; ++i) live.push_back(runner->Spawn(prefab));
  for (auto* o : live) runner->Despawn(o);
  for (auto _ : state) {
    // Clearing keeps the reserved capacity, so the pushes below do not allocate.
    live.clear();
    for (int i = 0; i < 10000; ++i) live.push_back(runner->Spawn(prefab, {float(i), 0, 0}));
    for (auto* o : live) runner->Despawn(o);
    benchmark::DoNotOptimize(live.data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  engine::Engine::Reset();
}
BENCHMARK(BM_SpawnDespawnChurn10k)->Unit(benchmark::kMillisecond);

// One frame with exactly one tick over 1,000 networked behaviours (the engine frame included).
void BM_OneTick1000Behaviours(benchmark::State& state) {
  FifoPool pool;
  net::NetworkRunner* runner = StartRunner(&pool);
  for (int i = 0; i < 1000; ++i) runner->Spawn(MoverTemplate());
  const int start = runner->Tick();
  for (auto _ : state) engine::Engine::Step(1.0f / 60);
  // After 500 iterations the tick must have risen by exactly 500; otherwise some frames ran no
  // tick or several, and the time per frame is not the time per tick.
  if (runner->Tick() - start != static_cast<int>(state.iterations())) state.SkipWithError("not one tick per frame");
  state.SetItemsProcessed(state.iterations() * 1000);
  engine::Engine::Reset();
}
BENCHMARK(BM_OneTick1000Behaviours)->Unit(benchmark::kMicrosecond);

// The same frame with the objects spawned but nothing to tick, to separate the engine's share.
void BM_EmptyFrame1000Objects(benchmark::State& state) {
  engine::Engine::Reset();
  // Called only for its side effect: the name must be registered before Instantiate can use it. No
  // runner is started here.
  MoverTemplate();
  for (int i = 0; i < 1000; ++i) engine::Templates::Instantiate("BenchMover");
  for (auto _ : state) engine::Engine::Step(1.0f / 60);
  engine::Engine::Reset();
}
BENCHMARK(BM_EmptyFrame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
