#pragma once
// Client options, with the defaults of the common Socket.IO clients.
#include <string>
#include <utility>
#include <vector>

namespace sio {

struct Options {
  bool AutoConnect = true;  // open when the manager is made
  // Extra query parameters of the connection URL, in this order.
  std::vector<std::pair<std::string, std::string>> Query;
  std::string Path = "/socket.io/";
  bool Reconnection = true;
  double ReconnectionDelaySeconds = 1;  // doubled per failed attempt, up to the maximum
  double ReconnectionDelayMaxSeconds = 5;
  double RandomizationFactor = 0.5;
};

}  // namespace sio
