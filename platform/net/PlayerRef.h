#pragma once
// A participant of the simulation: an integer index, 0 meaning none. The local participant of a
// single-peer session is 1; bots carry none.
#include <fmt/format.h>

#include <cstdint>
#include <functional>

namespace net {

struct PlayerRef {
  int32_t Index = 0;

  constexpr PlayerRef() = default;
  constexpr explicit PlayerRef(int32_t index) : Index(index < 0 ? 0 : index) {}
  static constexpr PlayerRef None() { return PlayerRef(); }

  constexpr bool IsNone() const { return Index == 0; }
  constexpr bool IsRealPlayer() const { return Index > 0; }
  // The zero-based player id (index minus one); -1 for none.
  constexpr int32_t PlayerId() const { return Index - 1; }

  template <class H>
  void HashState(H& hash) const {
    hash.AddInteger(Index);
  }

  constexpr bool operator==(const PlayerRef&) const = default;
  constexpr auto operator<=>(const PlayerRef&) const = default;
};

}  // namespace net

template <>
struct std::hash<net::PlayerRef> {
  size_t operator()(const net::PlayerRef& p) const noexcept { return std::hash<int32_t>()(p.Index); }
};

// "[Player:1]", "[Player:None]".
template <>
struct fmt::formatter<net::PlayerRef> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(const net::PlayerRef& p, Ctx& ctx) const {
    if (p.IsNone()) return fmt::format_to(ctx.out(), "[Player:None]");
    return fmt::format_to(ctx.out(), "[Player:{}]", p.Index);
  }
};
