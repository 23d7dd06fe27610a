// `game match --bench`: how fast the match was simulated, without Google Benchmark. The processor
// time of this thread from the match's start to its end, the simulated seconds and ticks, the times
// real time, the start-up (scene, map, navmesh, pools) apart, and each frame's processor time split
// by where it went: physics (the Input phase), the runner's ticks, the crowd, the components'
// starts and updates, and the rest (routines, tweens, late updates, audio, destroys).
#include <array>
#include <cstdio>
#include <ctime>
#include <string>

#include "MatchWatch.h"
#include "match/MainApp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/NetworkRunner.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class BenchWatch : public MatchWatch {
 public:
  ~BenchWatch() override { RemoveHooks(); }

  void Options(OptionTable& table) override {
    table.Flag("--bench",
               "print the simulated seconds, processor time, times real time, ticks and the split of a tick "
               "(runner, physics, crowd, components, the rest)",
               [this] { _on = true; });
  }

  void Subscribe(MatchRun&, engine::Subscriptions&) override {
    if (_on) _createdCpu = ThreadCpuSeconds();
  }

  void Started(MatchRun& run) override {
    if (!_on) return;
    _startUp = ThreadCpuSeconds() - _createdCpu;
    _startCpu = ThreadCpuSeconds();
    _startGame = engine::Time::GameTime();
    net::NetworkRunner* runner = run.App ? run.App->NetworkRunner() : nullptr;
    _startTick = runner ? runner->Tick() : 0;
    // The runner's and the crowd's hooks were added before these: each mark follows them.
    _hooks[0] = engine::Engine::AddPhaseHook(engine::Phase::Input, [this] { Mark(Physics); });
    _hooks[1] = engine::Engine::AddPhaseHook(engine::Phase::NetworkTick, [this] { Mark(Runner); });
    _hooks[2] = engine::Engine::AddPhaseHook(engine::Phase::Update, [this] { Mark(Crowd); });
    _hooks[3] = engine::Engine::AddPhaseHook(engine::Phase::Routines, [this] { Mark(Components); });
    _measuring = true;
  }

  void Frame(MatchRun& run) override {
    if (!_measuring) return;
    if (run.Ended) return Stop();
    Mark(Rest);
    if (net::NetworkRunner* runner = run.App ? run.App->NetworkRunner() : nullptr) _lastTick = runner->Tick();
  }

  void Ended(MatchRun&) override { Stop(); }

  void Report(MatchRun&) override {
    if (!_on) return;
    Stop();
    const int ticks = _lastTick - _startTick;
    const double ms = _cpu * 1000.0;
    std::printf("Bench: %.1f s simulated in %.0f ms of processor time (%.0fx real time), %d ticks; start-up %.0f ms\n",
                _simulated, ms, _cpu > 0 ? _simulated / _cpu : 0.0, ticks, _startUp * 1000.0);
    double parts = 0;
    for (double s : _split) parts += s;
    static constexpr std::array<const char*, PartCount> kNames = {"physics", "runner", "crowd", "components",
                                                                  "the rest"};
    std::printf("  a tick:");
    for (int p = 0; p < PartCount; ++p)
      std::printf("%s %s %.3f ms (%.0f%%)", p ? "," : "", kNames[p], ticks > 0 ? _split[p] * 1000.0 / ticks : 0.0,
                  parts > 0 ? 100.0 * _split[p] / parts : 0.0);
    std::printf("\n");
  }

 private:
  enum Part { Physics, Runner, Crowd, Components, Rest, PartCount };

  // The time since the last mark goes to the part that just ended.
  void Mark(Part ended) {
    const double now = ThreadCpuSeconds();
    if (_lastMark > 0) _split[ended] += now - _lastMark;
    _lastMark = now;
  }

  void Stop() {
    if (!_measuring) return;
    _measuring = false;
    Mark(Rest);
    RemoveHooks();
    _cpu = ThreadCpuSeconds() - _startCpu;
    _simulated = engine::Time::GameTime() - _startGame;
  }

  void RemoveHooks() {
    for (int& id : _hooks) {
      if (id) engine::Engine::RemovePhaseHook(id);
      id = 0;
    }
  }

  bool _on = false;
  bool _measuring = false;
  double _createdCpu = 0, _startUp = 0, _startCpu = 0, _startGame = 0, _cpu = 0, _simulated = 0, _lastMark = 0;
  int _startTick = 0, _lastTick = 0;
  std::array<int, 4> _hooks{};
  std::array<double, PartCount> _split{};
};

MATCH_WATCH("bench", 90, BenchWatch);

}  // namespace
