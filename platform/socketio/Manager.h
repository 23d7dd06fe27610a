#pragma once
// A Socket.IO client (protocol 5 over Engine.IO 4, websocket transport only) for one server and its
// default namespace. The connection runs on the transport's thread: it answers the server's pings,
// watches for a silent server and reconnects by the options; every event reaches the socket's
// handlers on the main thread, through the engine's dispatcher.
#include <memory>
#include <string>

#include "platform/socketio/Options.h"
#include "platform/socketio/Socket.h"

namespace sio {

class WebSocketTransport;

class Manager {
 public:
  // url: http(s):// or ws(s)://host[:port]; its path is not used (the default namespace).
  Manager(std::string url, Options options);
  // A transport of the caller's (tests); nullptr takes the WebSocket one.
  Manager(std::string url, Options options, std::unique_ptr<WebSocketTransport> transport);
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  Socket& GetSocket() { return _socket; }
  void Open();
  // Leaves the namespace and closes; no reconnection, no further events.
  void Close();
  bool IsOpen() const { return _socket.Connected(); }
  // The URL's fault, empty for a usable one.
  const std::string& UrlError() const;

 private:
  struct Core;
  std::shared_ptr<Core> _core;
  Socket _socket;
};

}  // namespace sio
