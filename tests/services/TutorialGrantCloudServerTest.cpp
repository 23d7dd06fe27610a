// The piggy-bank tutorial's spin against the real cloud-server program: the service gives one spin
// to a bank without one, once per player ever; a bank with spins keeps them; a replayed key or a
// second run of the tutorial pays nothing; the wheel's keyed spend takes it; a forged whole-record
// save changes no counter. Every change has its ledger row. A missing program fails these tests.
#include <gtest/gtest.h>

#include <string>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "server/TutorialFunctions.h"
#include "tests/support/CloudServerProcess.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

constexpr int PiggyWheelField = 12;

class TutorialGrantCloudServerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<testsupport::CloudServerProcess>(program, _root / "server",
                                                                 engine::Application::ContentPath());
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    NewPlayer();
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  void NewPlayer() {
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  cloud::FunctionResult Grant() {
    return Call(TutorialFunctions::PiggySpinFunction,
                {{TutorialFunctions::TutorialKey, TutorialFunctions::PiggyTutorial}});
  }
  // The wheel's keyed bank change.
  bool Change(int amount) {
    auto r = Call("updateBankData", {{"field", PiggyWheelField}, {"amount", amount}, {"requestId", engine::NewGuid()}});
    return r.IsSuccess() && r.Reply == engine::Json(true);
  }
  int Spins() {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank && bank->contains("PiggyWheel") ? (*bank)["PiggyWheel"].get<int>() : 0;
  }
  // The ledger's piggy-wheel rows of the signed-in player: their count and sum.
  std::pair<int, int> Ledger() {
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st =
        db.Prepare("SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, _player).Bind(2, std::string(CloudDataConstants::CS_PlayerBankData) + ".PiggyWheel");
    if (!st.Step()) return {0, 0};
    return {static_cast<int>(st.Int(0)), static_cast<int>(st.Int(1) / 1000000)};
  }
  static int Granted(const cloud::FunctionResult& r) {
    return r.Reply.is_object() && r.Reply.contains("granted") ? r.Reply["granted"].get<int>() : -1;
  }

  std::unique_ptr<testsupport::CloudServerProcess> _process;
  std::string _player;
};

TEST_F(TutorialGrantCloudServerTest, AnEmptyBankGetsOneSpinWhichTheWheelsSpendTakes) {
  ASSERT_EQ(Spins(), 0);
  auto first = Grant();
  ASSERT_TRUE(first.IsSuccess()) << first.Status << " " << first.Reply.dump();
  EXPECT_EQ(Granted(first), 1);
  EXPECT_EQ(Spins(), 1);
  EXPECT_EQ(Ledger(), std::make_pair(1, 1));
  ASSERT_TRUE(Change(-1));
  EXPECT_EQ(Spins(), 0);
  EXPECT_EQ(Ledger(), std::make_pair(2, 0));
}

TEST_F(TutorialGrantCloudServerTest, ABankWithSpinsKeepsThemAndTheGrantIsUsedUp) {
  ASSERT_TRUE(Change(3));
  auto r = Grant();
  ASSERT_TRUE(r.IsSuccess());
  EXPECT_EQ(Granted(r), 0);
  EXPECT_EQ(Spins(), 3);
  ASSERT_TRUE(Change(-1));
  EXPECT_EQ(Spins(), 2);
  // Spent down to none, the tutorial's spin does not come back.
  ASSERT_TRUE(Change(-2));
  EXPECT_EQ(Granted(Grant()), 0);
  EXPECT_EQ(Spins(), 0);
}

TEST_F(TutorialGrantCloudServerTest, AReplayOrASecondTutorialPaysNothingAndAForgedSaveChangesNoCounter) {
  auto first = Grant();
  ASSERT_EQ(Granted(first), 1);
  EXPECT_EQ(Grant().Reply, first.Reply);
  EXPECT_EQ(Spins(), 1);
  ASSERT_TRUE(Change(-1));
  // The tutorial again (its flag reset on the device): nothing.
  auto again = Grant();
  EXPECT_TRUE(again.IsSuccess());
  EXPECT_EQ(Spins(), 0);
  // A whole-record save naming a spin count changes no counter.
  auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerBankData}));
  engine::Json bank =
      engine::json::Parse(read.Data[CloudDataConstants::CS_PlayerBankData]).value_or(engine::Json::object());
  bank["PiggyWheel"] = 5;
  Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerBankData},
                          {"SaveDataValue", bank},
                          {"SaveDataVersion", read.Versions[CloudDataConstants::CS_PlayerBankData]}});
  EXPECT_EQ(Spins(), 0);
  EXPECT_EQ(Ledger(), std::make_pair(2, 0));
  // Another argument, or none, is refused.
  EXPECT_EQ(Call(TutorialFunctions::PiggySpinFunction, {{TutorialFunctions::TutorialKey, "wallet"}}).Status, 400);
  EXPECT_EQ(Call(TutorialFunctions::PiggySpinFunction, engine::Json::object()).Status, 400);
  // A bare dollar credit with a fresh key and no fact behind it pays nothing.
  auto usd = Call("increaseUSDBalance", {{"amount", 5}, {"requestId", engine::NewGuid()}});
  EXPECT_FALSE(usd.IsSuccess());
  auto dollars = Stored(CloudDataConstants::CS_PlayerUSDData);
  EXPECT_TRUE(!dollars || dollars->get<double>() == 0);
}

TEST_F(TutorialGrantCloudServerTest, EachPlayerHasTheirOwnOneSpin) {
  ASSERT_EQ(Granted(Grant()), 1);
  NewPlayer();
  EXPECT_EQ(Granted(Grant()), 1);
  EXPECT_EQ(Spins(), 1);
}

}  // namespace
