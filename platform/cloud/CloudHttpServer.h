#pragma once
// Serves a LocalCloudService over HTTP on 127.0.0.1: POST /v1/<operation> with a JSON body and
// "Authorization: Bearer <session token>"; the reply is the service's status and JSON body.
// GET / answers 200 for connectivity probes. Injected latency and time-outs hold the reply back.
// Every body is limited to MaxBodyBytes (413 past it, chunked or not) and must be JSON nested at
// most JsonLimits::MaxDepth deep (400); slow or idle connections are cut by time-outs (see the
// server in the source); past its workers and queue a connection is answered 503 at once.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Json.h"

namespace httplib {
class Server;
}

namespace cloud {

class LocalCloudService;
struct ServiceResponse;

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
  // Testing only: serves POST `path` (a small JSON object) with `handler`. Before Start or Listen.
  using TestingHandler = std::function<ServiceResponse(const engine::Json& body)>;
  void SetTestingHandler(const std::string& path, TestingHandler handler);
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  static constexpr size_t MaxBodyBytes = size_t{8} * 1024 * 1024;

 private:
  class TimedServer;
  LocalCloudService& _service;
  std::unique_ptr<TimedServer> _server;
  std::thread _thread;
  int _port = -1;
};

}  // namespace cloud
