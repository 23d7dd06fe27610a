// The real cloud-server program, with the game's money functions, killed with SIGKILL: in the middle
// of keyed credits from four clients, and at its testing fault point inside a call's transaction or
// after its commit. No acknowledged credit is lost, none is paid twice, and the ledger matches the
// balances. A missing program fails these tests.
#include <signal.h>

#include <map>

#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

namespace cloudtest {
namespace {

using engine::Json;
using testsupport::CloudServerProcess;

class CloudServerKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Settings::Clear();
    _dir = NewTempDir("kill");
    _data = _dir / "server";
    engine::Application::SetDataPath(_dir / "client");
    engine::Settings::Set("cloud.timeoutSeconds", "5");
    ASSERT_TRUE(std::filesystem::exists(testsupport::CloudServerProgram()))
        << "cloud-server was not built: " << testsupport::CloudServerProgram();
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    engine::Engine::Reset();
    engine::Settings::Clear();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::unique_ptr<CloudServerProcess> Start(std::vector<std::string> args = {}) {
    args.push_back("--testing-clock");
    auto server = std::make_unique<CloudServerProcess>(
        testsupport::CloudServerProgram(), _data, std::filesystem::path(GAME_SOURCE_DIR) / "content", std::move(args));
    EXPECT_GT(server->Port(), 0) << "cloud-server did not start";
    cloud::CloudServices::Shutdown();
    engine::Settings::Set("cloud.url", server->Url());
    EXPECT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    EXPECT_TRUE(player.Ok) << player.Message;
    if (_player.empty()) _player = player.Player.Id;
    EXPECT_EQ(player.Player.Id, _player) << "the credential written before the kill still works";
    return server;
  }
  // A match credit, keyed by its match id.
  static engine::Task<cloud::FunctionResult> Credit(const std::string& key, double amount) {
    return cloud::CloudFunctions::Call("increaseUSDBalance",
                                       {{"amount", amount}, {"matchId", key}, {"source", "match"}});
  }
  // Matches the service sees start and last their 90 s, one after the other, to be credited later.
  void PlayMatches(const CloudServerProcess& server, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
      auto r = Await(cloud::CloudFunctions::Call(
          "matchStarted", {{"matchId", prefix + std::to_string(i)}, {"mode", 0}, {"gameMode", 0}}));
      ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
      ASSERT_TRUE(testsupport::AdvanceTestingClock(server.Port(), 90));
    }
  }
  double Dollars() {
    auto read = Await(cloud::CloudSave::Load({"Player_USD_Balance"}));
    EXPECT_TRUE(read.Ok) << read.Error;
    return read.Has("Player_USD_Balance") ? std::stod(read.Data["Player_USD_Balance"]) : 0;
  }
  // Read from the store itself, with the server gone: the dollar balance and its ledger's sum.
  std::pair<double, double> BalanceAndLedger() {
    cloud::CloudDatabase db;
    db.Open(_data / cloud::LocalCloudService::DatabaseFileName);
    double balance = 0, ledger = 0;
    auto b = db.Prepare("SELECT value FROM cloud_save WHERE player_id = ?1 AND key = 'Player_USD_Balance'");
    b.Bind(1, _player);
    if (b.Step()) balance = std::stod(b.Text(0));
    auto l = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    l.Bind(1, _player).Bind(2, std::string("Player_USD_Balance"));
    if (l.Step()) ledger = static_cast<double>(l.Int(0)) / 1e6;
    return {balance, ledger};
  }

  std::filesystem::path _dir, _data;
  std::string _player;
};

TEST_F(CloudServerKillTest, KilledAmidKeyedCreditsItLosesNoAcknowledgedOneAndPaysNoneTwice) {
  auto first = Start();
  PlayMatches(*first, "credit-", 200);
  struct Pending {
    std::string Key;
    engine::Task<cloud::FunctionResult> Task;
  };
  std::vector<Pending> inFlight;
  std::vector<std::string> acked;
  int next = 0, sent = 0;
  constexpr double kCent = 0.01;
  auto send = [&] {
    std::string key = "credit-" + std::to_string(next++);
    ++sent;
    inFlight.push_back({key, Credit(key, kCent)});
  };
  auto collect = [&] {
    for (auto it = inFlight.begin(); it != inFlight.end();) {
      if (!it->Task.IsDone()) {
        ++it;
        continue;
      }
      if (it->Task.Result().IsSuccess()) acked.push_back(it->Key);
      it = inFlight.erase(it);
    }
  };
  // Four clients' worth of calls in flight at all times.
  while (acked.size() < 150) {
    while (inFlight.size() < 4) send();
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    collect();
  }
  while (inFlight.size() < 4) send();
  std::this_thread::sleep_for(std::chrono::microseconds(300));
  first->Stop(SIGKILL);  // credits are still on their way
  ASSERT_TRUE(PumpUntil([&] {
    collect();
    return inFlight.empty();
  }));

  auto second = Start();
  double balance = Dollars();
  EXPECT_GE(balance + 1e-9, acked.size() * kCent) << "an acknowledged credit was lost";
  EXPECT_LE(balance - 1e-9, sent * kCent);
  // Every acknowledged key answers again with its first answer and pays nothing more.
  for (size_t i = 0; i < acked.size(); i += 25) EXPECT_TRUE(Await(Credit(acked[i], kCent)).IsSuccess());
  EXPECT_NEAR(Dollars(), balance, 1e-9);
  second->Stop(SIGKILL);
  auto [stored, ledger] = BalanceAndLedger();
  EXPECT_NEAR(stored, ledger, 1e-9) << "balance and ledger agree after the crash";
}

TEST_F(CloudServerKillTest, ACallKilledAtItsFaultPointIsAppliedExactlyWhenItCommitted) {
  struct Case {
    std::string Hold;
    double CreditedBeforeRetry;  // what the kill left
  };
  // Half a dollar: within what one hunt match can earn.
  const Case cases[] = {{"inside", 0}, {"committed", 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Hold);
    std::error_code ec;
    std::filesystem::remove_all(_data, ec);
    _player.clear();
    {
      auto plain = Start();
      PlayMatches(*plain, "held-credit", 1);
    }
    auto held = Start({"--hold-at", c.Hold + ":increaseUSDBalance"});
    auto call = Credit("held-credit0", 0.5);
    EXPECT_FALSE(held->WaitForLine("held increaseUSDBalance " + c.Hold, 10).empty()) << "the call did not reach it";
    held->Stop(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return call.IsDone(); }));
    EXPECT_FALSE(call.Result().IsSuccess());

    auto restarted = Start();
    EXPECT_NEAR(Dollars(), c.CreditedBeforeRetry, 1e-9);
    // The client keeps the key until it is answered: the retry pays once in either case.
    auto retry = Await(Credit("held-credit0", 0.5));
    EXPECT_TRUE(retry.IsSuccess()) << retry.Status << " " << retry.Reply.dump();
    EXPECT_NEAR(Dollars(), 0.5, 1e-9);
    restarted->Stop(SIGKILL);
    auto [stored, ledger] = BalanceAndLedger();
    EXPECT_NEAR(stored, ledger, 1e-9);
  }
}

TEST_F(CloudServerKillTest, ServerProgramStopsCleanlyOnSigterm) {
  auto server = Start();
  EXPECT_EQ(Await(cloud::CloudFunctions::Call("echo")).Status, 404)
      << "cloud-server serves only the functions it installs";
  EXPECT_EQ(server->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace cloudtest
