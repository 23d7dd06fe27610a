#pragma once
#include <cstdint>
#include <vector>

#include "platform/net/PlayerRef.h"

namespace net {

// A user message carried by the simulation (unused with one peer; kept for the callbacks).
struct SimulationMessage {
  PlayerRef Source;
  std::vector<uint8_t> Data;
};

}  // namespace net
