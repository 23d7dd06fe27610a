/*
 * Runs one frame with something hooked into every phase and compares the resulting order, then
 * checks the clock. Hooks, component callbacks, routines, a tween, an animation event and a
 * dispatched call all report through Note, which adds the current phase to each entry in g_order.
 * Everything is set up before the single Step, so the whole expected list belongs to one frame.
 */
#include "EngineTest.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_order;

// The table is indexed by the enum's value, so its entries must keep the order of Phase.
// Phase::Count is not a valid argument.
const char* PhaseName(Phase p) {
  static const char* names[] = {"Input",      "NetworkTick", "Update",     "Routines", "Tweens",
                                "LateUpdate", "Audio",       "EndOfFrame", "Destroy"};
  return names[static_cast<int>(p)];
}
void Note(const std::string& what) { g_order.push_back(what + "@" + PhaseName(Engine::CurrentPhase())); }

class Probe : public Component {
 public:
  Routine Waits() {
    co_await NextFrame{};
    Note("routine");
  }
  // The first wait ends in the Routines phase of the frame being tested and the second at the end
  // of that same frame, so one Step is enough to reach the note.
  Routine WaitsEnd() {
    co_await NextFrame{};
    co_await EndOfFrame{};
    Note("end-of-frame routine");
  }

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Space)) Note("update sees key");
  }
  void LateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroyed"); }
};

class MainLoopTestF : public EngineTest {};

TEST_F(MainLoopTestF, PhasesRunInTheDocumentedOrder) {
  g_order.clear();
  std::vector<int> hooks;
  // In the expected list the hook comes before the phase's own work, except in Destroy, where it
  // comes after the objects are gone.
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
    hooks.push_back(Engine::AddPhaseHook(static_cast<Phase>(p), [] { Note("hook"); }));
  auto* go = GameObject::Create("Probe");
  auto* probe = go->AddComponent<Probe>();
  probe->StartCoroutine(probe->Waits());
  probe->StartCoroutine(probe->WaitsEnd());
  tween::To<float>([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f).OnUpdate([] { Note("tween"); });
  auto* anim = go->AddComponent<Animator>();
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->Name = "Probe";
  AnimatorStateDef idle;
  idle.Name = "Idle";
  idle.Loop = true;
  AnimationEventDef ev;
  // Just after the start, so the single 0.02 s step passes it and the event fires in this frame.
  ev.Time = 0.001f;
  ev.Function = "Tick";
  idle.Events.push_back(ev);
  ctrl->States.push_back(idle);
  anim->SetController(ctrl);
  anim->SetEventHandler("Tick", [](const AnimationEvent&) { Note("animation event"); });
  AudioClip::Register("Blip", 0.01f);
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(AudioClip::Load("Blip"));
  src->Play();
  Dispatcher::Post([] { Note("dispatched"); });
  Input::PressKey(KeyCode::Space);
  // Requested before the frame even starts, yet the probe still takes part in all phases until
  // Destroy.
  Destroy(go);
  Engine::Step(0.02f);
  for (int id : hooks) Engine::RemovePhaseHook(id);
  std::vector<std::string> expected = {
      "hook@Input",
      "hook@NetworkTick",
      "hook@Update",
      "update sees key@Update",
      "hook@Routines",
      "dispatched@Routines",
      "routine@Routines",
      "hook@Tweens",
      "tween@Tweens",
      "animation event@Tweens",
      "hook@LateUpdate",
      "late@LateUpdate",
      "hook@Audio",
      "hook@EndOfFrame",
      "end-of-frame routine@EndOfFrame",
      "destroyed@Destroy",
      "hook@Destroy",
  };
  EXPECT_EQ(g_order, expected);
}

TEST_F(MainLoopTestF, ClockStepsExactlyAndScalesGameTime) {
  Time::SetTimeScale(0.5f);
  Engine::StepFrames(3);
  EXPECT_EQ(Time::FrameCount(), 3);
  // Three frames of 1/60 s give 0.05 s of unscaled time; at half speed game time gets 0.025 s.
  EXPECT_NEAR(Time::UnscaledTime(), 3.0 / 60.0, 1e-6);
  EXPECT_NEAR(Time::GameTime(), 1.5 / 60.0, 1e-6);
  Engine::StepSeconds(1.0);
  EXPECT_NEAR(Time::UnscaledTime(), 3.0 / 60.0 + 1.0, 1e-5);
  int n = 0;
  // The condition holds at its fifth call, well within the 10 s limit. The next one never holds,
  // so the time limit ends it and the result is false.
  EXPECT_TRUE(Engine::RunUntil([&] { return ++n >= 5; }, 10.0));
  EXPECT_FALSE(Engine::RunUntil([] { return false; }, 0.5));
}

}  // namespace
