/*
 * Maps each game mode to its enumerator's name, which the fmt formatter in the header prints.
 */
#include "platform/net/GameMode.h"

namespace net {

std::string_view ToString(GameMode mode) {
  switch (mode) {
    case GameMode::Single:
      return "Single";
    case GameMode::Shared:
      return "Shared";
    case GameMode::Server:
      return "Server";
    case GameMode::Host:
      return "Host";
    case GameMode::Client:
      return "Client";
    case GameMode::AutoHostOrClient:
      return "AutoHostOrClient";
  }
  // Covers values cast from outside the enumeration.
  return "Unknown";
}

}  // namespace net
