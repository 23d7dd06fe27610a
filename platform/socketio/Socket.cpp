/*
 * Keeps the handlers and connection state of one socket, and runs the handlers on the calling
 * thread.
 */
#include "platform/socketio/Socket.h"

namespace sio {

void Socket::OffAll() {
  _onConnect = nullptr;
  _onDisconnect = nullptr;
  _onError = nullptr;
  _handlers.clear();
}

void Socket::Emit(const std::string& event, const std::string& text) {
  if (_sender) _sender(event, text);
}

void Socket::DeliverConnect(const std::string& sid) {
  _connected = true;
  _id = sid;
  // State is updated first, so the handler sees the new id. The copy lets it replace or clear
  // itself while running.
  if (auto handler = _onConnect) handler(sid);
}

void Socket::DeliverDisconnect() {
  // Makes repeated calls harmless; Manager::Close calls this whether connected or not.
  if (!_connected) return;
  _connected = false;
  _id.clear();
  if (auto handler = _onDisconnect) handler();
}

void Socket::DeliverError(const std::string& message) {
  if (auto handler = _onError) handler(message);
}

void Socket::DeliverEvent(const std::string& event, const std::string& text) {
  auto it = _handlers.find(event);
  if (it == _handlers.end()) return;
  auto handler = it->second;  // the handler may remove itself
  handler(text);
}

}  // namespace sio
