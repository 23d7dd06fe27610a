#pragma once
// An HTTP server on cpp-httplib with the limits a server facing hostile clients keeps: a request
// must arrive whole (headers and body) within its read time of its first byte, a kept-alive
// connection waits at most its idle time for the next request, a fixed number of workers serve
// connections and at most a queue's length of connections wait for one; past that a connection is
// answered 503 (JSON) at once, never left waiting. Bodies are read by ReadBody, capped as they arrive.
// Include from source files only (it brings httplib.h).
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace cloud {

struct ServerLimits {
  double ReadSeconds = 10;
  double IdleSeconds = 5;
  int Threads = 64;
  int QueueLength = 64;
  // "<prefix>.readSeconds", ".idleSeconds", ".threads", ".queueLength" over the defaults given.
  static ServerLimits FromSettings(const std::string& prefix, ServerLimits defaults);
};

class HardenedHttpServer : public httplib::Server {
 public:
  explicit HardenedHttpServer(ServerLimits limits);
  const ServerLimits& Limits() const { return _limits; }

  // Inside a handler: the connection ends with this reply (what is left of its body is never read).
  static void CloseAfterReply();
  // Reads the body through `reader`: the content length is checked first, a chunked body as it
  // arrives. False when it is larger than `maxBytes` (`tooLarge` set) or cannot be read; the
  // connection then ends with the reply.
  static bool ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, size_t maxBytes,
                       std::string& out, bool& tooLarge);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ServerLimits _limits;
  std::chrono::steady_clock::duration _read{};
  std::chrono::steady_clock::duration _idle{};
};

}  // namespace cloud
