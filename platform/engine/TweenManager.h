#pragma once
// Keeps every top-level tween and sequence and advances them in the main loop's Tweens phase, in
// creation order.
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

namespace engine {

namespace detail {
class TweenCore;
}

class TweenManager {
 public:
  static void Register(std::shared_ptr<detail::TweenCore> core);
  // The Tweens phase.
  static void Advance();
  // Kills the top-level tweens whose target is this object; answers how many.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  // Active top-level tweens and sequences.
  static int ActiveCount();
  // Shakes draw from their own source, so visual effects never shift the game's random numbers.
  static RandomSource& ShakeRandom();
  // Drops every tween without callbacks (Engine::Reset).
  static void Reset();
};

}  // namespace engine
