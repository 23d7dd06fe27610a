// Tasks whose work goes away: a waiter never hangs on a source that is gone, and an engine reset
// destroys the coroutines still waiting instead of leaking them or resuming them in the next run.
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "EngineTest.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"

using namespace engine;

namespace {

class TaskLifetimeTest : public EngineTest {};

Task<int> PlusOne(Task<int> pending, bool* resumed, std::thread::id* resumedOn) {
  int v = co_await pending;
  *resumed = true;
  *resumedOn = std::this_thread::get_id();
  co_return v + 1;
}

TEST_F(TaskLifetimeTest, ASourceGoneWithoutAResultFaultsItsTaskOnTheMainThread) {
  for (bool onWorker : {false, true}) {
    SCOPED_TRACE(onWorker ? "last copy dropped on a worker thread" : "last copy dropped on the main thread");
    bool resumed = false;
    std::thread::id resumedOn;
    std::optional<TaskSource<int>> source(std::in_place);
    Task<int> pending = source->GetTask();
    Task<int> waiter = PlusOne(pending, &resumed, &resumedOn);
    if (onWorker) {
      std::thread([s = std::move(*source)]() mutable { auto last = std::move(s); }).join();
    }
    source.reset();
    EXPECT_FALSE(pending.IsDone()) << "the fault reaches the task through the main loop";
    Engine::Step();
    ASSERT_TRUE(pending.IsDone());
    EXPECT_TRUE(pending.IsFaulted());
    ASSERT_TRUE(waiter.IsDone());
    EXPECT_TRUE(resumed);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(waiter.Result(), 1);  // a default value, plus one
  }
}

TEST_F(TaskLifetimeTest, ACompletedSourceIsNotFaultedWhenItGoes) {
  Task<int> pending;
  {
    TaskSource<int> source;
    pending = source.GetTask();
    source.SetResult(7);
  }
  Engine::Step();
  EXPECT_TRUE(pending.IsDone());
  EXPECT_FALSE(pending.IsFaulted());
  EXPECT_EQ(pending.Result(), 7);
}

// Each coroutine of the chain holds a share of `token` in its frame: the share goes when the frame does.
Task<int> Inner(Task<int> pending, std::shared_ptr<int> token, int* resumed) {
  int v = co_await pending;
  ++*resumed;
  co_return v + *token;
}
Task<int> Outer(Task<int> pending, std::shared_ptr<int> token, int* resumed) {
  auto inner = Inner(std::move(pending), token, resumed);
  int v = co_await inner;
  ++*resumed;
  co_return v + *token;
}
Task<void> AfterDelay(Task<void> delay, std::shared_ptr<int> token, int* resumed) {
  co_await delay;
  ++*resumed;
  ++*token;
}

TEST_F(TaskLifetimeTest, AResetDestroysTheCoroutinesStillWaitingAndNeverResumesThem) {
  struct Case {
    const char* Name;
    // Starts the waiting chain; the returned function runs after the reset.
    std::function<std::function<void()>(std::shared_ptr<int>, int*)> Start;
  };
  const Case cases[] = {
      {"its result was queued but not yet delivered",
       [](std::shared_ptr<int> token, int* resumed) -> std::function<void()> {
         TaskSource<int> source;
         Outer(source.GetTask(), token, resumed);
         source.SetResult(1);
         return [] {};
       }},
      {"its source outlives the reset and goes later",
       [](std::shared_ptr<int> token, int* resumed) -> std::function<void()> {
         auto source = std::make_shared<std::optional<TaskSource<int>>>(std::in_place);
         Outer((*source)->GetTask(), token, resumed);
         return [source] { source->reset(); };
       }},
      {"it waits on a delay the reset stops",
       [](std::shared_ptr<int> token, int* resumed) -> std::function<void()> {
         AfterDelay(Delay(5), token, resumed);
         return [] {};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto token = std::make_shared<int>(0);
    int resumed = 0;
    auto afterReset = c.Start(token, &resumed);
    ASSERT_GT(token.use_count(), 1) << "the chain is waiting";
    Engine::Reset();
    afterReset();
    Engine::StepFrames(3);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(token.use_count(), 1) << "every frame of the chain is gone";
  }
}

TEST_F(TaskLifetimeTest, ClearingTheQueueDestroysADroppedContinuationsCoroutineAndFaultsItsTask) {
  auto token = std::make_shared<int>(0);
  int resumed = 0;
  TaskSource<int> source;
  Task<int> outer = Outer(source.GetTask(), token, &resumed);
  source.SetResult(1);
  EXPECT_EQ(Dispatcher::Pending(), 1u);
  Dispatcher::Clear();
  EXPECT_EQ(Dispatcher::Pending(), 0u);
  EXPECT_EQ(token.use_count(), 1) << "both frames are gone";
  EXPECT_EQ(resumed, 0);
  // Within a run a dropped coroutine's task still ends, so nothing waits on it forever.
  EXPECT_TRUE(outer.IsDone());
  EXPECT_TRUE(outer.IsFaulted());
}

}  // namespace
