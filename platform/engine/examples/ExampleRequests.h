#pragma once
// What the example panels ask of whoever owns the money: the panel raises, the owner decides. A
// view never pays or saves itself.
#include "platform/engine/Event.h"

namespace engine::examples {

struct ExampleRequests {
  // The player pressed Collect on the coin notice; the amount it showed.
  static inline Event<int> OnCollectRequested;
};

}  // namespace engine::examples
