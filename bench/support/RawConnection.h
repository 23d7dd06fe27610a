#pragma once
// A raw keep-alive HTTP client for the many-clients benchmarks: no client library between the
// benchmark and the server, so the figure is the server's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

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

}  // namespace benchsupport
