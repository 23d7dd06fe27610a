#include "platform/cloud/HardenedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"

namespace cloud {
namespace {
using Clock = std::chrono::steady_clock;

int Millis(Clock::duration d) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000LL * 3600));
}

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.1, s)));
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

constexpr int kMaxRequestsPerConnection = 1000;
thread_local DeadlineStream* t_connection = nullptr;
thread_local Clock::time_point t_acceptedAt{};
// Set on the accepting thread while a connection past the queue's length is refused there.
thread_local bool t_refuseConnection = false;

// The workers with a queue of bounded length: a connection that finds every worker busy and the
// queue full is answered 503 at once on the accepting thread, never left waiting. What is counted
// is the connections admitted and not yet closed (queued or being served), so a worker still on its
// way back to the queue, or not yet started, neither frees nor takes a place: a connection gives its
// place back just before its socket closes (Release), so a client that saw the close finds it free.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(size_t threads, size_t queueLength) : _places(threads + queueLength) {
    for (size_t i = 0; i < threads; ++i) _threads.emplace_back([this] { Work(); });
  }
  BoundedPool(const BoundedPool&) = delete;
  BoundedPool& operator=(const BoundedPool&) = delete;
  ~BoundedPool() override = default;

  void enqueue(std::function<void()> fn) override {
    {
      std::unique_lock lock(_mutex);
      if (_admitted < _places) {
        ++_admitted;
        // The time in the queue counts against the connection's read time.
        _jobs.push_back([fn = std::move(fn), queued = Clock::now()] {
          t_acceptedAt = queued;
          fn();
        });
        _wake.notify_one();
        return;
      }
    }
    t_refuseConnection = true;
    fn();
    t_refuseConnection = false;
  }

  void shutdown() override {
    {
      std::unique_lock lock(_mutex);
      _shutdown = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
  }

  // On a worker, before its connection's socket closes: the connection's place is free again.
  static void Release() {
    if (!t_pool || t_released) return;
    t_released = true;
    std::lock_guard lock(t_pool->_mutex);
    --t_pool->_admitted;
  }

 private:
  void Work() {
    t_pool = this;
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [&] { return !_jobs.empty() || _shutdown; });
        if (_jobs.empty()) return;
        fn = std::move(_jobs.front());
        _jobs.pop_front();
      }
      t_released = false;
      fn();
      Release();
    }
  }

  static thread_local BoundedPool* t_pool;
  static thread_local bool t_released;

  size_t _places;
  size_t _admitted = 0;
  bool _shutdown = false;
  std::vector<std::thread> _threads;
  std::deque<std::function<void()>> _jobs;
  std::mutex _mutex;
  std::condition_variable _wake;
};

thread_local BoundedPool* BoundedPool::t_pool = nullptr;
thread_local bool BoundedPool::t_released = false;

// The whole reply to a connection refused for want of a worker; written without reading anything.
void RefuseBusy(int sock) {
  static const std::string body = R"({"error":"The server is busy; try again","code":"Unavailable"})";
  static const std::string reply =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
      "Retry-After: 1\r\nConnection: close\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  // What the client sent already is read first, so the close does not reset the reply away.
  char sink[4096];
  for (int i = 0; i < 16 && ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  pollfd p{sock, POLLOUT, 0};
  if (::poll(&p, 1, 100) > 0) (void)::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}
}  // namespace

ServerLimits ServerLimits::FromSettings(const std::string& prefix, ServerLimits d) {
  ServerLimits l;
  l.ReadSeconds = std::max(0.1, engine::Settings::GetDouble(prefix + ".readSeconds", d.ReadSeconds));
  l.IdleSeconds = std::max(0.1, engine::Settings::GetDouble(prefix + ".idleSeconds", d.IdleSeconds));
  l.Threads = std::clamp(engine::Settings::GetInt(prefix + ".threads", d.Threads), 2, 1024);
  l.QueueLength = std::clamp(engine::Settings::GetInt(prefix + ".queueLength", d.QueueLength), 0, 100000);
  return l;
}

HardenedHttpServer::HardenedHttpServer(ServerLimits limits)
    : _limits(limits), _read(Seconds(limits.ReadSeconds)), _idle(Seconds(limits.IdleSeconds)) {
  auto threads = static_cast<size_t>(limits.Threads);
  auto queue = static_cast<size_t>(limits.QueueLength);
  new_task_queue = [threads, queue] { return new BoundedPool(threads, queue); };
}

void HardenedHttpServer::CloseAfterReply() {
  if (t_connection) t_connection->CloseAfterReply = true;
}

bool HardenedHttpServer::ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, size_t maxBytes,
                                  std::string& out, bool& tooLarge) {
  out.clear();
  tooLarge = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > maxBytes;
  bool read = !tooLarge && reader([&](const char* data, size_t n) {
    if (out.size() + n > maxBytes) {
      tooLarge = true;
      return false;
    }
    out.append(data, n);
    return true;
  });
  if (tooLarge || !read) CloseAfterReply();
  return read && !tooLarge;
}

bool HardenedHttpServer::process_and_close_socket(socket_t sock) {
  if (t_refuseConnection) {
    RefuseBusy(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return false;
  }
  DeadlineStream stream(sock, std::chrono::seconds(5));
  t_connection = &stream;
  bool ok = false;
  auto running = [this] { return svr_sock_ != INVALID_SOCKET; };
  for (int count = kMaxRequestsPerConnection; count > 0 && running(); --count) {
    bool first = count == kMaxRequestsPerConnection;
    // The first request's time runs from the accept, a later one's from its first byte.
    if (first ? Clock::now() >= t_acceptedAt + _read : !stream.WaitReadable(_idle, running)) break;
    if (first && !stream.WaitReadable(std::min<Clock::duration>(_idle, t_acceptedAt + _read - Clock::now()), running))
      break;
    stream.SetReadDeadline((first ? t_acceptedAt : Clock::now()) + _read);
    bool closed = false;
    ok = process_request(stream, count == 1, closed, [](httplib::Request&) {});
    if (!ok || closed || stream.CloseAfterReply) break;
  }
  t_connection = nullptr;
  BoundedPool::Release();
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace cloud
