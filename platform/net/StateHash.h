#pragma once
// A 64-bit digest of networked state (FNV-1a over a canonical form), to compare two runs of the same
// match tick for tick. Values go in as the wire carries them: fractions as thousandths, so state
// that would travel identically hashes identically. A type of its own hashes its parts through a
// member `template <class H> void HashState(H& hash) const`.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/engine/Math.h"
#include "platform/net/WireFormat.h"

namespace net {

class StateHash {
 public:
  StateHash& AddInteger(int64_t value) {
    auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) Mix(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
  }
  StateHash& AddText(std::string_view text) {
    AddInteger(static_cast<int64_t>(text.size()));
    for (char c : text) Mix(static_cast<uint8_t>(c));
    return *this;
  }

  template <class T>
  StateHash& Add(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
      return AddInteger(value ? 1 : 0);
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
      return AddInteger(static_cast<int64_t>(value));
    else if constexpr (std::is_floating_point_v<T>)
      return AddInteger(ToWire(static_cast<float>(value)));
    else if constexpr (std::is_same_v<T, engine::Vector3>)
      return Add(value.x).Add(value.y).Add(value.z);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return AddText(std::string_view(value));
    else {
      value.HashState(*this);
      return *this;
    }
  }

  uint64_t Value() const { return _value; }

 private:
  void Mix(uint8_t byte) {
    _value ^= byte;
    _value *= 0x100000001b3ull;
  }
  uint64_t _value = 0xcbf29ce484222325ull;
};

}  // namespace net
