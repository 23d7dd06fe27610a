#pragma once
// The identity of one spawn of a networked object. Ids are never reused within a runner, so an id
// kept past a despawn can no longer be resolved even when the pool hands the instance out again.
#include <fmt/format.h>

#include <cstdint>
#include <functional>

namespace net {

struct NetworkId {
  uint32_t Raw = 0;

  constexpr bool IsValid() const { return Raw != 0; }
  constexpr explicit operator bool() const { return IsValid(); }
  constexpr bool operator==(const NetworkId&) const = default;
  constexpr auto operator<=>(const NetworkId&) const = default;
};

}  // namespace net

template <>
struct std::hash<net::NetworkId> {
  size_t operator()(const net::NetworkId& id) const noexcept { return std::hash<uint32_t>()(id.Raw); }
};

template <>
struct fmt::formatter<net::NetworkId> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(const net::NetworkId& id, Ctx& ctx) const {
    return fmt::format_to(ctx.out(), "[Id:{}]", id.Raw);
  }
};
