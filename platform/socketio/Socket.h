#pragma once
// The default namespace's socket: handlers by event, emit. Used on the main thread only; the manager
// delivers every event there.
#include <functional>
#include <string>
#include <unordered_map>

namespace sio {

class Socket {
 public:
  using ConnectHandler = std::function<void(const std::string& sid)>;
  using TextHandler = std::function<void(const std::string& text)>;

  // The protocol's own events.
  void OnConnect(ConnectHandler handler) { _onConnect = std::move(handler); }
  void OnDisconnect(std::function<void()> handler) { _onDisconnect = std::move(handler); }
  void OnError(TextHandler handler) { _onError = std::move(handler); }
  // A named event; the handler gets its first argument as text (a number or other JSON value as its
  // JSON text, nothing as "").
  void On(const std::string& event, TextHandler handler) { _handlers[event] = std::move(handler); }
  void Off(const std::string& event) { _handlers.erase(event); }
  void OffAll();

  // Sent at once when connected, else when the connection is made.
  void Emit(const std::string& event, const std::string& text);
  bool Connected() const { return _connected; }
  // The connection id the server gave; empty when not connected.
  const std::string& Id() const { return _id; }

  // Called by the manager on the main thread.
  void DeliverConnect(const std::string& sid);
  void DeliverDisconnect();
  void DeliverError(const std::string& message);
  void DeliverEvent(const std::string& event, const std::string& text);
  void SetSender(std::function<void(const std::string& event, const std::string& text)> sender) {
    _sender = std::move(sender);
  }

 private:
  ConnectHandler _onConnect;
  std::function<void()> _onDisconnect;
  TextHandler _onError;
  std::unordered_map<std::string, TextHandler> _handlers;
  std::function<void(const std::string&, const std::string&)> _sender;
  bool _connected = false;
  std::string _id;
};

}  // namespace sio
