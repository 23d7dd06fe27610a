#include "platform/cloud/CloudHttpServer.h"

#include <httplib.h>

#include <chrono>

#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Debug.h"

namespace cloud {
namespace {
constexpr size_t kMaxRequestBytes = size_t{8} * 1024 * 1024;

std::string BearerToken(const httplib::Request& req) {
  auto value = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return {};
  return value.substr(prefix.size());
}

void Send(httplib::Response& res, int status, const engine::Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}
}  // namespace

CloudHttpServer::CloudHttpServer(LocalCloudService& service)
    : _service(service), _server(std::make_unique<httplib::Server>()) {
  _server->set_tcp_nodelay(true);
  _server->set_payload_max_length(kMaxRequestBytes);
  _server->Get("/", [](const httplib::Request&, httplib::Response& res) {
    Send(res, 200, {{"service", "cloud"}, {"status", "ok"}});
  });
  _server->Post(R"(/v1/([a-z]+(?:/[a-z]+)?))", [this](const httplib::Request& req, httplib::Response& res) {
    auto body = engine::json::Parse(req.body);
    if (!body || !body->is_object()) {
      Send(res, 400, {{"error", "The request body must be a JSON object"}, {"code", "BadRequest"}});
      return;
    }
    ServiceResponse r = _service.Handle(req.matches[1], BearerToken(req), *body);
    if (r.TimedOut)
      _service.HoldReply(_service.Faults().TimeoutHoldSeconds);
    else if (r.LatencySeconds > 0)
      _service.HoldReply(r.LatencySeconds);
    Send(res, r.Status, r.Body);
  });
  _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty())
      Send(res, res.status, {{"error", "HTTP " + std::to_string(res.status)}, {"code", "BadRequest"}});
  });
  _server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Send(res, 500, {{"error", "Server error"}, {"code", "ServerError"}});
  });
}

CloudHttpServer::~CloudHttpServer() { Stop(); }

int CloudHttpServer::Bind(int port) {
  bool ok = port == 0 ? (_port = _server->bind_to_any_port("127.0.0.1")) > 0 : _server->bind_to_port("127.0.0.1", port);
  if (port != 0 && ok) _port = port;
  if (!ok) {
    _port = -1;
    engine::Debug::LogError("cloud-server cannot listen on 127.0.0.1:{0}", port);
  }
  return _port;
}

bool CloudHttpServer::Listen() { return _server->listen_after_bind(); }

int CloudHttpServer::Start(int port) {
  if (Bind(port) < 0) return -1;
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return _port;
}

void CloudHttpServer::Stop() {
  _service.ReleaseHeldReplies();
  if (_server->is_running()) _server->stop();
  if (_thread.joinable()) _thread.join();
}

}  // namespace cloud
