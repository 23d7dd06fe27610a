/*
 * Exercises engine tasks end to end: how a result made on a worker thread reaches a coroutine on
 * the main thread, what a caller sees when the coroutine it awaits throws, how a guard ends a
 * coroutine whose owner was destroyed, and how a delay follows the time scale. Each test starts a
 * task, drives the engine with Step or Run, then reads the task's state.
 */
#include <stdexcept>
#include <thread>

#include "EngineTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

class TaskTestF : public EngineTest {};

// A call that completes on a worker thread, the way platform I/O does.
Task<int> WorkerCall(int v) {
  TaskSource<int> src;
  // Both lambdas hold the source by value, so it outlives this function and the detached thread.
  // The worker only posts: the result is set when the dispatcher runs the inner lambda.
  std::thread([src, v] { Dispatcher::Post([src, v] { src.SetResult(v * 2); }); }).detach();
  return src.GetTask();
}

Task<int> AwaitsWorker(std::thread::id* resumedOn) {
  int v = co_await WorkerCall(21);
  *resumedOn = std::this_thread::get_id();
  co_return v;
}

TEST_F(TaskTestF, ResumesOnTheMainThreadThroughTheDispatcher) {
  std::thread::id resumedOn;
  Task<int> t = AwaitsWorker(&resumedOn);
  EXPECT_FALSE(t.IsDone());
  // The worker runs in real time while the virtual clock steps.
  for (int i = 0; i < 5000 && !t.IsDone(); ++i) {
    Engine::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(t.IsDone());
  EXPECT_EQ(t.Result(), 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

Task<int> Throws() {
  co_await Delay(0.01f);
  throw std::runtime_error("server said no");
}
Task<int> Caller(bool* reached) {
  // Throws ends without a value, so v is 0 and the result becomes 0 + 1 = 1.
  int v = co_await Throws();
  *reached = true;
  co_return v + 1;
}

TEST_F(TaskTestF, AnExceptionIsCaughtAndNeverCrossesIntoTheCaller) {
  LogCapture log;
  bool reached = false;
  Task<int> t = Caller(&reached);
  Run(0.1);
  EXPECT_TRUE(t.IsDone());
  EXPECT_TRUE(reached);  // the caller carries on with a default value
  EXPECT_EQ(t.Result(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "server said no"));
}

class Owner : public Component {
 public:
  int Done = 0;
  Task<void> Work(Task<int> pending) {
    co_await pending.Guard(this);
    ++Done;  // touching this is safe only through the guard
  }
};

TEST_F(TaskTestF, AGuardDropsTheCoroutineWhenItsOwnerDied) {
  auto* o = GameObject::Create("Owner")->AddComponent<Owner>();
  TaskSource<int> src;
  Task<void> w = o->Work(src.GetTask());
  Destroy(&o->GetGameObject());
  // The owner must be gone before the result arrives, otherwise the guard would let the coroutine
  // go on.
  Engine::Step();
  src.SetResult(1);
  Engine::Step();
  EXPECT_TRUE(w.IsDone());
  EXPECT_TRUE(w.IsFaulted());
}

TEST_F(TaskTestF, DelayCountsGameTime) {
  Task<void> d = Delay(0.5f);
  Time::SetTimeScale(0.5f);
  // At half speed 0.9 s of running is 0.45 s of game time, short of 0.5; the next 0.2 s brings it
  // to 0.55.
  Run(0.9);
  EXPECT_FALSE(d.IsDone());
  Run(0.2);
  EXPECT_TRUE(d.IsDone());
}

}  // namespace
