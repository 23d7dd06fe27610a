// Hit queries among 500 colliders on the ground plane.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Vector3;
using physics::LayerMask;

// 400 heroes, enemies and pickups (circles) and 100 walls (turned boxes) on a 60 x 60 floor.
void Populate() {
  engine::Engine::Reset();
  // The fixed seed gives every benchmark in turn the same scene.
  engine::RandomSource rng(11);
  // Enemy stands twice, so the 400 units split into 200 enemies, 100 players and 100 stars.
  const int layers[] = {LayerMask::Enemy, LayerMask::Enemy, LayerMask::Player, LayerMask::XPStar};
  for (int i = 0; i < 400; ++i) {
    auto* go = engine::GameObject::Create("Unit");
    go->SetLayer(layers[i % 4]);
    // The height equals the radius of 0.5, so each sphere just touches the floor.
    go->GetTransform().SetPosition({rng.Range(-30.0f, 30.0f), 0.5f, rng.Range(-30.0f, 30.0f)});
    go->AddComponent<physics::SphereCollider>()->SetRadius(0.5f);
  }
  for (int i = 0; i < 100; ++i) {
    auto* go = engine::GameObject::Create("Wall");
    go->SetLayer(LayerMask::Wall);
    go->GetTransform().SetPosition({rng.Range(-30.0f, 30.0f), 1, rng.Range(-30.0f, 30.0f)});
    // Half a turn covers every orientation, since a box turned by 180 degrees looks the same.
    go->GetTransform().SetYaw(rng.Range(0.0f, 180.0f));
    go->AddComponent<physics::BoxCollider>()->SetSize({rng.Range(1.0f, 6.0f), 2, 1});
  }
}

std::vector<Vector3> Centres(int n) {
  // A seed other than the scene's keeps the query points from repeating the unit positions, while
  // every benchmark still gets the same points.
  engine::RandomSource rng(12);
  std::vector<Vector3> out;
  for (int i = 0; i < n; ++i) out.push_back({rng.Range(-30.0f, 30.0f), 0.5f, rng.Range(-30.0f, 30.0f)});
  return out;
}

// One iteration: 10,000 sphere queries of radius 3 on the enemy layer, each timed on its own for
// the median and 99th percentile.
void BM_OverlapSphere(benchmark::State& state) {
  Populate();
  const auto centres = Centres(10000);
  const int mask = LayerMask::GetMask("Enemy");
  std::vector<physics::Hit> hits;
  std::vector<double> each;
  // Room for eight iterations, or 80,000 samples. Growth past that lands in the iteration time but
  // not in a sample, because the push comes after the second clock read.
  each.reserve(centres.size() * 8);
  long found = 0;
  for (auto _ : state) {
    for (const Vector3& c : centres) {
      auto t0 = std::chrono::steady_clock::now();
      found += physics::Physics::OverlapSphere(c, 3.0f, hits, mask);
      auto t1 = std::chrono::steady_clock::now();
      each.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
  }
  std::sort(each.begin(), each.end());
  state.counters["median_ns"] = each[each.size() / 2];
  state.counters["p99_ns"] = each[each.size() * 99 / 100];
  // A sanity figure of about 2: an enemy counts within 3 + 0.5 = 3.5 of the centre, a circle of
  // 38.5 square units, and 200 enemies share 3,600. Points near the edge find fewer.
  state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(each.size());
  state.SetItemsProcessed(static_cast<int64_t>(each.size()));
  engine::Engine::Reset();
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

void BM_OverlapBox(benchmark::State& state) {
  Populate();
  const auto centres = Centres(10000);
  std::vector<physics::Hit> hits;
  // Turned 30 degrees about the vertical axis, so the query box is not aligned with the world
  // axes. Unlike the sphere benchmark, the loop below builds the layer mask on every call, so that
  // cost is part of the result.
  const auto rot = engine::Quaternion::Euler(0, 30, 0);
  for (auto _ : state)
    for (const Vector3& c : centres)
      benchmark::DoNotOptimize(physics::Physics::OverlapBox(c, {1, 1.2f, 2}, rot, hits, LayerMask::GetMask("Enemy")));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centres.size()));
  engine::Engine::Reset();
}
BENCHMARK(BM_OverlapBox)->Unit(benchmark::kMillisecond);

// Line-of-sight rays, 8 long, on every layer.
void BM_Raycast(benchmark::State& state) {
  Populate();
  const auto centres = Centres(10000);
  // One hit record serves all rays. They share one level direction and start at height 0.5, the
  // height of the unit centres, so both units and walls can stop them.
  physics::Hit hit;
  for (auto _ : state)
    for (const Vector3& c : centres) benchmark::DoNotOptimize(physics::Physics::Raycast(c, {1, 0, 0.5f}, 8, hit));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centres.size()));
  engine::Engine::Reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);

// The per-frame synchronisation with every unit moved.
void BM_SyncMoved(benchmark::State& state) {
  Populate();
  std::vector<engine::Transform*> units;
  // Gathered before the loop so the search is not timed. Only units carry spheres, so the walls
  // stay where they are.
  for (auto* s : engine::FindObjectsOfType<physics::SphereCollider>()) units.push_back(&s->GetTransform());
  float step = 0.01f;
  for (auto _ : state) {
    for (auto* t : units) t->Translate({step, 0, 0});
    // Flipping the sign moves the units by 0.01 and back again. Each pass has real movement to
    // synchronise, yet the scene does not drift however many iterations run. The Translate calls
    // are timed together with the synchronisation.
    step = -step;
    physics::Physics::SyncTransforms();
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_SyncMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
