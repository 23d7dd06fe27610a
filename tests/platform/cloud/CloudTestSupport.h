#pragma once
// Shared pieces of the cloud tests: temporary folders, the test functions, pumping the main loop
// while worker threads answer, and a client fixture that runs over either backend.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Task.h"
#include "tests/support/TestNames.h"

namespace cloudtest {

// Steps the engine until pred() holds, with real time for worker threads to answer.
template <class Pred>
bool PumpUntil(Pred pred, double wallSeconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

template <class T>
T Await(const engine::Task<T>& task, double wallSeconds = 10) {
  EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }, wallSeconds)) << "task did not complete";
  return task.Result();
}

std::filesystem::path NewTempDir(const std::string& tag);
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);

// Identities of the Google sign-in stand-in used by the tests (setting "google.identities").
std::string GoogleIdentitiesFixture();
inline constexpr const char* kAliceToken = "gid-token-alice-7f3a";
inline constexpr const char* kAliceGoogleId = "google-user-alice";
inline constexpr const char* kBobToken = "gid-token-bob-91c2";

// Test functions: "echo", "saveRecord", "refuse", "throwAfterWrite", "credit" (idempotent on
// "matchId"), "grantGold", "sneakyCredit", "ledgerOnly", "refundedTransfer", "ledgerSum".
void InstallTestFunctions(cloud::FunctionRegistry& registry);

// The wall clock, for services that run without the engine's clock.
engine::DateTime WallClock();

enum class BackendKind { Local, Http };

class CloudClientTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The service answering this test's client (embedded or behind the loopback server).
  cloud::LocalCloudService& Service();
  std::filesystem::path ServiceDataDir();
  bool IsHttp() const { return GetParam() == BackendKind::Http; }
  // Drops the client and starts it again on the same data (an app restart).
  void RestartClient(const std::string& environment = "testing");

  std::filesystem::path _root;
  std::filesystem::path _clientData;
  std::filesystem::path _content;
  std::unique_ptr<cloud::LocalCloudService> _serverService;
  std::unique_ptr<cloud::CloudHttpServer> _server;
};

// The table-test name of a backend (testsupport::RowName).
std::string CaseName(BackendKind kind);

}  // namespace cloudtest
