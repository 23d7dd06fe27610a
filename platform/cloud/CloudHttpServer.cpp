#include "platform/cloud/CloudHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/cloud/JsonLimits.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace cloud {
namespace {
using Clock = std::chrono::steady_clock;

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

int Millis(Clock::duration d) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000LL * 3600));
}

// One connection's socket, read under a deadline for the whole request (headers and body), so a
// client that sends a byte now and then cannot hold the worker; reads are buffered.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int sock, Clock::duration writeTimeout) : _sock(sock), _writeTimeout(writeTimeout) {}

  void SetReadDeadline(Clock::time_point deadline) { _deadline = deadline; }
  bool Buffered() const { return _begin < _end; }
  // Waits up to `wait` (in slices, while `running` holds) for the next byte.
  template <class Running>
  bool WaitReadable(Clock::duration wait, Running running) {
    if (Buffered()) return true;
    auto until = Clock::now() + wait;
    while (running()) {
      auto left = until - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      int r = Poll(POLLIN, std::min<int>(Millis(left), 100));
      if (r != 0) return r > 0;
    }
    return false;
  }

  bool is_readable() const override { return Buffered() || Poll(POLLIN, Millis(_deadline - Clock::now())) > 0; }
  bool is_writable() const override { return Poll(POLLOUT, Millis(_writeTimeout)) > 0; }

  ssize_t read(char* ptr, size_t size) override {
    if (!Buffered()) {
      if (Clock::now() >= _deadline || Poll(POLLIN, Millis(_deadline - Clock::now())) <= 0) return -1;
      ssize_t n;
      do n = ::recv(_sock, _buffer, sizeof _buffer, 0);
      while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      _begin = 0;
      _end = static_cast<size_t>(n);
    }
    size_t n = std::min(size, _end - _begin);
    std::copy(_buffer + _begin, _buffer + _begin + n, ptr);
    _begin += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do n = ::send(_sock, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  socket_t socket() const override { return _sock; }

  bool CloseAfterReply = false;

 private:
  int Poll(short events, int timeoutMs) const {
    pollfd p{_sock, events, 0};
    int r;
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) return -1;
    return r;
  }
  void Address(bool peer, std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int r = peer ? ::getpeername(_sock, reinterpret_cast<sockaddr*>(&addr), &len)
                 : ::getsockname(_sock, reinterpret_cast<sockaddr*>(&addr), &len);
    if (r != 0 || addr.ss_family != AF_INET) return;
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(in->sin_port);
  }

  int _sock;
  Clock::duration _writeTimeout;
  Clock::time_point _deadline = Clock::now();
  char _buffer[4096];
  size_t _begin = 0, _end = 0;
};

thread_local DeadlineStream* t_connection = nullptr;
}  // namespace

// The HTTP server with time-outs of its own: a request must arrive whole (headers and body) within
// "cloud.server.readSeconds" (10 s) of its first byte, a kept-alive connection waits at most
// "cloud.server.idleSeconds" (5 s) for its next request, and "cloud.server.threads" (64) workers
// serve connections.
class CloudHttpServer::TimedServer : public httplib::Server {
 public:
  TimedServer() {
    _read = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.1, engine::Settings::GetDouble("cloud.server.readSeconds", 10))));
    _idle = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.1, engine::Settings::GetDouble("cloud.server.idleSeconds", 5))));
    size_t threads = static_cast<size_t>(std::clamp(engine::Settings::GetInt("cloud.server.threads", 64), 2, 1024));
    new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    DeadlineStream stream(sock, std::chrono::seconds(5));
    t_connection = &stream;
    bool ok = false;
    auto running = [this] { return svr_sock_ != INVALID_SOCKET; };
    for (int count = kMaxRequestsPerConnection; count > 0 && running(); --count) {
      if (!stream.WaitReadable(_idle, running)) break;
      stream.SetReadDeadline(Clock::now() + _read);
      bool closed = false;
      ok = process_request(stream, count == 1, closed, [](httplib::Request&) {});
      if (!ok || closed || stream.CloseAfterReply) break;
    }
    t_connection = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
  }

  static constexpr int kMaxRequestsPerConnection = 1000;
  Clock::duration _read{};
  Clock::duration _idle{};
};

CloudHttpServer::CloudHttpServer(LocalCloudService& service)
    : _service(service), _server(std::make_unique<TimedServer>()) {
  _server->set_tcp_nodelay(true);
  _server->set_payload_max_length(MaxBodyBytes);
  _server->Get("/", [](const httplib::Request&, httplib::Response& res) {
    Send(res, 200, {{"service", "cloud"}, {"status", "ok"}});
  });
  _server->Post(R"(/v1/([a-z]+(?:/[a-z]+)?))", [this](const httplib::Request& req, httplib::Response& res,
                                                      const httplib::ContentReader& reader) {
    // The limit holds for every body, chunked ones included: reading stops at the limit.
    std::string text;
    bool tooLarge = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > MaxBodyBytes;
    bool read = !tooLarge && reader([&](const char* data, size_t n) {
      if (text.size() + n > MaxBodyBytes) {
        tooLarge = true;
        return false;
      }
      text.append(data, n);
      return true;
    });
    if (tooLarge || !read) {
      // What is left of the body is never read: the connection ends with this reply.
      if (t_connection) t_connection->CloseAfterReply = true;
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
