#pragma once
#include <string>

namespace net {

// A peer's address. A single-peer session has no remote peers; the type exists for the callbacks.
struct NetAddress {
  std::string Text;
  bool IsValid() const { return !Text.empty(); }
};

}  // namespace net
