/*
 * Names the reasons a connection attempt can fail and makes them printable as text, directly or
 * through fmt.
 */
#pragma once
#include <fmt/format.h>

#include <string_view>

namespace net {

enum class ConnectFailedReason { None, Timeout, ServerFull, ServerRefused, ManuallyDisconnected };

inline std::string_view ToString(ConnectFailedReason r) {
  switch (r) {
    case ConnectFailedReason::None:
      return "None";
    case ConnectFailedReason::Timeout:
      return "Timeout";
    case ConnectFailedReason::ServerFull:
      return "ServerFull";
    case ConnectFailedReason::ServerRefused:
      return "ServerRefused";
    case ConnectFailedReason::ManuallyDisconnected:
      return "ManuallyDisconnected";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Unknown";
}

}  // namespace net

// Parsing is inherited from the string_view formatter, so width and alignment specs such as {:>12}
// work.
template <>
struct fmt::formatter<net::ConnectFailedReason> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(net::ConnectFailedReason r, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(net::ToString(r), ctx);
  }
};
