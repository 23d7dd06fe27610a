#pragma once
// One WebSocket connection at a time, text frames only, on a thread of its own. This is the whole
// surface the Socket.IO client needs from the WebSocket library, which stays inside one source file.
#include <functional>
#include <memory>
#include <string>

namespace sio {

struct WebSocketEndpoint {
  bool Tls = false;
  std::string Host;
  int Port = 0;
  std::string Target;  // path and query
};

class WebSocketTransport {
 public:
  struct Handlers {
    std::function<void()> Opened;
    std::function<void(std::string text)> Text;
    // Once per Connect: after a failed open too. Not called for a connection that Connect replaced.
    std::function<void(std::string reason)> Closed;
  };

  virtual ~WebSocketTransport() = default;
  // Every call may come from any thread. Handlers and timers run on the transport's thread, one at a
  // time. A Connect while a connection is open drops that one first.
  virtual void Connect(WebSocketEndpoint endpoint, Handlers handlers) = 0;
  virtual void Send(std::string text) = 0;
  // Closes the connection with a close frame; Closed follows.
  virtual void Close() = 0;
  // Runs fn on the transport's thread after the delay; with none, in the order of the calls.
  virtual void After(double seconds, std::function<void()> fn) = 0;
  // Closes, waits briefly for the close to go out, and joins the thread: nothing runs afterwards.
  virtual void Stop() = 0;
};

std::unique_ptr<WebSocketTransport> MakeWebSocketTransport();

}  // namespace sio
