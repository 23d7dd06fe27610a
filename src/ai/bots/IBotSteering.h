#pragma once
// The two handles a bot's machine steers its hero with: the move direction (zero stands, which lets
// the hero's own state machine attack whatever is in range) and a destination on the path graph.
// A bot's machine steers through the hero's path agent; the headless autopilot installs its own,
// which turns the same calls into the local player's joystick input.
#include "platform/engine/Math.h"

class IBotSteering {
 public:
  virtual ~IBotSteering() = default;
  // Zero makes the hero stand; any other vector makes it walk.
  virtual void SetMoveDirection(const engine::Vector3& direction) = 0;
  // Walk toward `destination` (already at the hero's own height) and let the hero move.
  virtual void SetDestination(const engine::Vector3& destination) = 0;
  // Stop where the hero stands; the destination stays.
  virtual void Stop() = 0;
};
