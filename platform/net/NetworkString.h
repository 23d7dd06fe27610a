#pragma once
// Text of at most Capacity characters (code points), kept as UTF-8; longer text is cut on a
// character boundary.
#include <string>
#include <string_view>

#include "platform/net/Utf8.h"

namespace net {

template <int Capacity>
class NetworkString {
  static_assert(Capacity > 0);

 public:
  static constexpr int MaxLength = Capacity;

  NetworkString() = default;
  NetworkString(std::string_view text) : _value(TruncateUtf8(text, Capacity)) {}
  NetworkString(const char* text) : NetworkString(std::string_view(text ? text : "")) {}
  NetworkString(const std::string& text) : NetworkString(std::string_view(text)) {}

  const std::string& Value() const { return _value; }
  template <class H>
  void HashState(H& hash) const {
    hash.AddText(_value);
  }
  operator const std::string&() const { return _value; }
  // In characters, not bytes.
  int Length() const { return CountCodePoints(_value); }
  bool Empty() const { return _value.empty(); }

  bool operator==(const NetworkString& o) const { return _value == o._value; }
  bool operator==(std::string_view o) const { return _value == o; }
  bool operator==(const char* o) const { return _value == std::string_view(o ? o : ""); }

 private:
  std::string _value;
};

}  // namespace net
