// A cloud server killed with SIGKILL in the middle of writes keeps every write it acknowledged.
// The server runs in a child process: this test binary started again with only the disabled
// CloudServerChild test selected, which serves the test functions until it is killed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"
#include "tests/support/CloudServerProcess.h"

extern char** environ;

namespace cloudtest {
namespace {

using engine::Json;

constexpr const char* kDataVariable = "CLOUD_CHILD_DATA";
constexpr const char* kPortFileVariable = "CLOUD_CHILD_PORT_FILE";

TEST(CloudServerChild, DISABLED_Serve) {
  const char* data = std::getenv(kDataVariable);
  const char* portFile = std::getenv(kPortFileVariable);
  if (!data || !portFile) GTEST_SKIP() << "run by CloudServerKillTest only";
  cloud::LocalServiceOptions options;
  options.DataDirectory = data;
  options.Clock = WallClock;
  cloud::LocalCloudService service(options);
  ASSERT_TRUE(service.Open());
  InstallTestFunctions(service.Functions());
  cloud::CloudHttpServer server(service);
  int port = server.Bind(0);
  ASSERT_GT(port, 0);
  WriteFile(std::string(portFile) + ".tmp", std::to_string(port));
  std::filesystem::rename(std::string(portFile) + ".tmp", portFile);
  server.Listen();
}

class ChildServer {
 public:
  ChildServer(const std::filesystem::path& data, const std::filesystem::path& portFile) {
    std::filesystem::remove(portFile);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kDataVariable) + "=" + data.string());
    env.push_back(std::string(kPortFileVariable) + "=" + portFile.string());
    env.push_back("GAME_LOG_LEVEL=error");
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=CloudServerChild.DISABLED_Serve";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
    if (posix_spawn(&_pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) _pid = -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (_pid > 0 && !std::filesystem::exists(portFile) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (std::filesystem::exists(portFile)) _port = std::stoi(ReadFile(portFile));
  }
  ~ChildServer() { Kill(); }
  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
  void Kill() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
  }

 private:
  pid_t _pid = -1;
  int _port = 0;
};

class CloudServerKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    _dir = NewTempDir("kill");
    engine::Application::SetDataPath(_dir / "client");
    engine::Settings::Set("cloud.timeoutSeconds", "5");
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  void Connect(const ChildServer& server) {
    ASSERT_GT(server.Port(), 0) << "the child server did not start";
    cloud::CloudServices::Shutdown();
    engine::Settings::Set("cloud.url", server.Url());
    ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
  }
  std::filesystem::path _dir;
};

TEST_F(CloudServerKillTest, KilledServerLosesNoCommittedWrite) {
  auto data = _dir / "server";
  auto first = std::make_unique<ChildServer>(data, _dir / "port1");
  Connect(*first);
  auto player = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(player.Ok) << player.Message;

  struct Pending {
    int Index;
    engine::Task<cloud::FunctionResult> Task;
  };
  std::vector<Pending> inFlight;
  std::map<std::string, std::string> savedKeys;  // acknowledged saves: key -> JSON text
  int ackedCredits = 0, next = 0, sentCredits = 0;
  const std::string pad(300, 'p');
  auto send = [&] {
    int i = next++;
    if (i % 2 == 0) {
      Json value = {{"i", i}, {"pad", pad}};
      inFlight.push_back(
          {i, cloud::CloudFunctions::Call("saveRecord", {{"key", "Key_" + std::to_string(i)}, {"value", value}})});
    } else {
      ++sentCredits;
      inFlight.push_back(
          {i, cloud::CloudFunctions::Call("credit", {{"matchId", "m" + std::to_string(i)}, {"amount", 1}})});
    }
  };
  auto collect = [&] {
    for (auto it = inFlight.begin(); it != inFlight.end();) {
      if (!it->Task.IsDone()) {
        ++it;
        continue;
      }
      auto r = it->Task.Result();
      if (r.IsSuccess()) {
        if (it->Index % 2 == 0)
          savedKeys["Key_" + std::to_string(it->Index)] = Json{{"i", it->Index}, {"pad", pad}}.dump();
        else
          ++ackedCredits;
      }
      it = inFlight.erase(it);
    }
  };
  while (savedKeys.size() + ackedCredits < 200) {
    while (inFlight.size() < 4) send();
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    collect();
  }
  while (inFlight.size() < 4) send();
  std::this_thread::sleep_for(std::chrono::microseconds(300));
  first->Kill();  // writes are still on their way
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    return inFlight.empty();
  }));
  int atMostCredits = sentCredits;

  auto second = std::make_unique<ChildServer>(data, _dir / "port2");
  Connect(*second);
  auto resumed = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(resumed.Ok) << "the credential written before the kill still works";
  EXPECT_EQ(resumed.Player.Id, player.Player.Id);

  auto all = Await(cloud::CloudSave::LoadAll());
  ASSERT_TRUE(all.Ok) << all.Error;
  for (auto& [key, text] : savedKeys) {
    ASSERT_TRUE(all.Has(key)) << key << " was acknowledged and is gone";
    EXPECT_EQ(all.Data[key], text);
  }
  auto ledger = Await(cloud::CloudFunctions::Call("ledgerSum"));
  ASSERT_TRUE(ledger.IsSuccess());
  double balance = ledger.Reply["balance"].get<double>();
  EXPECT_DOUBLE_EQ(balance, ledger.Reply["sum"].get<double>()) << "balance and ledger agree after the crash";
  EXPECT_GE(balance, ackedCredits);
  EXPECT_LE(balance, atMostCredits);
  // Idempotency rows survived as well: an acknowledged credit is not paid again.
  auto again = Await(cloud::CloudFunctions::Call("credit", {{"matchId", "m1"}, {"amount", 1}}));
  ASSERT_TRUE(again.IsSuccess());
  EXPECT_DOUBLE_EQ(Await(cloud::CloudFunctions::Call("ledgerSum")).Reply["balance"].get<double>(), balance);
}

using ServerProgram = testsupport::CloudServerProcess;

TEST_F(CloudServerKillTest, ServerProgramKeepsPlayersAcrossAKillAndStopsCleanly) {
  auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "cloud-server";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "cloud-server was not built";
  auto data = _dir / "program";
  auto first = std::make_unique<ServerProgram>(program, data);
  ASSERT_GT(first->Port(), 0);
  cloud::CloudServices::Shutdown();
  engine::Settings::Set("cloud.url", first->Url());
  ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
  auto player = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(player.Ok) << player.Message;
  first->Stop(SIGKILL);

  ServerProgram second(program, data);
  ASSERT_GT(second.Port(), 0);
  cloud::CloudServices::Shutdown();
  engine::Settings::Set("cloud.url", second.Url());
  ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
  auto resumed = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(resumed.Ok) << resumed.Message;
  EXPECT_EQ(resumed.Player.Id, player.Player.Id);
  EXPECT_EQ(Await(cloud::CloudFunctions::Call("echo")).Status, 404)
      << "cloud-server serves only the functions it installs";
  EXPECT_EQ(second.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace cloudtest
