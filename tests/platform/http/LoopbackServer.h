#pragma once
// An httplib server on 127.0.0.1 and a free port, run on its own thread for the length of a test.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"

namespace httptest {

class LoopbackServer {
 public:
  httplib::Server Server;

  LoopbackServer() { Server.set_tcp_nodelay(true); }
  ~LoopbackServer() { Stop(); }

  void Start() {
    _port = Server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { Server.listen_after_bind(); });
    // stop() before the loop runs would be lost and the join would hang.
    while (!Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (_thread.joinable()) {
      Server.stop();
      _thread.join();
    }
  }
  int Port() const { return _port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

 private:
  int _port = 0;
  std::thread _thread;
};

// Steps the engine until pred() holds, giving worker threads real time to answer.
template <class Pred>
bool PumpUntil(Pred pred, double wallSeconds = 5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace httptest
