// The per-frame passes over animators (and the other kinds kept the same way) visit only live
// instances: a change one animator's event handler makes to a later one shows from the next pass.
#include <functional>
#include <memory>

#include "EngineTest.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/support/TestNames.h"

using namespace engine;

namespace {

// One looping 1-s state with events at 0 ("Step") and 0.5 ("Breath").
std::shared_ptr<AnimatorController> Loop() {
  auto c = std::make_shared<AnimatorController>();
  c->Name = "Loop";
  AnimatorStateDef s;
  s.Name = "Idle";
  s.Length = 1;
  s.Loop = true;
  for (auto [t, f] : {std::pair{0.0f, "Step"}, std::pair{0.5f, "Breath"}}) {
    AnimationEventDef e;
    e.Time = t;
    e.Function = f;
    s.Events.push_back(e);
  }
  c->States = {s};
  return c;
}

struct LiveCase {
  std::string Name;
  bool BEnabledAtStart = true;
  std::function<void(Animator& b)> AtFirstEvent;  // run by a's first event, before b's turn
  std::vector<std::string> Expected;              // two frames of 0.25 s
};

const std::vector<LiveCase> kCases = {
    {"Untouched", true, [](Animator&) {}, {"a.Step", "b.Step", "a.Breath", "b.Breath"}},
    {"DisabledDuringThePass", true, [](Animator& b) { b.SetEnabled(false); }, {"a.Step", "a.Breath"}},
    {"EnabledDuringThePassRunsFromTheNext",
     false,
     [](Animator& b) { b.SetEnabled(true); },
     {"a.Step", "a.Breath", "b.Step"}},
    {"DeactivatedDuringThePass", true, [](Animator& b) { b.GetGameObject().SetActive(false); }, {"a.Step", "a.Breath"}},
    {"DestroyedDuringThePass",
     true,
     [](Animator& b) { World::DestroyImmediate(&b.GetGameObject()); },
     {"a.Step", "a.Breath"}},
};

class LivePassTest : public EngineTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LivePassTest, AChangeDuringTheAnimatorPassShowsFromTheNextPass) {
  const LiveCase& row = GetParam();
  std::vector<std::string> fired;
  Subscriptions subs;
  auto make = [&](const std::string& name) {
    auto* a = GameObject::Create(name)->AddComponent<Animator>();
    a->SetController(Loop());
    subs += a->OnAnimationEvent.Subscribe(
        [&fired, name](const AnimationEvent& e) { fired.push_back(name + "." + e.Function); });
    return a;
  };
  Animator* a = make("a");
  Animator* b = make("b");
  b->SetEnabled(row.BEnabledAtStart);
  bool done = false;
  subs += a->OnAnimationEvent.Subscribe([&](const AnimationEvent&) {
    if (!std::exchange(done, true)) row.AtFirstEvent(*b);
  });
  Engine::Step(0.25f);
  Engine::Step(0.25f);
  EXPECT_EQ(fired, row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, LivePassTest, ::testing::ValuesIn(kCases), testsupport::RowName());

}  // namespace
