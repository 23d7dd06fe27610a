#pragma once
// Timed waits for routines. The engine's waits are plain values, so no pool is needed:
//   co_await BetterWaitForSeconds::Wait(2.0f);
#include "platform/engine/Routine.h"

class BetterWaitForSeconds {
 public:
  // Game time (slowed and paused with the game).
  static engine::WaitForSeconds Wait(float seconds) { return engine::WaitForSeconds(seconds); }
  // Real time since start-up.
  static engine::WaitForSecondsRealtime WaitRealtime(float seconds) { return engine::WaitForSecondsRealtime(seconds); }
};
