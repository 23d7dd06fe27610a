#pragma once
// Serves a LocalCloudService over HTTP on 127.0.0.1: POST /v1/<operation> with a JSON body and
// "Authorization: Bearer <session token>"; the reply is the service's status and JSON body.
// GET / answers 200 for connectivity probes. Injected latency and time-outs hold the reply back.
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace cloud {

class LocalCloudService;

class CloudHttpServer {
 public:
  explicit CloudHttpServer(LocalCloudService& service);
  ~CloudHttpServer();
  CloudHttpServer(const CloudHttpServer&) = delete;
  CloudHttpServer& operator=(const CloudHttpServer&) = delete;

  // Binds 127.0.0.1 (port 0: any free port); the port, or -1 when it cannot bind.
  int Bind(int port);
  // Serves until Stop (blocking).
  bool Listen();
  // Binds and serves on a thread of its own; the port, or -1.
  int Start(int port = 0);
  void Stop();
  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  LocalCloudService& _service;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = -1;
};

}  // namespace cloud
