/*
 * Stores key-down codes without duplicates; a linear search serves both feeding and asking.
 */
#include "platform/net/InputEdgeLatch.h"

#include <algorithm>

namespace net {

void InputEdgeLatch::FeedCode(int code) {
  if (!WentDownCode(code)) _down.push_back(code);
}

bool InputEdgeLatch::WentDownCode(int code) const { return std::find(_down.begin(), _down.end(), code) != _down.end(); }

}  // namespace net
