#pragma once
// What a runner knows about its session. IsOpen and IsVisible may be changed while running
// (closing the session to further joiners).
#include <map>
#include <string>

namespace net {

struct SessionInfo {
  bool IsValid = false;
  std::string Name;
  bool IsOpen = true;
  bool IsVisible = true;
  int PlayerCount = 0;
  int MaxPlayers = 0;
  std::map<std::string, std::string> Properties;
};

}  // namespace net
