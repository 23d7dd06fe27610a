// The runner's passes visit only spawned, active and enabled behaviours. A change made by the first
// probe's tick to the second one shows from the next pass on: the tick pass it happened in skips a
// behaviour that stopped being live and does not pick up one that became live; a despawned or
// destroyed one never runs again; a reused pooled instance runs as its new spawn.
#include <functional>
#include <utility>

#include "NetTestSupport.h"
#include "tests/support/TestNames.h"

namespace nettest {
namespace {

struct Scene {
  net::NetworkRunner* Runner = nullptr;
  Probe* A = nullptr;
  Probe* B = nullptr;
  engine::GameObject* InactiveHolder = nullptr;
  std::function<Probe*(const std::string&)> Spawn;
};

struct LiveCase {
  std::string Name;
  bool BEnabledAtStart = true;
  std::function<void(Scene&)> DuringFirstTick;  // run by a's tick, before b's turn
  std::vector<std::string> Expected;            // two frames of one tick each, after the change
};

const std::vector<LiveCase> kCases = {
    {"DisabledDuringAPass",
     true,
     [](Scene& s) { s.B->SetEnabled(false); },
     {"Tick 1 a", "Render a", "Tick 2 a", "Render a"}},
    {"EnabledDuringAPassRunsFromTheNextPass",
     false,
     [](Scene& s) { s.B->SetEnabled(true); },
     {"Tick 1 a", "Render a", "Render b", "Tick 2 a", "Tick 2 b", "Render a", "Render b"}},
    {"DeactivatedObject",
     true,
     [](Scene& s) { s.B->GetGameObject().SetActive(false); },
     {"Tick 1 a", "Render a", "Tick 2 a", "Render a"}},
    {"ReparentedUnderAnInactiveObject",
     true,
     [](Scene& s) { s.B->GetTransform().SetParent(&s.InactiveHolder->GetTransform()); },
     {"Tick 1 a", "Render a", "Tick 2 a", "Render a"}},
    {"Despawned",
     true,
     [](Scene& s) { s.Runner->Despawn(s.B->Object()); },
     {"Tick 1 a", "Despawned b with state", "Render a", "Tick 2 a", "Render a"}},
    // Destroyed at the end of the frame: it still runs in this one, never after.
    {"Destroyed",
     true,
     [](Scene& s) { engine::Destroy(&s.B->GetGameObject()); },
     {"Tick 1 a", "Tick 1 b", "Render a", "Render b", "Despawned b with state", "Tick 2 a", "Render a"}},
    {"PooledAndReusedInTheSamePass",
     true,
     [](Scene& s) {
       s.Runner->Despawn(s.B->Object());
       s.Spawn("b2");
     },
     {"Tick 1 a", "Despawned b with state", "Spawned b2", "Render a", "Render b2", "Tick 2 a", "Tick 2 b2", "Render a",
      "Render b2"}},
};

class LivePassTest : public NetFixture, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LivePassTest, AChangeDuringAPassShowsFromTheNextPass) {
  const LiveCase& row = GetParam();
  Scene s;
  s.Runner = StartRunner(&pool);
  s.Spawn = [&](const std::string& tag) { return SpawnProbe(s.Runner, tag); };
  s.A = s.Spawn("a");
  s.B = s.Spawn("b");
  ASSERT_TRUE(s.A && s.B);
  s.B->SetEnabled(row.BEnabledAtStart);
  s.InactiveHolder = engine::GameObject::Create("Holder");
  s.InactiveHolder->SetActive(false);
  bool done = false;
  s.A->OnTick = [&](Probe*) {
    if (std::exchange(done, true)) return;
    row.DuringFirstTick(s);
  };
  const int t = s.Runner->Tick();
  Events().clear();
  engine::Engine::Step();
  engine::Engine::Step();
  std::vector<std::string> expected;
  for (const std::string& e : row.Expected) {
    // "Tick n x": n counts from the tick before the change.
    if (e.rfind("Tick ", 0) == 0)
      expected.push_back(fmt::format("Tick {} {}", t + (e[5] - '0'), e.substr(7)));
    else
      expected.push_back(e);
  }
  EXPECT_EQ(Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, LivePassTest, ::testing::ValuesIn(kCases), testsupport::RowName());

// A behaviour with a step of only one pass leaves the other pass's list after its first visit; it
// must keep its own step through a disable, a deactivation and a reuse from the pool.
class TickOnly : public net::NetworkBehaviour {
 public:
  void FixedUpdateNetwork() override { ++Ticks; }
  int Ticks = 0;
};
class RenderOnly : public net::NetworkBehaviour {
 public:
  void Render() override { ++Renders; }
  int Renders = 0;
};

const net::NetworkPrefabRef& HalfTemplate() {
  static const net::NetworkPrefabRef ref = [] {
    engine::Templates::Register("NetHalf", [](engine::Transform* parent) {
      auto* go = engine::GameObject::Create("NetHalf", parent);
      go->AddComponent<net::NetworkObject>();
      go->AddComponent<TickOnly>();
      go->AddComponent<RenderOnly>();
      return go;
    });
    return net::NetworkPrefabTable::Register("NetHalf");
  }();
  return ref;
}

struct OnePassCase {
  std::string Name;
  // Given the spawned object, returns the object whose steps are counted afterwards.
  std::function<net::NetworkObject*(net::NetworkRunner*, net::NetworkObject*)> Change;
};

const std::vector<OnePassCase> kOnePassCases = {
    {"Steady", [](net::NetworkRunner*, net::NetworkObject* o) { return o; }},
    {"DisabledAndEnabledAgain",
     [](net::NetworkRunner*, net::NetworkObject* o) {
       o->GetGameObject().GetComponent<TickOnly>()->SetEnabled(false);
       o->GetGameObject().GetComponent<RenderOnly>()->SetEnabled(false);
       engine::Engine::Step();
       o->GetGameObject().GetComponent<TickOnly>()->SetEnabled(true);
       o->GetGameObject().GetComponent<RenderOnly>()->SetEnabled(true);
       return o;
     }},
    {"DeactivatedAndActivatedAgain",
     [](net::NetworkRunner*, net::NetworkObject* o) {
       o->GetGameObject().SetActive(false);
       engine::Engine::Step();
       o->GetGameObject().SetActive(true);
       return o;
     }},
    {"DespawnedAndReusedFromThePool",
     [](net::NetworkRunner* r, net::NetworkObject* o) {
       r->Despawn(o);
       engine::Engine::Step();
       return r->Spawn(HalfTemplate());
     }},
};

class OnePassTest : public NetFixture, public ::testing::WithParamInterface<OnePassCase> {};

TEST_P(OnePassTest, ABehaviourKeepsTheStepItHas) {
  net::NetworkRunner* runner = StartRunner(&pool);
  net::NetworkObject* obj = runner->Spawn(HalfTemplate());
  ASSERT_NE(obj, nullptr);
  // Two frames: each behaviour has met the pass it does nothing in.
  engine::Engine::Step();
  engine::Engine::Step();
  obj = GetParam().Change(runner, obj);
  ASSERT_NE(obj, nullptr);
  auto* ticks = obj->GetGameObject().GetComponent<TickOnly>();
  auto* renders = obj->GetGameObject().GetComponent<RenderOnly>();
  const int ticksBefore = ticks->Ticks, rendersBefore = renders->Renders;
  for (int i = 0; i < 3; ++i) engine::Engine::Step();
  EXPECT_EQ(ticks->Ticks - ticksBefore, 3);
  EXPECT_EQ(renders->Renders - rendersBefore, 3);
  EXPECT_EQ(pool.Created, 1) << "the reuse came from the pool";
}

INSTANTIATE_TEST_SUITE_P(Changes, OnePassTest, ::testing::ValuesIn(kOnePassCases), testsupport::RowName());

}  // namespace
}  // namespace nettest
