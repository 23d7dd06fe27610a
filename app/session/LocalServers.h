#pragma once
// What the app talks to besides the cloud service, out of the box: with no "backend.url" the REST
// backend runs in this process on the backend-server program's code (its data in DATA/backend), and
// with no "presence.url" the local presence server (the npm peer the bootstrap installs) runs as a
// child on a free loopback port. Their credentials are made once in DATA/local-services.json (0600)
// and set for both sides; nothing is built in. A URL that is set uses the server named. Both stop
// with Stop() or the object.
#include <memory>
#include <string>

class BackendServer;

class LocalServers {
 public:
  LocalServers();
  ~LocalServers();
  LocalServers(const LocalServers&) = delete;
  LocalServers& operator=(const LocalServers&) = delete;

  // After the data directory is set; prints a line for each.
  void StartMissing();
  void Stop();

  // Where the local presence server's script is ("presence.localPeer", default
  // tests/peers/presence/presence-peer.js beside the content folder).
  static std::string PresencePeerScript();

 private:
  void StartBackend();
  void StartPresence();
  void StopPresence();

  std::unique_ptr<BackendServer> _backend;
  int _presencePid = -1;
  int _presenceOut = -1;
};
