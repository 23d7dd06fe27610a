#include <gtest/gtest.h>

#include <string>

#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Text.h"
#include "progression/GameEnergyController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/TextLocalizationManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

class GameEnergyTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    _objects->AddComponent<TextLocalizationManager>();
    ASSERT_TRUE(StartUpToRecordsLoaded());
  }
  int& Energy() { return Hub().BankDataController->BankData.Data.TokenBoost; }
  // The counter on both sides: the server's record and the local copy.
  void SetEnergy(int n) {
    const int stored = Stored("Player_Bank_Data").value()["TokenBoost"].get<int>();
    cloud::FunctionResult r =
        Call("updateBankData", {{"field", 6}, {"amount", n - stored}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(r.IsSuccess()) << r.Error;
    Energy() = n;
  }
  void RefilledSecondsAgo(double seconds) {
    PlayerPrefsManager::SetLastEnergyRecoveryTime(engine::DateTime::UtcNow().AddSeconds(-seconds).ToGeneralString());
  }
  std::string StoredTime() { return PlayerPrefsManager::LastEnergyRecoveryTime(); }
  GameEnergyController* Create() {
    GameEnergyController* c = GameEnergyController::CreateDefault();
    engine::Engine::Step();  // Start: the records are loaded, so it checks at once
    return c;
  }
};

struct CheckCase {
  std::string Name;
  int Energy;
  double SecondsAgo;
  int After;
  bool Countdown;
  bool StoresNow;
};

class EnergyCheckTest : public GameEnergyTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EnergyCheckTest, ACheckRefillsWholeHoursUpToTheMaximum) {
  const CheckCase& c = GetParam();
  SetEnergy(c.Energy);
  RefilledSecondsAgo(c.SecondsAgo);
  const std::string before = StoredTime();
  GameEnergyController* energy = Create();
  EXPECT_EQ(Energy(), c.After);
  EXPECT_EQ(energy->IsCountdownShown(), c.Countdown);
  EXPECT_EQ(energy->IsCountdownRunning(), c.Countdown);
  if (c.StoresNow)
    EXPECT_EQ(StoredTime(), engine::DateTime::UtcNow().ToGeneralString());
  else
    EXPECT_EQ(StoredTime(), before);
  EXPECT_EQ(energy->CurrentEnergyText()->GetText(),
            "<color=#62FF70>" + std::to_string(c.After) + "<color=#FFFFFF80>/200");
}

INSTANTIATE_TEST_SUITE_P(Table, EnergyCheckTest,
                         ::testing::Values(CheckCase{"TwoAndAHalfHours", 120, 9000, 180, false, false},
                                           CheckCase{"TenMinutes", 100, 600, 100, true, false},
                                           CheckCase{"AboveTheMaximum", 250, 600, 200, false, true},
                                           CheckCase{"AtTheMaximum", 200, 99999, 200, false, true},
                                           CheckCase{"CappedByTheMaximum", 190, 36000, 200, false, false},
                                           CheckCase{"ExactlyOneSeventy", 170, 60, 170, false, false},
                                           CheckCase{"JustBelowOneSeventy", 169, 60, 169, true, false}),
                         testsupport::RowName());

// Energy 100, refilled ten minutes ago: fifty minutes to go, then 130 and a new countdown.
TEST_F(GameEnergyTest, TheCountdownRefillsAtTheEndOfTheHourAndStartsAgain) {
  SetEnergy(100);
  RefilledSecondsAgo(600);
  GameEnergyController* energy = Create();
  engine::Engine::Step();
  EXPECT_NE(energy->RemainingTimeText()->GetText().find("50:0"), std::string::npos)
      << energy->RemainingTimeText()->GetText();
  EXPECT_EQ(energy->GetRemainingTimeForNextEnergy(), 3000);
  engine::Engine::Step(2990);
  EXPECT_EQ(Energy(), 100);
  for (int i = 0; i < 15 && Energy() == 100; ++i) engine::Engine::Step(1);
  EXPECT_EQ(Energy(), 130);
  EXPECT_EQ(StoredTime(), engine::DateTime::UtcNow().ToGeneralString());
  EXPECT_TRUE(energy->IsCountdownRunning());
  EXPECT_TRUE(energy->IsCountdownShown());
  EXPECT_EQ(energy->CurrentEnergyText()->GetText(), "<color=#62FF70>130<color=#FFFFFF80>/200");
  // The refill is a single bank change sent to the server.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return (*Stored("Player_Bank_Data"))["TokenBoost"] == 130; }));
}

// A countdown's refill that reaches 170 counts the next hour; above it the countdown stops.
TEST_F(GameEnergyTest, ARefillToOneSeventyCountsOnAndAboveItStops) {
  SetEnergy(140);
  RefilledSecondsAgo(3590);
  GameEnergyController* energy = Create();
  for (int i = 0; i < 30 && Energy() == 140; ++i) engine::Engine::Step(1);
  EXPECT_EQ(Energy(), 170);
  EXPECT_TRUE(energy->IsCountdownRunning());
  engine::Engine::Step(3590);
  for (int i = 0; i < 30 && Energy() == 170; ++i) engine::Engine::Step(1);
  EXPECT_EQ(Energy(), 200);
  EXPECT_FALSE(energy->IsCountdownRunning());
  EXPECT_FALSE(energy->IsCountdownShown());
}

TEST_F(GameEnergyTest, ARefillTimeInTheFutureOrUnreadableCountsFromNow) {
  for (const std::string& stored :
       {engine::DateTime::UtcNow().AddSeconds(7200).ToGeneralString(), std::string("soon")}) {
    SCOPED_TRACE(stored);
    SetEnergy(50);
    PlayerPrefsManager::SetLastEnergyRecoveryTime(stored);
    GameEnergyController* energy = Create();
    EXPECT_EQ(Energy(), 50);
    EXPECT_EQ(StoredTime(), engine::DateTime::UtcNow().ToGeneralString());
    EXPECT_EQ(energy->GetRemainingTimeForNextEnergy(), 3600);
    engine::Destroy(&energy->GetGameObject());
    engine::Engine::Step();
  }
}

}  // namespace
