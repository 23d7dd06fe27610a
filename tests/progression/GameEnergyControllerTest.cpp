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
  // The counter on both sides: the service's record (its refill mark set now) and the local copy.
  // The service never credits energy on a client's word, so a count above its own stays local.
  void SetEnergy(int n) {
    ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
    const int stored = Stored("Player_Bank_Data").value()["TokenBoost"].get<int>();
    if (n < stored) {
      cloud::FunctionResult r =
          Call("updateBankData", {{"field", 6}, {"amount", n - stored}, {"requestId", engine::NewGuid()}});
      ASSERT_TRUE(r.IsSuccess() && r.Reply == true) << r.Error;
    }
    Energy() = n;
  }
  // The last refill `seconds` ago on both clocks: the stored time is now, then time moves on.
  void RefilledSecondsAgo(double seconds) {
    PlayerPrefsManager::SetLastEnergyRecoveryTime(engine::DateTime::UtcNow().ToGeneralString());
    AdvanceServiceClock(seconds);
  }
  int ServiceEnergy() { return Stored("Player_Bank_Data").value()["TokenBoost"].get<int>(); }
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
  double StoredAgo;  // how long ago the stored refill time lies after the check
};

class EnergyCheckTest : public GameEnergyTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EnergyCheckTest, ACheckRefillsWholeHoursUpToTheMaximum) {
  const CheckCase& c = GetParam();
  SetEnergy(c.Energy);
  RefilledSecondsAgo(c.SecondsAgo);
  GameEnergyController* energy = Create();
  EXPECT_EQ(Energy(), c.After);
  EXPECT_EQ(energy->IsCountdownShown(), c.Countdown);
  EXPECT_EQ(energy->IsCountdownRunning(), c.Countdown);
  EXPECT_EQ(StoredTime(), engine::DateTime::UtcNow().AddSeconds(-c.StoredAgo).ToGeneralString());
  EXPECT_EQ(energy->CurrentEnergyText()->GetText(),
            "<color=#62FF70>" + std::to_string(c.After) + "<color=#FFFFFF80>/200");
  // A second check at once counts no hour again, and the service agrees.
  energy->CheckEnergyState();
  EXPECT_EQ(Energy(), c.After);
  ASSERT_TRUE(recordstest::PumpUntil([&] { return ServiceEnergy() == c.After && Energy() == c.After; }))
      << "service " << ServiceEnergy() << ", local " << Energy();
}

INSTANTIATE_TEST_SUITE_P(Table, EnergyCheckTest,
                         ::testing::Values(CheckCase{"TwoAndAHalfHours", 120, 9000, 180, false, 1800},
                                           CheckCase{"TenMinutes", 100, 600, 100, true, 600},
                                           CheckCase{"AboveTheMaximum", 250, 600, 200, false, 0},
                                           CheckCase{"AtTheMaximum", 200, 99999, 200, false, 0},
                                           CheckCase{"CappedByTheMaximum", 190, 36000, 200, false, 0},
                                           CheckCase{"ExactlyOneSeventy", 170, 60, 170, false, 60},
                                           CheckCase{"JustBelowOneSeventy", 169, 60, 169, true, 60}),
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
  // The service refilled by its own clock and rule.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return ServiceEnergy() == 130; }));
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
