#pragma once
#include <cstdint>

// How a match ended.
enum class GameEndType : int32_t {
  Win = 0,
  Defeat = 1,
  TimeIsUp = 2,
};
