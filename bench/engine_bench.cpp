// Engine hot paths: event raises, routine resumption, tween advance, the per-frame component passes.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

void BM_EventRaiseTo100Listeners(benchmark::State& state) {
  Event<int> e;
  std::vector<Subscription> subs;
  int64_t sum = 0;
  for (int i = 0; i < 100; ++i) subs.push_back(e.Subscribe([&sum](int v) { sum += v; }));
  for (auto _ : state) e.Raise(1);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventRaiseTo100Listeners);

void BM_EventRaiseTo100OwnedListeners(benchmark::State& state) {
  Engine::Reset();
  Event<int> e;
  std::vector<Subscription> subs;
  int64_t sum = 0;
  auto* owner = GameObject::Create("Owner");
  for (int i = 0; i < 100; ++i) subs.push_back(e.Subscribe(owner, [&sum](int v) { sum += v; }));
  for (auto _ : state) e.Raise(1);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 100);
  subs.clear();
  Engine::Reset();
}
BENCHMARK(BM_EventRaiseTo100OwnedListeners);

class Ticker : public Component {
 public:
  int64_t Ticks = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++Ticks;
    }
  }
};

// One frame in which 10,000 routines (on 100 owners) each resume once.
void BM_Resume10000RoutinesPerFrame(benchmark::State& state) {
  Engine::Reset();
  std::vector<Ticker*> owners;
  for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("Owner")->AddComponent<Ticker>());
  for (int i = 0; i < 10000; ++i) owners[static_cast<size_t>(i % 100)]->StartCoroutine(owners[i % 100]->Loop());
  Engine::Step();
  for (auto _ : state) Engine::Step();
  int64_t ticks = 0;
  for (auto* o : owners) ticks += o->Ticks;
  state.SetItemsProcessed(ticks);
  state.counters["routines"] = static_cast<double>(Routines::RunningCount());
  Engine::Reset();
}
BENCHMARK(BM_Resume10000RoutinesPerFrame)->Unit(benchmark::kMicrosecond);

// Waits that are not over yet cost only their check.
void BM_10000WaitingRoutinesPerFrame(benchmark::State& state) {
  Engine::Reset();
  auto* owner = GameObject::Create("Owner")->AddComponent<Ticker>();
  struct Waiter {
    static Routine Wait() { co_await WaitForSeconds(1e9f); }
  };
  for (int i = 0; i < 10000; ++i) owner->StartCoroutine(Waiter::Wait());
  for (auto _ : state) Engine::Step();
  Engine::Reset();
}
BENCHMARK(BM_10000WaitingRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

// One frame advancing 1,000 endless yoyo scale tweens.
void BM_Advance1000Tweens(benchmark::State& state) {
  Engine::Reset();
  for (int i = 0; i < 1000; ++i) {
    auto* go = GameObject::Create("Tweened");
    tween::Scale(go->GetTransform(), 1.3f, 0.4f).SetLoops(-1, LoopType::Yoyo);
  }
  Engine::Step();
  for (auto _ : state) Engine::Step();
  state.SetItemsProcessed(state.iterations() * 1000);
  Engine::Reset();
}
BENCHMARK(BM_Advance1000Tweens)->Unit(benchmark::kMicrosecond);

class Counter : public Component {
 public:
  int64_t Updates = 0;

 protected:
  void Update() override { ++Updates; }
  void LateUpdate() override { ++Updates; }
};

// A pool of `pooled` started enemies (root, model and bone, a counter on each of the three), switched
// off at the root, beside 50 active ones; with `churn`, one pooled enemy comes out and one goes back
// every frame, as a spawner does.
void PoolFrame(benchmark::State& state, bool churn) {
  Engine::Reset();
  const int pooled = static_cast<int>(state.range(0));
  std::vector<GameObject*> roots;
  for (int i = 0; i < pooled + 50; ++i) {
    auto* root = GameObject::Create("Enemy");
    auto* model = GameObject::Create("Model", &root->GetTransform());
    auto* bone = GameObject::Create("Bone", &model->GetTransform());
    for (GameObject* go : {root, model, bone}) go->AddComponent<Counter>();
    roots.push_back(root);
  }
  Engine::Step();
  for (int i = 50; i < pooled + 50; ++i) roots[static_cast<size_t>(i)]->SetActive(false);
  Engine::Step();
  size_t next = 50;
  for (auto _ : state) {
    if (churn) {
      roots[next]->SetActive(true);
      roots[next - 50]->SetActive(false);
      next = next + 1 < roots.size() ? next + 1 : 50;
      if (next == 50) {
        // Back to the first 50 active, the rest pooled.
        for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(i < 50);
      }
    }
    Engine::Step();
  }
  state.counters["objects"] = static_cast<double>(World::ObjectCount());
  Engine::Reset();
}
void BM_FrameWithPooledObjects(benchmark::State& state) { PoolFrame(state, false); }
void BM_FrameWithPoolChurn(benchmark::State& state) { PoolFrame(state, true); }
BENCHMARK(BM_FrameWithPooledObjects)->Arg(0)->Arg(500)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPoolChurn)->Arg(500)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
