// The one-off dollar reset at start-up, on the embedded service: the client's rule by the remote
// reset time against the account's creation (notice, reset, marker), and the server's own rule,
// which lowers a stored balance for a save of 0 only when its reset time calls for it, once per
// player, ledgered.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RecordsTestFixture.h"
#include "platform/engine/Guid.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/USDCloudSaveController.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class USDResetRuleTest : public RecordsFixture {
 protected:
  // The authored content with the game configuration's reset time set (empty: none).
  void UseResetTime(const std::string& resetTime) {
    std::filesystem::path source = std::filesystem::path(GAME_SOURCE_DIR) / "content";
    std::filesystem::path variant = _root / ("content-" + std::to_string(++_variants));
    std::filesystem::create_directories(variant / "remote_config");
    for (const auto& entry : std::filesystem::directory_iterator(source))
      if (entry.path().filename() != "remote_config")
        std::filesystem::create_directory_symlink(entry.path(), variant / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(source / "remote_config")) {
      std::ifstream in(entry.path(), std::ios::binary);
      auto config = engine::json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
      ASSERT_TRUE(config) << entry.path();
      if (config->contains("GameConfig")) (*config)["GameConfig"]["USDResetTime"] = resetTime;
      std::ofstream(variant / "remote_config" / entry.path().filename()) << config->dump();
    }
    engine::Application::SetContentPath(variant);
    ServerRemoteConfig::Clear();
  }
  void Load() {
    int notices = 0;
    auto sub = USDCloudSaveController::OnUSDResetNoticeRequested.Subscribe([&] { ++notices; });
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(60);
    ASSERT_TRUE(DrainSaves());
    Notices = notices;
  }
  void Credit(double dollars) { EarnDollars(dollars); }
  double StoredDollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    return v && v->is_number() ? v->get<double>() : -1;
  }
  int Marker() { return Hub().PlayerBasicDataController->BasicData.Data.IsResetUSD; }
  int StoredMarker() {
    auto v = Stored(CloudDataConstants::CS_PlayerBasicData);
    return v ? v->value("IsResetUSD", -1) : -1;
  }
  double StoredPiggySaving() {
    auto v = Stored(CloudDataConstants::CS_PiggyBankData);
    return v ? v->value("TotalSaving", -1.0) : -1;
  }
  double LedgerDollars() {
    auto r = Call("test_ledger", {{"balance", CloudDataConstants::CS_PlayerUSDData}});
    return r.Reply.value("sum", -1.0);
  }

  int Notices = 0;
  int _variants = 0;
  int _devices = 0;
};

TEST_F(USDResetRuleTest, TheRuleRunsOnceByTheResetTimeAgainstTheAccountsCreation) {
  // The fixture's clock starts at 2027-02-10 12:00 UTC, when the account is made.
  struct Case {
    const char* Name;
    std::string ResetTime;
    double Balance;  // before the load that runs the rule
    bool Notice;
    double After;
    int Marker;
  };
  const Case cases[] = {
      {"reset after the account was made, a balance of 2", "2027-02-10 13:00:00", 2, true, 0, 1},
      {"reset over a day after, a balance under 1", "2027-02-12 00:00:00", 0.5, true, 0.5, 2},
      {"reset before the account was made", "2020-01-01 00:00:00", 2, false, 2, 3},
      {"a reset time not of the exact form", "2027-02-13", 2, false, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new player on a device of its own.
    engine::Application::SetDataPath(_root / ("client-" + std::to_string(++_devices)));
    UseResetTime("");
    RestartApp();
    Load();
    if (c.Balance > 0) Credit(c.Balance);
    // The service holds the piggy bank (nothing in play fills it): its saving is written there.
    ASSERT_TRUE(DrainSaves());
    engine::Json bank = Stored(CloudDataConstants::CS_PiggyBankData).value_or(engine::Json::object());
    bank["TotalSaving"] = 3;
    bank["BankSize"] = 3;
    WriteRaw(CloudDataConstants::CS_PiggyBankData, bank.dump());
    EXPECT_EQ(Marker(), 0) << "no reset time: the rule waits";

    UseResetTime(c.ResetTime);
    RestartApp();
    Load();
    EXPECT_EQ(Notices, c.Notice ? 1 : 0);
    EXPECT_NEAR(StoredDollars(), c.After, 1e-9);
    EXPECT_NEAR(Hub().USDDataController->USDData.Data, c.After, 1e-6);
    EXPECT_EQ(Marker(), c.Marker);
    EXPECT_EQ(StoredMarker(), c.Marker);
    EXPECT_NEAR(LedgerDollars(), StoredDollars(), 1e-9) << "the reset is ledgered";
    // The piggy bank loads after the dollars: its reset goes through the service all the same.
    const double piggy = c.Marker == 0 ? 3 : 0;
    EXPECT_NEAR(StoredPiggySaving(), piggy, 1e-6);
    EXPECT_NEAR(Hub().PiggyBankController->PiggyBankData.Data.TotalSaving, piggy, 1e-6);

    // Once: the next load changes nothing, even with dollars earned since.
    Credit(1.5);
    RestartApp();
    Load();
    EXPECT_EQ(Notices, 0);
    EXPECT_NEAR(StoredDollars(), c.After + 1.5, 1e-9);
  }
}

TEST_F(USDResetRuleTest, TheMarkerWaitsForAReadThatShowsTheReset) {
  UseResetTime("");
  BuildServices();
  Load();
  Credit(2);
  ASSERT_TRUE(DrainSaves());
  engine::Json bank = Stored(CloudDataConstants::CS_PiggyBankData).value_or(engine::Json::object());
  bank["TotalSaving"] = 3;
  bank["BankSize"] = 3;
  WriteRaw(CloudDataConstants::CS_PiggyBankData, bank.dump());

  // The connection drops as the rule starts its reset: neither the save of 0 nor the re-read
  // gets through.
  UseResetTime("2027-02-10 13:00:00");
  RestartApp();
  auto drop = USDCloudSaveController::OnUSDResetNoticeRequested.Subscribe([&] { Service().Faults().SetOffline(true); });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  PumpUntil([] { return false; }, 3);
  EXPECT_EQ(Marker(), 0) << "nothing showed the reset";
  EXPECT_NEAR(Hub().PiggyBankController->PiggyBankData.Data.TotalSaving, 3, 1e-6) << "the piggy bank waits too";

  // Back online: the kept save of 0 goes, the re-read shows it, then the piggy bank and the marker.
  Service().Faults().SetOffline(false);
  ASSERT_TRUE(PumpUntil([&] { return Marker() != 0; }, 60));
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(Marker(), 1);
  EXPECT_EQ(StoredMarker(), 1);
  EXPECT_NEAR(StoredDollars(), 0, 1e-9);
  EXPECT_NEAR(StoredPiggySaving(), 0, 1e-6);
}

TEST_F(USDResetRuleTest, TheServerLowersABalanceOnlyWhenItsOwnRuleCallsForIt) {
  UseResetTime("");
  BuildServices();
  Load();
  Credit(3);
  auto saveZero = [&] {
    auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerUSDData}));
    return Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerUSDData},
                                   {"SaveDataValue", 0},
                                   {"SaveDataVersion", read.Versions[CloudDataConstants::CS_PlayerUSDData]}});
  };
  // No reset time on the server: a save of 0 keeps the balance.
  EXPECT_TRUE(saveZero().IsSuccess());
  EXPECT_NEAR(StoredDollars(), 3, 1e-9);
  // A reset time before the account was made: still kept.
  UseResetTime("2020-01-01 00:00:00");
  EXPECT_TRUE(saveZero().IsSuccess());
  EXPECT_NEAR(StoredDollars(), 3, 1e-9);
  // A reset time after: lowered to 0, once.
  UseResetTime("2030-01-01 00:00:00");
  EXPECT_TRUE(saveZero().IsSuccess());
  EXPECT_NEAR(StoredDollars(), 0, 1e-9);
  Credit(2);
  EXPECT_TRUE(saveZero().IsSuccess());
  EXPECT_NEAR(StoredDollars(), 2, 1e-9) << "once per player";
  EXPECT_NEAR(LedgerDollars(), 2, 1e-9);
}

}  // namespace
