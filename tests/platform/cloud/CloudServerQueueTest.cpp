// cloud-server's workers and their queue against the real program: while slow clients hold every
// worker and every place in the queue, the next connection is answered 503 (with a JSON body) at
// once instead of waiting; once they are gone, requests are served again.
#include <gtest/gtest.h>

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
#include "tests/support/RawConnection.h"

namespace {

using testsupport::RawConnection;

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
    RawConnection first(server->Port());
    ASSERT_TRUE(first.Send(kWholeRequest));
    ASSERT_EQ(first.ReadAll().rfind("HTTP/1.1 404", 0), 0u);
  }
  // Requests begun and never finished: they hold the workers, then the queue.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < kWorkers + kQueue; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server->Port()));
    ASSERT_TRUE(slow.back()->Send("POST /functions/call HTTP/1.1\r\nHost: x\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // None of them was refused: each holds a worker or a place in the queue.
  for (auto& connection : slow) EXPECT_EQ(connection->Pending(), "") << "a connection within the queue was refused";

  // Past them, every connection is refused at once, never queued.
  std::vector<std::unique_ptr<RawConnection>> extra;
  for (int i = 0; i < kWorkers + kQueue; ++i) {
    extra.push_back(std::make_unique<RawConnection>(server->Port(), 3));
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
    RawConnection again(server->Port());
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
