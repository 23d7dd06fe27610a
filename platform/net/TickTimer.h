#pragma once
// A timer measured in simulation ticks. A timer that was never started is not running: Expired
// answers false for it and ExpiredOrNotRunning true, so an unstarted timer never delays an action.
// A timer restarted on the tick it expires fires exactly every ceil(seconds * tick rate) ticks.
#include <cstdint>
#include <optional>

namespace net {

class NetworkRunner;

class TickTimer {
 public:
  static constexpr TickTimer None() { return TickTimer(); }
  // Target = the runner's current tick + ceil(seconds * tick rate), a hair of tolerance absorbing
  // float error (0.1 s is 6 ticks, not 7). Null runner: a timer that is not running (logged).
  static TickTimer CreateFromSeconds(const NetworkRunner* runner, float seconds);
  static TickTimer CreateFromTicks(const NetworkRunner* runner, int ticks);

  bool IsRunning() const { return _running; }
  bool Expired(const NetworkRunner* runner) const;
  bool ExpiredOrNotRunning(const NetworkRunner* runner) const;
  // Seconds (ticks) until expiry, 0 once expired; none when not running.
  std::optional<float> RemainingTime(const NetworkRunner* runner) const;
  std::optional<int> RemainingTicks(const NetworkRunner* runner) const;
  std::optional<int> TargetTick() const { return _running ? std::optional<int>(_targetTick) : std::nullopt; }
  template <class H>
  void HashState(H& hash) const {
    hash.AddInteger(_running ? 1 : 0).AddInteger(_running ? _targetTick : 0);
  }

  constexpr bool operator==(const TickTimer&) const = default;

 private:
  int32_t _targetTick = 0;
  bool _running = false;
};

}  // namespace net
