// The wallet records' own operations on the embedded service (task flags, the welcome-offer period,
// the impact milestones and their quiet save), the transfer error pop-up's texts and countdown, and
// the wallet's number texts.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "common/GameContext.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/support/PanelFixture.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletStartup.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// Works on the record controllers directly, with no page, so that what a controller does by itself
// can be told from what its callers add.
class WalletRecordsTest : public RecordsFixture {
 protected:
  void Boot() {
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    // Leaves no start-up save waiting. A later pending count of 0 then says something about the
    // calls under test.
    ASSERT_TRUE(DrainSaves());
  }
  WelcomeOfferCloudSaveDataController& Offer() { return *Hub().WelcomeOfferDataController; }
};

// The done and claimed flags as a text of nine 0/1 digits after EndTime, in record order.
std::string Flags(const WelcomeOfferData& d) {
  std::string s;
  // The three done flags come first and the five claimed ones follow, so "00010000" means that
  // only IsFirstGameClaimed is set.
  for (bool b : {d.IsFirstGamePlayed, d.IsGoogleSignedIn, d.IsAccountVerified, d.IsFirstGameClaimed,
                 d.IsGoogleSignClaimed, d.IsCorvaniSignupClaimed, d.IsAccountVerifyClaimed, d.IsFirstTransferClaimed})
    s += b ? '1' : '0';
  return s;
}

TEST_F(WalletRecordsTest, TaskFlagsAreSetOnlyForTheirTasksAndNotSaved) {
  Boot();
  struct Case {
    int Task;
    std::string Done;     // flags after SetQuestCompleteData on a fresh record
    std::string Claimed;  // flags after SetQuestClaimData on a fresh record
  };
  // Tasks 2 and 4 have a claimed flag but no done flag, so completing them leaves the record as it
  // was. 5 and -1 lie outside the tasks and change nothing in either call.
  const Case cases[] = {
      {0, "10000000", "00010000"},  {1, "01000000", "00001000"}, {2, "00000000", "00000100"},
      {3, "00100000", "00000010"},  {4, "00000000", "00000001"}, {5, "00000000", "00000000"},
      {-1, "00000000", "00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Task);
    // A fresh record before each of the two calls; otherwise the flags of earlier tasks would pile
    // up and hide a wrong one.
    Offer().SetCloudData(WelcomeOfferData{});
    Offer().SetQuestCompleteData(c.Task);
    EXPECT_EQ(Flags(Offer().WelcomeOfferData.Data), c.Done);
    Offer().SetCloudData(WelcomeOfferData{});
    Offer().SetQuestClaimData(c.Task);
    EXPECT_EQ(Flags(Offer().WelcomeOfferData.Data), c.Claimed);
  }
  EXPECT_EQ(Hub().PendingSaveCount(), 0) << "callers save";
}

// The end of the period is written by the service and read back by the client. Asking a second
// time must leave it alone, or a player could extend the offer by asking again.
TEST_F(WalletRecordsTest, TheServerStartsTheWelcomeOfferPeriodOnce) {
  Boot();
  EXPECT_EQ(Offer().GetStartTime(), "");
  int updates = 0;
  auto sub = CloudSaveController::OnWelcomeOfferDataUpdated.Subscribe([&] { ++updates; });
  Await(Offer().SetStartTime());
  // What this getter returns is the record's EndTime, as the comparison with the stored record
  // shows.
  std::string end = Offer().GetStartTime();
  EXPECT_FALSE(end.empty());
  EXPECT_EQ(updates, 1) << "the re-read";
  auto stored = Stored(CloudDataConstants::CS_PlayerWelcomeOfferData);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->value("EndTime", std::string()), end);
  // Time has to pass before the second call, so that a period started anew would get a different
  // end and be noticed.
  engine::Engine::StepSeconds(5);
  Await(Offer().SetStartTime());
  EXPECT_EQ(Offer().GetStartTime(), end) << "a started period is not moved";
}

TEST_F(WalletRecordsTest, ImpactMilestonesAndTheQuietSave) {
  Boot();
  ImpactCloudSaveDataController& impact = *Hub().ImpactDataController;
  // Sets the client's copy only. The first flag is true here and false on the service, a
  // difference the save further down relies on.
  impact.SetCloudData(ImpactData{true, false, true});
  EXPECT_TRUE(impact.IsTaskCompleted(ImpactDataType::IsCorvaniSignup));
  EXPECT_TRUE(impact.IsTaskCompleted(ImpactDataType::NewUser));
  EXPECT_FALSE(impact.IsTaskCompleted(ImpactDataType::FirstTradeComplete));
  // Values outside the enum, on both sides of it, count as not completed.
  EXPECT_FALSE(impact.IsTaskCompleted(static_cast<ImpactDataType>(3)));
  EXPECT_FALSE(impact.IsTaskCompleted(static_cast<ImpactDataType>(-1)));

  int updates = 0;
  auto sub = CloudSaveController::OnImpactDataUpdated.Subscribe([&] { ++updates; });
  // The save succeeds without the update event, so listeners are not told to refresh.
  EXPECT_TRUE(Await(impact.FixCloudData()));
  EXPECT_EQ(updates, 0);
  // The flags are the server's: the save keeps what the server holds.
  auto stored = Stored(CloudDataConstants::CS_PlayerImpactData);
  ASSERT_TRUE(stored);
  // The default is true, so a missing key fails this check just as an overwritten flag would.
  EXPECT_FALSE(stored->value("IsCorvaniSignup", true));
}

// The pop-up takes the block duration and the minimum from the remote config and the account's age
// from GameContext, so a test needs no service to set them.
class TransferErrorPanelTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::GameObject* o = engine::GameObject::Create("Remote");
    Remote = o->AddComponent<RemoteConfigDataManager>();
    Panel = TransferErrorPanel::Create(WalletStartup::PopupRoot());
  }
  void TearDown() override {
    // The reader is static and would outlive the test, handing its account to the next one.
    GameContext::AccountReader = nullptr;
    PanelTest::TearDown();
  }
  // An account made `age` seconds ago.
  static void AccountAged(double age) {
    // The moment is fixed once and copied into the reader, so the account grows older as time
    // passes and the countdown moves.
    auto created = engine::DateTime::UtcNow().AddSeconds(-age);
    GameContext::AccountReader = [created] { return AccountInfo{true, created}; };
  }
  RemoteConfigDataManager* Remote = nullptr;
  TransferErrorPanel* Panel = nullptr;
};

using ErrorView = TransferErrorPanel::View;
using Type = TransferErrorPanel::TransferErrorType;

// 7400 - 77.5 leaves 7322.5 seconds, and 7322 seconds are 2 hours, 2 minutes and 2 seconds. The
// half second keeps the first frames away from a change of digit. One second later 7321.5 are
// left, which reads 02:02:01.
TEST_F(TransferErrorPanelTest, TheTimeErrorCountsDownWithHoursFromTheNextFrame) {
  Remote->GameConfigData.TransferBlockDuration = 7400;
  AccountAged(77.5);  // 7322.5 s missing, within one second for the first frames
  // Builds the expected view of the time error, in which only the countdown text varies.
  auto time = [](const char* text) { return ErrorView{true, Type::TimeNotPassed, true, false, text, ""}; };
  Panel->ActivatePanel(Type::TimeNotPassed);
  EXPECT_EQ(Panel->State(), time("02:02"));
  engine::Engine::StepFrames(1);
  EXPECT_EQ(Panel->State(), time("02:02:02"));
  engine::Engine::StepSeconds(1.0);
  EXPECT_EQ(Panel->State(), time("02:02:01"));

  // No creation time: nothing missing.
  GameContext::AccountReader = nullptr;
  Panel->ActivatePanel(Type::TimeNotPassed);
  EXPECT_EQ(Panel->State().RemainingTime, "00:00");
  engine::Engine::StepFrames(1);
  EXPECT_EQ(Panel->State().RemainingTime, "00:00:00");

  Panel->DeactivatePanel();
  EXPECT_FALSE(Panel->State().Shown);
  EXPECT_EQ(Panel->State().Error, Type::TimeNotPassed) << "the countdown keeps its type";
}

// No frame is run between the openings, so the countdown keeps the two-part "00:00" it got when it
// was opened. The balance error shows its own text beside it.
TEST_F(TransferErrorPanelTest, TheBalanceErrorShowsTheMinimumAndKeepsTheCountdownsText) {
  Remote->GameConfigData.TransferBlockDuration = 0;
  Panel->ActivatePanel(Type::TimeNotPassed);
  for (auto [minimum, text] : {std::pair{10.0f, "10 USDT"}, std::pair{0.5f, "0.5 USDT"}}) {
    Remote->GameConfigData.MinTransfer = minimum;
    Panel->ActivatePanel(Type::InsufficientBalance);
    EXPECT_EQ(Panel->State(), (ErrorView{true, Type::InsufficientBalance, false, true, "00:00", text}));
  }
}

TEST(WalletNumberTextTest, TheWalletsNumberForms) {
  struct Case {
    float Value;
    std::string N8, F5, F4, General;
  };
  // 12345.6789f is held as about 12345.67871. N8 and General round to seven significant digits,
  // giving 12345.68, and N8 then fills up with zeros. Fixed writes out the held value, so it shows
  // 12345.67871. 1234567 has just seven digits and passes through all forms unchanged.
  const Case cases[] = {
      {1234.5f, "1,234.50000000", "1234.50000", "1234.5000", "1234.5"},
      {2.469f, "2.46900000", "2.46900", "2.4690", "2.469"},
      {12345.6789f, "12,345.68000000", "12345.67871", "12345.6787", "12345.68"},
      {1234567.0f, "1,234,567.00000000", "1234567.00000", "1234567.0000", "1234567"},
      {0.0f, "0.00000000", "0.00000", "0.0000", "0"},
      {10.0f, "10.00000000", "10.00000", "10.0000", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(WalletNumberText::N8(c.Value), c.N8);
    EXPECT_EQ(WalletNumberText::Fixed(c.Value, 5), c.F5);
    EXPECT_EQ(WalletNumberText::Fixed(c.Value, 4), c.F4);
    EXPECT_EQ(WalletNumberText::General(c.Value), c.General);
  }
}

}  // namespace
