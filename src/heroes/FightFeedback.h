#pragma once
// The switch of what a fight shows and plays beside the simulation: floating texts, animated life bars
// and hero state sounds. On in the game; the benchmark turns it off to weigh its cost. Nothing in the
// simulation reads it.
struct FightFeedback {
  static inline bool Enabled = true;
};
