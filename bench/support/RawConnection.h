#pragma once
// A raw keep-alive HTTP client for the many-clients benchmarks: no client library between the
// benchmark and the server, so the figure is the server's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CloudBench.h"
#include "platform/engine/Json.h"

namespace benchsupport {

// One keep-alive HTTP connection; replies are read by their Content-Length.
class Connection {
 public:
  explicit Connection(int port) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(_fd);
      _fd = -1;
    }
  }
  ~Connection() {
    if (_fd >= 0) ::close(_fd);
  }
  // The reply's status and body; status 0 when the exchange failed.
  std::pair<int, std::string> Post(const std::string& operation, const std::string& body, const std::string& token) {
    std::string request =
        "POST /v1/" + operation + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (_fd < 0 || ::send(_fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
      return {0, {}};
    size_t headerEnd;
    while ((headerEnd = _in.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return {0, {}};
    std::string head = _in.substr(0, headerEnd);
    size_t length = 0;
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto at = lower.find("content-length:"); at != std::string::npos) length = std::stoul(head.substr(at + 15));
    while (_in.size() < headerEnd + 4 + length)
      if (!Fill()) return {0, {}};
    std::string replyBody = _in.substr(headerEnd + 4, length);
    _in.erase(0, headerEnd + 4 + length);
    return {std::atoi(head.c_str() + head.find(' ') + 1), replyBody};
  }

 private:
  bool Fill() {
    char buffer[4096];
    ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    _in.append(buffer, static_cast<size_t>(n));
    return true;
  }
  int _fd = -1;
  std::string _in;
};

// One client's requests of a round: it appends the time of each to `ms` and answers false when one
// failed.
using ClientRound = std::function<bool(Connection& connection, const std::string& token, int client, int round,
                                       std::vector<double>& ms)>;

// `clients` clients, each signed in anonymously on a connection of its own, play rounds back to back
// for `seconds`; the benchmark reports requests per second and the percentiles of every request.
inline void ManyClients(benchmark::State& state, int port, int clients, double seconds, const ClientRound& round,
                        bool withMax = false) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    std::mutex mutex;
    std::vector<double> ms;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        Connection connection(port);
        auto signIn = connection.Post("auth/anonymous", R"({"environment":"testing"})", "");
        auto session = engine::json::Parse(signIn.second);
        if (signIn.first != 200 || !session || !session->contains("sessionToken")) {
          ++failures;
          return;
        }
        const std::string token = (*session)["sessionToken"].get<std::string>();
        std::vector<double> mine;
        for (int r = 0; Clock::now() - start < std::chrono::duration<double>(seconds); ++r)
          if (!round(connection, token, c, r, mine)) {
            ++failures;
            return;
          }
        std::lock_guard lock(mutex);
        ms.insert(ms.end(), mine.begin(), mine.end());
      });
    }
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    if (failures > 0) {
      state.SkipWithError("a client's request failed");
      return;
    }
    state.counters["requests_per_s"] = static_cast<double>(ms.size()) / elapsed;
    Percentiles(state, ms, withMax);
  }
}

}  // namespace benchsupport
