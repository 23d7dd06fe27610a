#pragma once
// How a runner takes part in a session. Only Single (one peer simulating everything, host of its
// own session) is available on this platform; the other modes are refused at start.
#include <fmt/format.h>

#include <string_view>

namespace net {

enum class GameMode { Single, Shared, Server, Host, Client, AutoHostOrClient };

std::string_view ToString(GameMode mode);

}  // namespace net

template <>
struct fmt::formatter<net::GameMode> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(net::GameMode m, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(net::ToString(m), ctx);
  }
};
