#pragma once
// What a runner reports to the object registered with NetworkRunner::AddCallbacks, in the order of
// this interface. Every callback has an empty default so an implementation overrides what it uses.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/ConnectFailedReason.h"
#include "platform/net/ConnectRequest.h"
#include "platform/net/HostMigrationToken.h"
#include "platform/net/NetAddress.h"
#include "platform/net/NetworkInput.h"
#include "platform/net/PlayerRef.h"
#include "platform/net/SessionInfo.h"
#include "platform/net/ShutdownReason.h"
#include "platform/net/SimulationMessage.h"

namespace net {

class NetworkRunner;

class INetworkRunnerCallbacks {
 public:
  virtual ~INetworkRunnerCallbacks() = default;

  virtual void OnPlayerJoined(NetworkRunner* /*runner*/, PlayerRef /*player*/) {}
  virtual void OnPlayerLeft(NetworkRunner* /*runner*/, PlayerRef /*player*/) {}
  // Once per tick for the local participant's input.
  virtual void OnInput(NetworkRunner* /*runner*/, NetworkInput& /*input*/) {}
  // A tick for which no callback set the participant's input.
  virtual void OnInputMissing(NetworkRunner* /*runner*/, PlayerRef /*player*/, NetworkInput& /*input*/) {}
  virtual void OnShutdown(NetworkRunner* /*runner*/, ShutdownReason /*reason*/) {}
  virtual void OnConnectedToServer(NetworkRunner* /*runner*/) {}
  virtual void OnDisconnectedFromServer(NetworkRunner* /*runner*/) {}
  virtual void OnConnectRequest(NetworkRunner* /*runner*/, ConnectRequest& /*request*/,
                                const std::vector<uint8_t>& /*token*/) {}
  virtual void OnConnectFailed(NetworkRunner* /*runner*/, NetAddress /*remoteAddress*/,
                               ConnectFailedReason /*reason*/) {}
  virtual void OnUserSimulationMessage(NetworkRunner* /*runner*/, SimulationMessage& /*message*/) {}
  virtual void OnSessionListUpdated(NetworkRunner* /*runner*/, const std::vector<SessionInfo>& /*sessionList*/) {}
  virtual void OnCustomAuthenticationResponse(NetworkRunner* /*runner*/,
                                              const std::map<std::string, std::string>& /*data*/) {}
  virtual void OnHostMigration(NetworkRunner* /*runner*/, HostMigrationToken& /*hostMigrationToken*/) {}
  virtual void OnReliableDataReceived(NetworkRunner* /*runner*/, PlayerRef /*player*/,
                                      const std::vector<uint8_t>& /*data*/) {}
  virtual void OnSceneLoadDone(NetworkRunner* /*runner*/) {}
  virtual void OnSceneLoadStart(NetworkRunner* /*runner*/) {}
};

}  // namespace net
