#pragma once
#include <string_view>

namespace net {

// Who may send a remote call.
enum class RpcSources { All, StateAuthority, InputAuthority, Proxies };
// Where a remote call runs.
enum class RpcTargets { All, StateAuthority, InputAuthority, Proxies };

inline std::string_view ToString(RpcSources s) {
  switch (s) {
    case RpcSources::All:
      return "All";
    case RpcSources::StateAuthority:
      return "StateAuthority";
    case RpcSources::InputAuthority:
      return "InputAuthority";
    case RpcSources::Proxies:
      return "Proxies";
  }
  return "Unknown";
}

}  // namespace net
