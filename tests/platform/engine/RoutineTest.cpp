/*
 * Checks when coroutines owned by a component resume, stop and fail. Each Runner routine writes to
 * the component's own Log when it gets past a wait, and the tests step frames and compare that log
 * with the state of the returned handle. Some entries carry the frame number, which turns the
 * length of a wait into something exact to compare.
 */
#include <stdexcept>

#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class Runner : public Component {
 public:
  std::vector<std::string> Log;
  Routine FirstPass() {
    Log.push_back("first");
    co_await NextFrame{};
    Log.push_back("second");
  }
  Routine GameWait(float s) {
    co_await WaitForSeconds(s);
    Log.push_back("game@" + std::to_string(Time::FrameCount()));
  }
  Routine RealWait(float s) {
    co_await WaitForSecondsRealtime(s);
    Log.push_back("real@" + std::to_string(Time::FrameCount()));
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      Log.push_back("tick");
    }
  }
  Routine Inner() {
    co_await WaitForSeconds(0.05f);
    Log.push_back("inner");
  }
  // The inner routine is started as one of its own, and awaiting its handle holds this one until
  // it has finished.
  Routine Outer() {
    RoutineHandle h = StartCoroutine(Inner());
    co_await h;
    Log.push_back("outer");
  }
  // The wait comes first so that the exception is thrown during a later Step and not inside
  // StartCoroutine.
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

class RoutineTestF : public EngineTest {
 protected:
  Runner* Make() { return GameObject::Create("Runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTestF, FirstPassRunsInsideStartCoroutine) {
  Runner* r = Make();
  RoutineHandle h = r->StartCoroutine(r->FirstPass());
  EXPECT_EQ(r->Log, std::vector<std::string>{"first"});
  EXPECT_TRUE(h.IsRunning());
  Engine::Step();
  EXPECT_EQ(r->Log, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(h.IsRunning());
  r->StopCoroutine(h);  // stopping a finished routine is harmless
}

TEST_F(RoutineTestF, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  Runner* r = Make();
  Time::SetTimeScale(0.5f);
  r->StartCoroutine(r->GameWait(0.1f));  // 0.2 real seconds at half speed
  r->StartCoroutine(r->RealWait(0.1f));
  for (int i = 0; i < 20; ++i) Engine::Step(0.01f);
  // The real wait is over after 10 frames of 0.01 s. The game wait gains only 0.005 s a frame, so
  // it needs 20.
  EXPECT_EQ(r->Log, (std::vector<std::string>{"real@10", "game@20"}));
  // Time scale 0 holds game waits forever; real waits go on.
  r->Log.clear();
  Time::SetTimeScale(0);
  r->StartCoroutine(r->GameWait(0.01f));
  r->StartCoroutine(r->RealWait(0.05f));
  Engine::StepSeconds(1.0);
  EXPECT_EQ(r->Log.size(), 1u);
  // Tests that the entry starts with "real@", leaving the exact frame open.
  EXPECT_EQ(r->Log[0].rfind("real@", 0), 0u);
}

TEST_F(RoutineTestF, EveryWaitLastsAtLeastUntilTheNextFrame) {
  Runner* r = Make();
  // Even a wait of zero seconds suspends, so nothing is logged before the Step.
  r->StartCoroutine(r->GameWait(0.0f));
  EXPECT_TRUE(r->Log.empty());
  Engine::Step();
  EXPECT_EQ(r->Log, std::vector<std::string>{"game@1"});
}

TEST_F(RoutineTestF, StopsWhenTheOwnerIsDisabledOrDestroyedAndNeverComesBack) {
  struct Case {
    const char* Name;
    std::function<void(Runner*)> Stop;
  } cases[] = {
      {"deactivate", [](Runner* r) { r->GetGameObject().SetActive(false); }},
      {"disable", [](Runner* r) { r->SetEnabled(false); }},
      {"destroy", [](Runner* r) { Destroy(&r->GetGameObject()); }},
      {"stop all", [](Runner* r) { r->StopAllCoroutines(); }},
  };
  for (auto& c : cases) {
    Runner* r = Make();
    RoutineHandle h = r->StartCoroutine(r->Forever());
    Engine::Step();
    Engine::Step();
    // The first pass only reaches the wait, so two frames make two ticks.
    EXPECT_EQ(r->Log.size(), 2u) << c.Name;
    // The "destroy" case frees the runner during the next Step. The Ref then reads as none and the
    // block below is skipped, where the raw pointer would dangle.
    Ref<Runner> ref(r);
    c.Stop(r);
    Engine::Step();
    EXPECT_FALSE(h.IsRunning()) << c.Name;
    if (Runner* still = ref.Get()) {
      // Switches back on whatever the case switched off. The log must stay at 2, as a stopped
      // routine does not resume with its owner.
      still->GetGameObject().SetActive(true);
      still->SetEnabled(true);
      Engine::Step();
      Engine::Step();
      EXPECT_EQ(still->Log.size(), 2u) << c.Name;
    }
  }
}

TEST_F(RoutineTestF, StartingOnAnInactiveComponentDoesNothing) {
  Runner* r = Make();
  r->GetGameObject().SetActive(false);
  LogCapture log;
  RoutineHandle h = r->StartCoroutine(r->FirstPass());
  EXPECT_FALSE(h.IsRunning());
  // The body did not run even up to its first wait, or "first" would be here.
  EXPECT_TRUE(r->Log.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTestF, AwaitsANestedRoutine) {
  Runner* r = Make();
  r->StartCoroutine(r->Outer());
  Run(0.2);
  EXPECT_EQ(r->Log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(RoutineTestF, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  Runner* r = Make();
  LogCapture log;
  RoutineHandle bad = r->StartCoroutine(r->Throws());
  // Started after the failing routine and sharing its owner, so it shows that the exception stops
  // neither the frame nor its neighbours.
  RoutineHandle good = r->StartCoroutine(r->Forever());
  Engine::Step();
  Engine::Step();
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

}  // namespace
