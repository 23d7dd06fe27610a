/*
 * Checks timers that store a target tick and are read against the runner's current tick, at 60
 * ticks per second. The tests create a timer, advance the engine frame by frame and compare the
 * tick on which it expires with exact arithmetic. The last two cover a countdown that restarts its
 * own timer and the way frame time of uneven length turns into whole ticks.
 */
#include "platform/net/TickTimer.h"

#include "NetTestSupport.h"

namespace nettest {
namespace {

class TickTimerTest : public NetFixture {};

// Runs the runner's ticks one frame (one tick) at a time until pred holds or the budget runs out.
template <class F>
int TicksUntil(net::NetworkRunner* runner, F pred, int budget) {
  // The condition is tested before each step, so the result is the first tick on which it holds,
  // and a budget of 100 looks at the current tick and the 99 after it. Running out gives -1.
  for (int i = 0; i < budget; ++i) {
    if (pred()) return runner->Tick();
    engine::Engine::Step();
  }
  return -1;
}

TEST_F(TickTimerTest, NeverStartedTimerIsNotRunningAndCountsAsExpired) {
  net::NetworkRunner* runner = StartRunner();
  net::TickTimer timer;
  EXPECT_FALSE(timer.IsRunning());
  // A timer that was never started does not report Expired; only the combined query counts it as
  // done.
  EXPECT_FALSE(timer.Expired(runner));
  EXPECT_TRUE(timer.ExpiredOrNotRunning(runner));
  EXPECT_FALSE(timer.RemainingTime(runner).has_value());
  EXPECT_EQ(timer, net::TickTimer::None());
}

TEST_F(TickTimerTest, SecondsBecomeWholeTicks) {
  net::NetworkRunner* runner = StartRunner();
  struct Case {
    float Seconds;
    int Ticks;
  };
  // 0.1 s is 6.0000001 ticks in float: the tolerance keeps it at 6, anything really above rounds up.
  for (Case c : {Case{1.0f, 60}, Case{0.1f, 6}, Case{0.2f, 12}, Case{0.3f, 18}, Case{1.0f / 60, 1}, Case{0.02f, 2},
                 Case{180.0f, 10800}, Case{0.0f, 0}, Case{-1.0f, -60}}) {
    // The target is the current tick plus the length in ticks: 0.02 s is 1.2 ticks and rounds up
    // to 2, zero lands on the current tick, and -1 s lies 60 ticks in the past.
    net::TickTimer t = net::TickTimer::CreateFromSeconds(runner, c.Seconds);
    ASSERT_TRUE(t.TargetTick().has_value());
    EXPECT_EQ(*t.TargetTick() - runner->Tick(), c.Ticks) << c.Seconds << " s";
  }
}

TEST_F(TickTimerTest, ExpiresExactlyOnItsTargetTick) {
  net::NetworkRunner* runner = StartRunner();
  const int start = runner->Tick();
  net::TickTimer t = net::TickTimer::CreateFromSeconds(runner, 0.5f);
  int expiredAt = TicksUntil(
      runner, [&] { return t.Expired(runner); }, 100);
  EXPECT_EQ(expiredAt, start + 30);
  EXPECT_EQ(t.RemainingTicks(runner), 0);
  EXPECT_FLOAT_EQ(*t.RemainingTime(runner), 0.0f);
}

TEST_F(TickTimerTest, RemainingTimeCountsDown) {
  net::NetworkRunner* runner = StartRunner();
  net::TickTimer t = net::TickTimer::CreateFromSeconds(runner, 1.0f);
  engine::Engine::StepFrames(15);
  // Fifteen frames are fifteen ticks: 60 - 15 = 45 left, and 45 / 60 = 0.75 s.
  EXPECT_EQ(t.RemainingTicks(runner), 45);
  EXPECT_NEAR(*t.RemainingTime(runner), 0.75f, 1e-5f);
}

// The match clock's shape: a 1 s timer restarted on the tick it expires, one count per expiry.
class Countdown : public net::NetworkBehaviour {
 public:
  net::Networked<int> Remaining{this, 180};
  net::Networked<net::TickTimer> Second{this};
  std::vector<int> FiredOn;
  // Stays -1 while the countdown runs; afterwards it holds the final tick and blocks further
  // counting.
  int EndedOn = -1;

  void Spawned() override { Second = net::TickTimer::CreateFromSeconds(Runner(), 1); }
  void FixedUpdateNetwork() override {
    if (EndedOn >= 0 || !Second.Get().Expired(Runner())) return;
    FiredOn.push_back(Runner()->Tick());
    Remaining -= 1;
    // The last expiry does not restart the timer, which then stays expired, so without the EndedOn
    // guard above every later tick would count again. Restarting on the expiry tick itself keeps
    // the firings exactly 60 ticks apart.
    if (Remaining == 0)
      EndedOn = Runner()->Tick();
    else
      Second = net::TickTimer::CreateFromSeconds(Runner(), 1);
  }
};

TEST_F(TickTimerTest, OneSecondTimerRestartedOnExpiryFiresEverySixtyTicksAndACountdownEndsOnTime) {
  engine::Templates::Register("NetCountdown", [](engine::Transform* parent) {
    auto* go = engine::GameObject::Create("NetCountdown", parent);
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<Countdown>();
    return go;
  });
  net::NetworkRunner* runner = StartRunner();
  const int start = runner->Tick();
  auto* clock = runner->Spawn("NetCountdown")->GetGameObject().GetComponent<Countdown>();

  // Three minutes of 60 Hz frames, and a little more.
  engine::Engine::StepFrames(10800 + 120);

  ASSERT_EQ(clock->FiredOn.size(), 180u);
  for (size_t i = 0; i < clock->FiredOn.size(); ++i) EXPECT_EQ(clock->FiredOn[i], start + 60 * int(i + 1)) << i;
  EXPECT_EQ(clock->EndedOn, start + 10800);
  EXPECT_EQ(clock->Remaining, 0);
}

TEST_F(TickTimerTest, RunsZeroToManyTicksPerFrameFromTheEngineClock) {
  net::NetworkRunner* runner = StartRunner();
  const int start = runner->Tick();
  engine::Engine::Step(0.05f);  // three ticks' worth
  EXPECT_EQ(runner->Tick(), start + 3);
  // 0.008 s is 0.48 of a tick and is kept; the next 0.009 s adds 0.54, which makes 1.02 and lets
  // one tick run.
  engine::Engine::Step(0.008f);  // half a tick: none yet
  EXPECT_EQ(runner->Tick(), start + 3);
  engine::Engine::Step(0.009f);  // the rest of it
  EXPECT_EQ(runner->Tick(), start + 4);
  EXPECT_FLOAT_EQ(runner->DeltaTime(), 1.0f / 60);
  EXPECT_DOUBLE_EQ(runner->SimulationTime(), (start + 4) / 60.0);
}

}  // namespace
}  // namespace nettest
