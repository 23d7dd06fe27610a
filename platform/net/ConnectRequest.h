#pragma once
#include "platform/net/NetAddress.h"

namespace net {

// A peer asking to join; the callback accepts or refuses it.
class ConnectRequest {
 public:
  explicit ConnectRequest(NetAddress remote = {}) : _remote(std::move(remote)) {}
  const NetAddress& RemoteAddress() const { return _remote; }
  void Accept() { _accepted = true; }
  void Refuse() { _accepted = false; }
  bool IsAccepted() const { return _accepted; }

 private:
  NetAddress _remote;
  bool _accepted = false;
};

}  // namespace net
