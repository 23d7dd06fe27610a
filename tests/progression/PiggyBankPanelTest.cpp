// The piggy-bank panel and its wheel in the booted game, the service holding the bank: the break
// keeps the saving and the Hammer when the payout fails and warns, the warnings of an empty bank
// and of no Hammer, and the piggy wheel's one spin per opening with its result at the claim.
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Guid.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "server/WheelFunctions.h"
#include "services/CloudServicesManager.h"

namespace matchtest {
namespace {

class PiggyBankPanelTest : public MatchFixture {
 protected:
  void SetUp() override {
    // The testing environment of a service that seeds banks for tests.
    CloudServicesManager::EnvironmentNameSource = [] { return std::string("testing"); };
    WheelFunctions::AllowTestingSeed(true);
    MatchFixture::SetUp();
    // The main menu's own bank, as a player reaches it; a panel of its own without a menu.
    _panel = PiggyBankManager::Instance() ? PiggyBankManager::Instance() : PiggyBankManager::Create(nullptr);
  }
  void TearDown() override {
    WheelFunctions::AllowTestingSeed(false);
    MatchFixture::TearDown();
    CloudServicesManager::EnvironmentNameSource = nullptr;
  }
  // Seeds the service's bank and reads it back, as a load would.
  void Seed(engine::Json what) {
    what["requestId"] = engine::NewGuid();
    auto seeded = cloud::CloudFunctions::Call("seedTestingDollars", what);
    ASSERT_TRUE(Pump([&] { return seeded.IsDone(); }));
    ASSERT_TRUE(seeded.Result().IsSuccess()) << seeded.Result().Status << " " << seeded.Result().Reply.dump();
    CloudSaveController* hub = CloudSaveController::Instance();
    auto piggy = hub->PiggyBankController->UpdateData();
    auto bank = hub->BankDataController->UpdateData();
    auto usd = hub->USDDataController->UpdateData();
    ASSERT_TRUE(Pump([&] { return piggy.IsDone() && bank.IsDone() && usd.IsDone(); }));
  }
  float Wallet() const { return CloudSaveController::Instance()->USDDataController->USDData.Data; }
  bool BreakOver() {
    return Pump([this] { return !_panel->State().Breaking; }, 10);
  }

  PiggyBankManager* _panel = nullptr;
};

TEST_F(PiggyBankPanelTest, AFailedBreakKeepsTheSavingAndTheHammerAndWarns) {
  Seed({{"piggySaving", 12.5}, {"piggyMultiplier", 1.5}, {"hammers", 1}});
  _panel->DisplayPanel();
  ASSERT_EQ(_panel->State().Payout, "18.7500");
  ASSERT_EQ(_panel->State().HammerCount, "1");
  const float before = Wallet();
  cloud::CloudServices::LocalService()->Faults().SetStatus("increaseUSDBalance", 503);
  _panel->ConvertButtonPressed();
  EXPECT_FALSE(_panel->State().BreakEnabled) << "one break at a time";
  ASSERT_TRUE(BreakOver());
  cloud::CloudServices::LocalService()->Faults().Clear();
  EXPECT_FALSE(_panel->State().Warning.empty());
  EXPECT_EQ(_panel->State().Saving, "12.5");
  EXPECT_EQ(_panel->State().HammerCount, "1");
  EXPECT_TRUE(_panel->State().BreakEnabled);
  EXPECT_FLOAT_EQ(Wallet(), before);
  // The same break again, with the payout reaching the service: paid once, the bank reset.
  _panel->ConvertButtonPressed();
  ASSERT_TRUE(BreakOver());
  ASSERT_TRUE(Pump([this] { return _panel->State().Saving == "0"; }, 5));
  EXPECT_EQ(_panel->State().HammerCount, "0");
  EXPECT_EQ(_panel->State().Multiplier, "X 1");
  EXPECT_NEAR(Wallet(), before + 18.75f, 1e-4f);
}

TEST_F(PiggyBankPanelTest, AnEmptyBankOrNoHammerOnlyWarns) {
  struct Case {
    const char* Name;
    double Saving;
    int Hammers;
    const char* Warning;
  };
  const Case cases[] = {{"no Hammer", 2.0, 0, PiggyBankManager::NotEnoughHammer},
                        {"a saving within 0.0001 of 0", 0.00005, 1, PiggyBankManager::NotEnoughSaving}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Seed({{"piggySaving", c.Saving}, {"hammers", c.Hammers}});
    _panel->DisplayPanel();
    const float before = Wallet();
    _panel->ConvertButtonPressed();
    EXPECT_EQ(_panel->State().Warning, c.Warning);
    EXPECT_FALSE(_panel->State().Breaking);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Wallet(), before);
    _panel->CloseStore();
  }
}

TEST_F(PiggyBankPanelTest, ThePiggyWheelSpinsOncePerOpeningAndItsResultComesAtTheClaim) {
  Seed({{"piggyWheels", 1}});
  std::vector<PiggyBankInventoryType> results;
  auto sub = PiggyWheel::OnSpinResulted.Subscribe([&](PiggyBankInventoryType kind) { results.push_back(kind); });
  _panel->DisplayPanel();
  _panel->PiggyWheelButtonPressed();
  PiggyWheel* wheel = _panel->Wheel();
  RunFor(0.5);
  ASSERT_EQ(wheel->State().SpinCount, "1");
  ASSERT_TRUE(wheel->State().SpinEnabled);
  wheel->SpinButtonPressed();
  wheel->SpinButtonPressed();
  ASSERT_TRUE(Pump([wheel] { return wheel->State().ClaimShown; }, 20));
  EXPECT_TRUE(results.empty()) << "the result reaches the bank at the claim only";
  EXPECT_EQ(wheel->Reward(), PiggyBankInventoryType::Nerdy) << "the testing wheel's scripted first slice";
  wheel->ClaimButtonPressed();
  EXPECT_EQ(results, std::vector<PiggyBankInventoryType>{PiggyBankInventoryType::Nerdy});
  EXPECT_EQ(_panel->State().Multiplier, "X 1.25") << "the service applied the item with the spin";
  RunFor(0.5);
  _panel->PiggyWheelButtonPressed();
  RunFor(0.5);
  EXPECT_EQ(wheel->State().SpinCount, "0");
  EXPECT_FALSE(wheel->State().SpinEnabled);
}

}  // namespace
}  // namespace matchtest
