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

}  // namespace
}  // namespace nettest
