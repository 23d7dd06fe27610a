/*
 * A timer stores the absolute tick at which it expires, and queries compare that with the runner's
 * current tick. Nothing counts down, so a timer needs no update per tick. Seconds are converted to
 * ticks once, at creation, and back only when the remaining time is asked for.
 */
#include "platform/net/TickTimer.h"

#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkRunner.h"

namespace net {
namespace {
constexpr double kTickEpsilon = 1e-4;
}

TickTimer TickTimer::CreateFromSeconds(const NetworkRunner* runner, float seconds) {
  if (!runner) {
    engine::Debug::LogError("TickTimer.CreateFromSeconds without a runner");
    return None();
  }
  // At 60 ticks per second, 0.1f gives about 6.00000009, which ceil alone would raise to 7; less
  // the epsilon it becomes 6.
  double ticks = std::ceil(static_cast<double>(seconds) * runner->TickRate() - kTickEpsilon);
  return CreateFromTicks(runner, engine::SaturatingToInt(ticks));
}

TickTimer TickTimer::CreateFromTicks(const NetworkRunner* runner, int ticks) {
  if (!runner) {
    engine::Debug::LogError("TickTimer.CreateFromTicks without a runner");
    return None();
  }
  TickTimer t;
  // Added in 64 bits and then clamped, because the current tick plus a large count could overflow
  // an int.
  int64_t target = static_cast<int64_t>(runner->Tick()) + ticks;
  if (target > std::numeric_limits<int32_t>::max()) target = std::numeric_limits<int32_t>::max();
  if (target < std::numeric_limits<int32_t>::min()) target = std::numeric_limits<int32_t>::min();
  t._targetTick = static_cast<int32_t>(target);
  t._running = true;
  return t;
}

bool TickTimer::Expired(const NetworkRunner* runner) const {
  // The comparison is >= so that a timer first checked after its target tick still counts as
  // expired.
  return _running && runner && runner->Tick() >= _targetTick;
}

bool TickTimer::ExpiredOrNotRunning(const NetworkRunner* runner) const { return !_running || Expired(runner); }

std::optional<int> TickTimer::RemainingTicks(const NetworkRunner* runner) const {
  if (!_running || !runner) return std::nullopt;
  int64_t left = static_cast<int64_t>(_targetTick) - runner->Tick();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::optional<float> TickTimer::RemainingTime(const NetworkRunner* runner) const {
  auto ticks = RemainingTicks(runner);
  if (!ticks) return std::nullopt;
  // The runner cannot be null here: RemainingTicks gives a value only when it has one.
  return static_cast<float>(*ticks * static_cast<double>(runner->DeltaTime()));
}

}  // namespace net
