/*
 * Lists the reasons and makes them printable with fmt, which gets its text from ToString.
 */
#pragma once
// Why a runner stopped (or why a start failed).
#include <fmt/format.h>

#include <string_view>

namespace net {

// Ok comes first and so has the value 0: a value-initialised reason reads as Ok.
enum class ShutdownReason {
  Ok,
  Error,
  IncompatibleConfiguration,
  ServerInRoom,
  DisconnectedByServerLogic,
  GameClosed,
  GameNotFound,
  MaxCcuReached,
  InvalidRegion,
  GameIdAlreadyExists,
  GameIsFull,
  InvalidAuthentication,
  AuthenticationExpired,
  CloudTimeout,
  AlreadyRunning,
  InvalidArguments,
  HostMigration,
  ConnectionTimeout,
  ConnectionRefused,
  OperationTimeout,
  OperationCanceled,
};

std::string_view ToString(ShutdownReason reason);

}  // namespace net

// Parsing is inherited from the string_view formatter, so string specs such as width work: {:>5}
// pads "Ok" to five characters.
template <>
struct fmt::formatter<net::ShutdownReason> : fmt::formatter<std::string_view> {
  template <class Ctx>
  auto format(net::ShutdownReason r, Ctx& ctx) const {
    return fmt::formatter<std::string_view>::format(net::ToString(r), ctx);
  }
};
