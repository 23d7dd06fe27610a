// cloud-server's workers and their queue against the real program: while slow clients hold every
// worker and every place in the queue, the next connection is answered 503 (with a JSON body) at
// once instead of waiting; once they are gone, requests are served again.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Json.h"
#include "tests/support/CloudServerProcess.h"

namespace {

class Connection {
 public:
  explicit Connection(int port, int readSeconds = 10) {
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
  ~Connection() {
    if (_fd >= 0) ::close(_fd);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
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

constexpr const char* kWholeRequest = "GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

TEST(CloudServerQueueTest, PastTheWorkersAndTheQueueAConnectionIsRefusedAtOnce) {
  std::signal(SIGPIPE, SIG_IGN);
  auto program = testsupport::CloudServerProgram();
  ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
  const auto data = std::filesystem::temp_directory_path() / ("cloud-queue-" + std::to_string(std::random_device{}()));
  constexpr int kWorkers = 2, kQueue = 2;
  auto server = std::make_unique<testsupport::CloudServerProcess>(
      program, data, std::filesystem::path{}, std::vector<std::string>{},
      std::vector<std::string>{"GAME_CLOUD_SERVER_THREADS=" + std::to_string(kWorkers),
                               "GAME_CLOUD_SERVER_QUEUELENGTH=" + std::to_string(kQueue),
                               "GAME_CLOUD_SERVER_READSECONDS=20", "GAME_CLOUD_SERVER_IDLESECONDS=20"});
  ASSERT_GT(server->Port(), 0) << "cloud-server did not start";

  // Served once first, so the workers are up and waiting.
  {
    Connection first(server->Port());
    ASSERT_TRUE(first.Send(kWholeRequest));
    ASSERT_EQ(first.ReadAll().rfind("HTTP/1.1 404", 0), 0u);
  }
  // Requests begun and never finished: they hold the workers, then the queue.
  std::vector<std::unique_ptr<Connection>> slow;
  for (int i = 0; i < kWorkers + kQueue; ++i) {
    slow.push_back(std::make_unique<Connection>(server->Port()));
    ASSERT_TRUE(slow.back()->Send("POST /functions/call HTTP/1.1\r\nHost: x\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // None of them was refused: each holds a worker or a place in the queue.
  for (auto& connection : slow) EXPECT_EQ(connection->Pending(), "") << "a connection within the queue was refused";

  // Past them, every connection is refused at once, never queued.
  std::vector<std::unique_ptr<Connection>> extra;
  for (int i = 0; i < kWorkers + kQueue; ++i) {
    extra.push_back(std::make_unique<Connection>(server->Port(), 3));
    ASSERT_TRUE(extra.back()->Send(kWholeRequest));
  }
  auto asked = std::chrono::steady_clock::now();
  for (auto& connection : extra) {
    std::string reply = connection->ReadAll();
    ASSERT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << "a connection past the queue was not refused: " << reply;
    size_t body = reply.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos) << reply;
    auto json = engine::json::Parse(reply.substr(body + 4));
    EXPECT_TRUE(json && json->is_object()) << reply.substr(body + 4);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3)) << "refused at once, not queued";
  extra.clear();

  slow.clear();
  std::string served;
  for (int tries = 0; tries < 20; ++tries) {
    Connection again(server->Port());
    ASSERT_TRUE(again.Send(kWholeRequest));
    served = again.ReadAll();
    if (served.rfind("HTTP/1.1 503", 0) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(served.rfind("HTTP/1.1 404", 0), 0u) << served.substr(0, 80);

  server.reset();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
