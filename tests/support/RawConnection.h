#pragma once
// A raw TCP connection to a program under test on 127.0.0.1: bytes in and out with no HTTP client
// between, for requests a client library would never send (cut short, oversized, held open).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testsupport {

class RawConnection {
 public:
  // Reads give up after `readSeconds` without a byte.
  explicit RawConnection(int port, int readSeconds = 10) {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(_fd);
      _fd = -1;
    }
    timeval t{readSeconds, 0};
    ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  }
  ~RawConnection() {
    if (_fd >= 0) ::close(_fd);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool Send(const std::string& data) { return _fd >= 0 && ::send(_fd, data.data(), data.size(), MSG_NOSIGNAL) > 0; }
  // What has arrived so far, without waiting.
  std::string Pending() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      out.append(buffer, static_cast<size_t>(n));
    return out;
  }
  // Everything until the server closes or the read time passes.
  std::string ReadAll() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(_fd, buffer, sizeof buffer, 0)) > 0;) out.append(buffer, static_cast<size_t>(n));
    return out;
  }

 private:
  int _fd = -1;
};

}  // namespace testsupport
