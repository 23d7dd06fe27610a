/*
 * Puts HTTP in front of a LocalCloudService: the constructor registers the routes, and each
 * request is read up to the limit, parsed, handed to Handle and answered with the status and JSON
 * that come back. Binding is separate from serving, so a port that is taken shows before anything
 * runs. Listen serves on the caller's thread and Start on _thread; Stop ends either and is also
 * run by the destructor.
 */
#include "platform/cloud/CloudHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/cloud/HardenedHttpServer.h"
#include "platform/cloud/JsonLimits.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace cloud {
namespace {
// The prefix match is case-sensitive. A missing header, another scheme or a bare "Bearer " all
// give an empty token, and the request still goes on to the service.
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

void SendError(httplib::Response& res, int status, const std::string& code, const std::string& text) {
  Send(res, status, {{"error", text}, {"code", code}});
}

}  // namespace

// The cloud service's server: the limits of "cloud.server.*" (read 10 s, idle 5 s, 64 workers, a
// queue of 64).
class CloudHttpServer::TimedServer : public HardenedHttpServer {
 public:
  TimedServer() : HardenedHttpServer(ServerLimits::FromSettings("cloud.server", ServerLimits{})) {}
};

CloudHttpServer::CloudHttpServer(LocalCloudService& service)
    : _service(service), _server(std::make_unique<TimedServer>()) {
  _server->set_tcp_nodelay(true);
  _server->set_payload_max_length(MaxBodyBytes);
  _server->Get("/", [](const httplib::Request&, httplib::Response& res) {
    Send(res, 200, {{"service", "cloud"}, {"status", "ok"}});
  });
  // One or two lowercase segments match, and the capture is the operation: /v1/save/load passes
  // "save/load". Taking a content reader leaves the body unread until the handler asks for it, so
  // the limit applies while reading.
  _server->Post(R"(/v1/([a-z]+(?:/[a-z]+)?))", [this](const httplib::Request& req, httplib::Response& res,
                                                      const httplib::ContentReader& reader) {
    // The limit holds for every body, chunked ones included: reading stops at the limit.
    std::string text;
    bool tooLarge = false;
    if (!HardenedHttpServer::ReadBody(req, reader, MaxBodyBytes, text, tooLarge)) {
      // What is left of the body is never read: the connection ends with this reply.
      res.set_header("Connection", "close");
      if (tooLarge)
        SendError(res, 413, "TooLarge", "The request body is larger than " + std::to_string(MaxBodyBytes) + " bytes");
      else
        SendError(res, 400, "BadRequest", "The request body could not be read");
      return;
    }
    std::string why;
    auto body = JsonLimits::Parse(text, &why);
    if (!body || !body->is_object()) {
      SendError(res, 400, "BadRequest", body ? "The request body must be a JSON object" : "The request body is " + why);
      return;
    }
    ServiceResponse r = _service.Handle(req.matches[1], BearerToken(req), *body, req.remote_addr);
    // A time-out hold replaces the latency, it is not added to it. Handle has already returned by
    // now, so only the reply is late.
    if (r.TimedOut)
      _service.HoldReply(_service.Faults().TimeoutHoldSeconds);
    else if (r.LatencySeconds > 0)
      _service.HoldReply(r.LatencySeconds);
    Send(res, r.Status, r.Body);
  });
  // Runs for error replies the handlers wrote as well as the library's own. The empty-body test
  // keeps the former intact; an unmatched path gets "HTTP 404" as JSON.
  _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty())
      Send(res, res.status, {{"error", "HTTP " + std::to_string(res.status)}, {"code", "BadRequest"}});
  });
  _server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Send(res, 500, {{"error", "Server error"}, {"code", "ServerError"}});
  });
}

CloudHttpServer::~CloudHttpServer() { Stop(); }

void CloudHttpServer::SetTestingHandler(const std::string& path, TestingHandler handler) {
  _server->Post(path, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    // An empty body counts as {}. One over 4096 bytes is not parsed and gets the same 400 as bad
    // JSON.
    auto body = req.body.size() <= 4096 ? JsonLimits::Parse(req.body.empty() ? "{}" : req.body) : std::nullopt;
    if (!body || !body->is_object()) return SendError(res, 400, "BadRequest", "The request body must be a JSON object");
    ServiceResponse r = handler(*body);
    Send(res, r.Status, r.Body);
  });
}

int CloudHttpServer::Bind(int port) {
  // With port 0 the system picks the port and the call returns it; a fixed port is recorded only
  // once its bind has succeeded.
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
  // Waiting until the server runs lets callers connect at once, and lets a Stop that follows
  // directly see is_running as true.
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return _port;
}

void CloudHttpServer::Stop() {
  // Held replies are let go first: the join below waits for the server to finish its workers, and
  // one still holding a reply would delay it.
  _service.ReleaseHeldReplies();
  if (_server->is_running()) _server->stop();
  if (_thread.joinable()) _thread.join();
}

}  // namespace cloud
