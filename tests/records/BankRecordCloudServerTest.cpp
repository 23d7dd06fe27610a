// The bank's counters belong to the server: against the real cloud-server program, a whole-record
// save that forges them leaves the stored counters as the bank functions made them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "RecordsTestFixture.h"
#include "records/PlayerBankCloudSaveController.h"
#include "tests/support/CloudServerProcess.h"

using namespace recordstest;

namespace {

class BankRecordCloudServerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "cloud-server";
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built at " << program;
    _process = std::make_unique<testsupport::CloudServerProcess>(program, _root / "server",
                                                                 engine::Application::ContentPath());
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }

  std::unique_ptr<testsupport::CloudServerProcess> _process;
};

TEST_F(BankRecordCloudServerTest, AForgedWholeSaveKeepsTheStoredCounters) {
  PlayerBankCloudSaveController* bank = Hub().BankDataController;
  bank->AddRewardBankData(Enums::RewardType::Gold, 50, true);
  bank->AddRewardBankData(Enums::RewardType::Diamond, 4, true);
  // Both credits stored before the record is taken: they are two calls, which may answer in either order.
  ASSERT_TRUE(PumpUntil([&] {
    const engine::Json now = *Stored("Player_Bank_Data");
    return now["PlayerDiamond"] == 4 && now["PlayerGold"] == 50;
  }));
  const engine::Json stored = *Stored("Player_Bank_Data");

  // The client's own whole save, with counters it made up.
  bank->BankData.Data.PlayerGold = 999999;
  bank->BankData.Data.PlayerDiamond = 999999;
  bank->BankData.Data.TokenBoost = 5;
  Await(bank->SavePlayerBankData());
  // The same forged record sent straight to the save function.
  engine::Json forged = stored;
  forged["PlayerGold"] = 123456;
  forged["BattleTokens"] = 777;
  Call("SaveObjectData", {{"SaveDataKey", "Player_Bank_Data"}, {"SaveDataValue", forged}});

  EXPECT_EQ(*Stored("Player_Bank_Data"), stored);
  EXPECT_EQ(Await(bank->UpdateData()), RecordReadOutcome::Fresh);
  EXPECT_EQ(bank->BankData.Data.PlayerGold, stored["PlayerGold"].get<int>());
  EXPECT_EQ(bank->BankData.Data.TokenBoost, stored["TokenBoost"].get<int>());
}

}  // namespace
