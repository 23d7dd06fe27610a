// The piggy-bank panel and its wheel in the booted game, the service holding the bank: the break
// keeps the saving and the Hammer when the payout fails and warns, the warnings of an empty bank
// and of no Hammer, and the piggy wheel's one spin per opening with its result at the claim.
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/World.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "progression/UIPiggyBankAmount.h"
#include "progression/UIPiggyInvInfo.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "server/WheelFunctions.h"
#include "services/CloudServicesManager.h"
#include "tests/support/TestNames.h"

namespace matchtest {
namespace {

// Tests read the panel through State(), and change the bank either through the service with Seed
// or by writing the loaded record directly.
class PiggyBankPanelTest : public MatchFixture {
 protected:
  void SetUp() override {
    // The testing environment of a service that seeds banks for tests.
    CloudServicesManager::EnvironmentNameSource = [] { return std::string("testing"); };
    // Both switches are set before the base SetUp boots the game, so the start already runs in the
    // testing environment.
    WheelFunctions::AllowTestingSeed(true);
    MatchFixture::SetUp();
    // The main menu's own bank, as a player reaches it; a panel of its own without a menu.
    _panel = PiggyBankManager::Instance() ? PiggyBankManager::Instance() : PiggyBankManager::Create(nullptr);
  }
  // The reverse of SetUp: the environment name stays in place until the game is down, and is then
  // reset so that later tests do not inherit it.
  void TearDown() override {
    WheelFunctions::AllowTestingSeed(false);
    MatchFixture::TearDown();
    CloudServicesManager::EnvironmentNameSource = nullptr;
  }
  // Seeds the service's bank and reads it back, as a load would.
  void Seed(engine::Json what) {
    // A fresh id for each call keeps two seeds within one test distinct requests.
    what["requestId"] = engine::NewGuid();
    auto seeded = cloud::CloudFunctions::Call("seedTestingDollars", what);
    ASSERT_TRUE(Pump([&] { return seeded.IsDone(); }));
    ASSERT_TRUE(seeded.Result().IsSuccess()) << seeded.Result().Status << " " << seeded.Result().Reply.dump();
    CloudSaveController* hub = CloudSaveController::Instance();
    // Seeding changes only the service's side, so the three records the tests look at are read
    // again. The reads start together and are awaited together.
    auto piggy = hub->PiggyBankController->UpdateData();
    auto bank = hub->BankDataController->UpdateData();
    auto usd = hub->USDDataController->UpdateData();
    ASSERT_TRUE(Pump([&] { return piggy.IsDone() && bank.IsDone() && usd.IsDone(); }));
  }
  // The balance as the client's record holds it, not a new read from the service.
  float Wallet() const { return CloudSaveController::Instance()->USDDataController->USDData.Data; }
  // False when the break is still running at the end of the limit, so callers assert on it.
  bool BreakOver() {
    return Pump([this] { return !_panel->State().Breaking; }, 10);
  }

  PiggyBankManager* _panel = nullptr;
};

// One break is tried twice: first with the payout call failing, then with it working. The second
// half proves that the failure left the bank in a state that can be broken again.
TEST_F(PiggyBankPanelTest, AFailedBreakKeepsTheSavingAndTheHammerAndWarns) {
  Seed({{"piggySaving", 12.5}, {"piggyMultiplier", 1.5}, {"hammers", 1}});
  _panel->DisplayPanel();
  // 12.5 saved times the multiplier 1.5 is 18.75, drawn with four decimals.
  ASSERT_EQ(_panel->State().Payout, "18.7500");
  ASSERT_EQ(_panel->State().HammerCount, "1");
  const float before = Wallet();
  // Only the payout call is made to fail; other calls still reach the service normally.
  cloud::CloudServices::LocalService()->Faults().SetStatus("increaseUSDBalance", 503);
  _panel->ConvertButtonPressed();
  EXPECT_FALSE(_panel->State().BreakEnabled) << "one break at a time";
  ASSERT_TRUE(BreakOver());
  // Cleared before the retry below, which needs the payout to go through.
  cloud::CloudServices::LocalService()->Faults().Clear();
  EXPECT_FALSE(_panel->State().Warning.empty());
  // Saving, Hammer and wallet are all compared with their values before the break, so a half-done
  // break would show in one of them.
  EXPECT_EQ(_panel->State().Saving, "12.5");
  EXPECT_EQ(_panel->State().HammerCount, "1");
  EXPECT_TRUE(_panel->State().BreakEnabled);
  EXPECT_FLOAT_EQ(Wallet(), before);
  // The same break again, with the payout reaching the service: paid once, the bank reset.
  _panel->ConvertButtonPressed();
  ASSERT_TRUE(BreakOver());
  // The end of the break and the redraw from the reset record are awaited separately, as the
  // second may come later.
  ASSERT_TRUE(Pump([this] { return _panel->State().Saving == "0"; }, 5));
  EXPECT_EQ(_panel->State().HammerCount, "0");
  EXPECT_EQ(_panel->State().Multiplier, "X 1");
  // The wallet grows by the full 18.75 exactly once; the small tolerance covers float rounding.
  EXPECT_NEAR(Wallet(), before + 18.75f, 1e-4f);
}

TEST_F(PiggyBankPanelTest, AnEmptyBankOrNoHammerOnlyWarns) {
  struct Case {
    const char* Name;
    double Saving;
    int Hammers;
    const char* Warning;
  };
  // Each case lacks one thing only: 2.0 saved with 0 Hammers, then 1 Hammer with 0.00005 saved.
  // The latter is not 0 but lies under the 0.0001 threshold, so it counts as empty.
  const Case cases[] = {{"no Hammer", 2.0, 0, PiggyBankManager::NotEnoughHammer},
                        {"a saving within 0.0001 of 0", 0.00005, 1, PiggyBankManager::NotEnoughSaving}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Seed({{"piggySaving", c.Saving}, {"hammers", c.Hammers}});
    _panel->DisplayPanel();
    const float before = Wallet();
    _panel->ConvertButtonPressed();
    EXPECT_EQ(_panel->State().Warning, c.Warning);
    // The refusal comes within the press itself, so no break is ever under way.
    EXPECT_FALSE(_panel->State().Breaking);
    // Time passes before the wallet is compared, so that a payout arriving late would be noticed.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Wallet(), before);
    // Closed so that the next case opens the panel anew on its own seed.
    _panel->CloseStore();
  }
}

TEST_F(PiggyBankPanelTest, ThePiggyWheelSpinsOncePerOpeningAndItsResultComesAtTheClaim) {
  Seed({{"piggyWheels", 1}});
  std::vector<PiggyBankInventoryType> results;
  // Subscribed before the spin, so a result raised too early would be caught by the empty check
  // below.
  auto sub = PiggyWheel::OnSpinResulted.Subscribe([&](PiggyBankInventoryType kind) { results.push_back(kind); });
  _panel->DisplayPanel();
  _panel->PiggyWheelButtonPressed();
  PiggyWheel* wheel = _panel->Wheel();
  RunFor(0.5);
  ASSERT_EQ(wheel->State().SpinCount, "1");
  ASSERT_TRUE(wheel->State().SpinEnabled);
  wheel->SpinButtonPressed();
  // The second press comes while the first spin is under way and must be ignored; a single entry
  // in results confirms it.
  wheel->SpinButtonPressed();
  ASSERT_TRUE(Pump([wheel] { return wheel->State().ClaimShown; }, 20));
  EXPECT_TRUE(results.empty()) << "the result reaches the bank at the claim only";
  EXPECT_EQ(wheel->Reward(), PiggyBankInventoryType::Nerdy) << "the testing wheel's scripted first slice";
  wheel->ClaimButtonPressed();
  EXPECT_EQ(results, std::vector<PiggyBankInventoryType>{PiggyBankInventoryType::Nerdy});
  // The multiplier has changed from the claim alone, with no further read of the record by the
  // test.
  EXPECT_EQ(_panel->State().Multiplier, "X 1.25") << "the service applied the item with the spin";
  RunFor(0.5);
  // Opening the wheel again brings no new spin: the one seeded wheel is used up, so the count is 0
  // and the button is off.
  _panel->PiggyWheelButtonPressed();
  RunFor(0.5);
  EXPECT_EQ(wheel->State().SpinCount, "0");
  EXPECT_FALSE(wheel->State().SpinEnabled);
}

// A wheel result counts its value up from what the panel showed when the wheel opened: 0.5 s, then
// one pulsed step each 0.5 s; the redraw then shows what the record holds. Record updates during the
// count wait for its end.
struct CountCase {
  std::string Name;
  PiggyBankInventoryType Kind;
  float Before;  // the changed value before the result
  // The value written to the record before the result is raised, which the final redraw shows.
  float After;
  // The text expected at each pulse, in order; its length also sets how long the test runs.
  std::vector<std::string> Steps;
  std::string Final;
  PiggyBankManager::Pulse Pulsing;
};

class PiggyCountUp : public PiggyBankPanelTest, public ::testing::WithParamInterface<CountCase> {
 protected:
  // Writes straight into the loaded record, without the service or an update event. For an
  // inventory kind the whole item list is replaced by one entry, with the value cut to an int.
  static void Set(PiggyBankData& bank, PiggyBankInventoryType kind, float value) {
    switch (kind) {
      case PiggyBankInventoryType::Beefy:
        bank.BankSize = value;
        break;
      case PiggyBankInventoryType::Nerdy:
        bank.RewardMultiplier = value;
        break;
      default:
        bank.InventoryItems = std::vector<PiggyBankInventoryItem>{{kind, static_cast<int>(value)}};
    }
  }
  // The counterpart of Set: each kind must read the text drawn from the field that Set writes for
  // it.
  std::string Shown(PiggyBankInventoryType kind) const {
    switch (kind) {
      case PiggyBankInventoryType::Beefy:
        return _panel->State().Limit;
      case PiggyBankInventoryType::Nerdy:
        return _panel->State().Multiplier;
      default:
        return _panel->State().HammerCount;
    }
  }
};

TEST_P(PiggyCountUp, CountsFromTheShownValueThenRedraws) {
  const CountCase& c = GetParam();
  // A reference to the live record, so each Set below is what the panel sees at its next redraw.
  PiggyBankData& bank = CloudSaveController::Instance()->PiggyBankController->PiggyBankData.Data;
  Set(bank, c.Kind, c.Before);
  _panel->DisplayPanel();
  // Raised while the record still holds Before, because the count starts from what is shown at
  // this moment. Setting After first would leave nothing to count.
  PiggyWheel::OnPiggyWheelDisplayed.Raise();
  Set(bank, c.Kind, c.After);
  PiggyWheel::OnSpinResulted.Raise(c.Kind);
  std::vector<std::string> steps;
  // The quarter second puts every check midway between two steps: the steps fall at 0.5 s, 1 s and
  // so on, the checks at 0.75 s, 1.25 s and so on.
  RunFor(0.25);
  EXPECT_TRUE(_panel->IsEffectRunning());
  EXPECT_EQ(_panel->State().Pulsing, PiggyBankManager::Pulse::None) << "the first step waits 0.5 s";
  for (size_t i = 0; i < c.Steps.size(); ++i) {
    RunFor(0.5);
    EXPECT_EQ(_panel->State().Pulsing, c.Pulsing);
    steps.push_back(Shown(c.Kind));
    // A record update in the middle of the count waits for its end.
    PiggyBankCloudDataController::OnPiggyBankDataUpdated.Raise();
    // Without the wait, the update would redraw the record's After value over the current step.
    EXPECT_EQ(Shown(c.Kind), steps.back());
  }
  EXPECT_EQ(steps, c.Steps);
  // One more interval past the last step ends the count. For the six limit steps the last check is
  // at 3.25 s and this one at 3.75 s.
  RunFor(0.5);
  EXPECT_FALSE(_panel->IsEffectRunning());
  EXPECT_EQ(_panel->State().Pulsing, PiggyBankManager::Pulse::None);
  EXPECT_EQ(Shown(c.Kind), c.Final);
}

// The steps are the whole numbers from Before's whole part up to but not including After. 10.5 to
// 15.5 gives 10 through 15, 1 to 3.5 gives 1 through 3, and 2 to 3 gives just 2. The exact value
// appears only in the final redraw, such as "15.5 $".
INSTANTIATE_TEST_SUITE_P(Table, PiggyCountUp,
                         ::testing::Values(CountCase{"BeefyCountsTheLimit",
                                                     PiggyBankInventoryType::Beefy,
                                                     10.5f,
                                                     15.5f,
                                                     {"10$", "11$", "12$", "13$", "14$", "15$"},
                                                     "15.5 $",
                                                     PiggyBankManager::Pulse::Limit},
                                           CountCase{"NerdyCountsTheMultiplier",
                                                     PiggyBankInventoryType::Nerdy,
                                                     1.0f,
                                                     3.5f,
                                                     {"X 1", "X 2", "X 3"},
                                                     "X 3.5",
                                                     PiggyBankManager::Pulse::Multiplier},
                                           CountCase{"HammerCountsTheHammers",
                                                     PiggyBankInventoryType::Hammer,
                                                     2,
                                                     3,
                                                     {"2"},
                                                     "3",
                                                     PiggyBankManager::Pulse::HammerCount}),
                         testsupport::RowName());

TEST_F(PiggyBankPanelTest, AFlashResultPulsesTheRemainingTimeFourTimes) {
  _panel->DisplayPanel();
  PiggyWheel::OnSpinResulted.Raise(PiggyBankInventoryType::Flash);
  // The checks fall at 0.55 s, 1.45 s and 1.6 s after the result, so the pulse must have begun by
  // the first, still run at the second and be over by the third.
  RunFor(0.55);
  EXPECT_EQ(_panel->State().Pulsing, PiggyBankManager::Pulse::RemainingTime);
  RunFor(0.9);
  EXPECT_EQ(_panel->State().Pulsing, PiggyBankManager::Pulse::RemainingTime);
  RunFor(0.15);
  EXPECT_EQ(_panel->State().Pulsing, PiggyBankManager::Pulse::None);
}

// The break animation: the icon gives way to the skeletal animation and comes back after it, the
// dollars fly at 1.5 s; closing the panel stops it all.
TEST_F(PiggyBankPanelTest, TheBreakAnimationRunsOnGameTimeAndTheCloseStopsIt) {
  // Enough saving and Hammers for a break that is left to finish; the bank is seeded again for the
  // one that is cut short.
  Seed({{"piggySaving", 4.0}, {"hammers", 2}});
  _panel->DisplayPanel();
  ASSERT_TRUE(_panel->State().PiggyIconShown);
  _panel->ConvertButtonPressed();
  EXPECT_TRUE(_panel->State().BreakAnimationShown);
  EXPECT_FALSE(_panel->State().PiggyIconShown);
  EXPECT_FALSE(_panel->State().DollarEffect);
  // The checks at 0.95 s and 1.05 s close in on the icon's return at about 1 s.
  RunFor(0.95);
  EXPECT_FALSE(_panel->State().PiggyIconShown);
  RunFor(0.1);
  EXPECT_TRUE(_panel->State().PiggyIconShown) << "back after \"PiggyBankAnimation_01\"";
  EXPECT_FALSE(_panel->State().DollarEffect);
  // Now 1.55 s into the break, just past the moment the dollars start.
  RunFor(0.5);
  EXPECT_TRUE(_panel->State().DollarEffect);
  // The first break has to be over and its reset drawn before the second seed, or its late redraw
  // could mix with the new bank.
  ASSERT_TRUE(BreakOver());
  ASSERT_TRUE(Pump([this] { return _panel->State().Saving == "0"; }, 5));
  Seed({{"piggySaving", 4.0}, {"hammers", 1}});
  _panel->ConvertButtonPressed();
  // 0.2 s is well inside the animation, with the icon still hidden, so its return after the close
  // is the close's own doing.
  RunFor(0.2);
  _panel->CloseStore();
  EXPECT_FALSE(_panel->State().BreakAnimationShown);
  EXPECT_TRUE(_panel->State().PiggyIconShown);
  // Runs past the 1.5 s mark, where the dollars would have flown had the steps gone on.
  RunFor(2);
  EXPECT_FALSE(_panel->State().DollarEffect) << "the stopped animation's steps never run";
}

// The home counter: drawn at its start on loaded records and at every update while enabled, never
// while disabled; the notice only shows.
TEST_F(PiggyBankPanelTest, TheHomeCounterFollowsTheRecordWhileEnabled) {
  PiggyBankData& bank = CloudSaveController::Instance()->PiggyBankController->PiggyBankData.Data;
  bank.TotalSaving = 2.25f;
  // Capturing starts before the counter exists, so the log line of its first drawing is counted.
  engine::LogCapture log;
  UIPiggyBankAmount* counter = UIPiggyBankAmount::Create(nullptr);
  // Creating the counter draws nothing yet; the first text comes with the frames that follow.
  EXPECT_EQ(counter->State().Amount, "");
  RunFor(0.05);
  EXPECT_EQ(counter->State().Amount, "2.2500");
  EXPECT_EQ(log.Count("Piggy Bank Saving text updated"), 1);
  bank.TotalSaving = 7.125f;
  PiggyBankCloudDataController::OnPiggyBankDataUpdated.Raise();
  // No frame is run between the event and the check: the counter redraws within the event itself.
  EXPECT_EQ(counter->State().Amount, "7.1250");
  counter->GetGameObject().SetActive(false);
  // The record moves to 9 while the counter is hidden, so the old text proves that the event was
  // not heard.
  bank.TotalSaving = 9;
  PiggyBankCloudDataController::OnPiggyBankDataUpdated.Raise();
  EXPECT_EQ(counter->State().Amount, "7.1250") << "a hidden counter does not listen";
  counter->GetGameObject().SetActive(true);
  counter->DisplayNotification();
  EXPECT_TRUE(counter->State().NoticeShown);
  PiggyBankCloudDataController::OnPiggyBankDataUpdated.Raise();
  // The whole view is compared: the update draws the 9 set while hidden, and leaves the notice
  // showing.
  EXPECT_EQ(counter->State(), (UIPiggyBankAmount::View{"9.0000", true}));
}

struct InfoCase {
  std::string Name;
  PiggyBankInventoryType Kind;
  // Whether the manager is expected to have data for the kind; without it both texts must be
  // empty.
  bool HasData;
};

class PiggyInvInfo : public PiggyBankPanelTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(PiggyInvInfo, ShowsTheKindsDescriptionAndPictureOrNothing) {
  const InfoCase& c = GetParam();
  engine::GameObject* parent = engine::GameObject::Create("Info");
  const UIPiggyInvInfo::View v = UIPiggyInvInfo::Create(parent->GetTransform(), c.Kind)->State();
  const PiggyBankInventoryData* data = PiggyBankManager::GetInvData(c.Kind);
  ASSERT_EQ(data != nullptr, c.HasData);
  EXPECT_EQ(v.Kind, c.Kind);
  EXPECT_EQ(v.Description, data ? data->Description : "");
  EXPECT_EQ(v.Picture, data ? data->ItemImage : "");
  // Comparing with the data alone would pass for empty texts, so a known kind must also have a
  // description and a picture that are not empty.
  EXPECT_EQ(v.Description.empty(), !c.HasData);
  EXPECT_EQ(v.Picture.empty(), !c.HasData);
}

// The cast 9 stands for a kind with no data, where the card must come up blank instead of failing.
INSTANTIATE_TEST_SUITE_P(Table, PiggyInvInfo,
                         ::testing::Values(InfoCase{"Hammer", PiggyBankInventoryType::Hammer, true},
                                           InfoCase{"Flash", PiggyBankInventoryType::Flash, true},
                                           InfoCase{"UnknownKind", static_cast<PiggyBankInventoryType>(9), false}),
                         testsupport::RowName());

TEST_F(PiggyBankPanelTest, ThePiggyWheelsInfoPanelHoldsACardPerKind) {
  _panel->DisplayPanel();
  _panel->PiggyWheelButtonPressed();
  PiggyWheel* wheel = _panel->Wheel();
  EXPECT_FALSE(wheel->State().InventoryInfoShown);
  wheel->DisplayInventoryInfo();
  EXPECT_TRUE(wheel->State().InventoryInfoShown);
  const auto cards = engine::FindObjectsOfType<UIPiggyInvInfo>(true);
  // Compared with the size of the manager's own table, so a kind added there needs its card but no
  // change here.
  EXPECT_EQ(cards.size(), PiggyBankManager::InventoryData().size());
  wheel->CloseInventoryInfo();
  EXPECT_FALSE(wheel->State().InventoryInfoShown);
}

}  // namespace
}  // namespace matchtest
