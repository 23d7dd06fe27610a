#pragma once
// The survive manager as the survivor spawn areas reach it. The manager installs itself while it
// exists; the areas call it only then. OnNextWave is raised whether or not a manager exists.
#include "platform/engine/Event.h"

class ISurviveWaveHooks {
 public:
  virtual ~ISurviveWaveHooks() = default;

  // A survivor area moves on: the area's wave before the advance (batch areas) or after it (ring
  // areas), as the areas announce it.
  static inline engine::Event<int> OnNextWave;

  static ISurviveWaveHooks* Current() { return _current; }
  static void Install(ISurviveWaveHooks* hooks) { _current = hooks; }
  static void Uninstall(ISurviveWaveHooks* hooks) {
    if (_current == hooks) _current = nullptr;
  }

  // A survive wave is over (every batch after the first, every ring wave).
  virtual void RPC_CurrentWaveEnded(int wave) = 0;

 private:
  static inline ISurviveWaveHooks* _current = nullptr;
};
