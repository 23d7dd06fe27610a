#pragma once
// The exchange-callback test addresses: what the exchange's partner programme would send the
// backend when a referred player passes the identity check or makes a first trade. Opened only
// through the URL opener, only on an https host from the setting "devtools.callbackHost" (the
// testing backend). No server of ours serves this route; one that does must authenticate the
// partner.
#include <string>

class CallbackLinks {
 public:
  enum class Kind { KycVerified, FirstTrade };
  static constexpr const char* HostSetting = "devtools.callbackHost";
  static constexpr const char* Path = "api/v1/corvani/callback";
  // The whole address for the player; empty when the host setting is not an https host.
  static std::string Address(Kind kind, const std::string& playerId);
  // Opens it; false (logged) when there is no address or the opener refuses it.
  static bool Open(Kind kind, const std::string& playerId);
};
