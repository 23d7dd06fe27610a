// The debug options of a developer build, over the in-process cloud: each action by its table, the
// grants through the service, the data reset, the refusal outside testing, the callback addresses
// and the panel's edited values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../records/RecordsTestFixture.h"
#include "common/ClipboardExtension.h"
#include "devtools/developer/CallbackLinks.h"
#include "devtools/developer/DebugOptions.h"
#include "devtools/developer/GameSavedDataController.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/DebugOptionsPanel.h"
#include "platform/sdk/UrlOpener.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PiggyBankData.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/RecordJson.h"
#include "records/USDCloudSaveController.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using CashRally::CashRallyTaskMode;
using GromvarConstants::CloudDataConstants;

namespace {

// Brings up the services for a named environment, sets the values the options read and then runs
// actions by name. Effects are read from the client's record controllers and, for the piggy bank,
// from the stored record too. Pending saves are drained after each action, so both sides can be
// compared. The option values live in one shared object, so each test sets those it depends on.
// The last two tests use no services: one builds callback addresses, the other edits values
// through the panel.
class DebugOptionsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    Start("testing");
  }
  void TearDown() override {
    CloudServicesManager::EnvironmentNameSource = nullptr;
    sdk::UrlOpener::Reset();
    RecordsFixture::TearDown();
  }
  // The environment is given both as a setting and through the name source, and both are set
  // before the services are built. The lambda keeps its own copy of the name because it outlives
  // this call.
  void Start(const std::string& environment) {
    engine::Settings::Set("app.environment", environment);
    CloudServicesManager::EnvironmentNameSource = [environment] { return environment; };
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
  bool Run(const std::string& action) {
    auto t = DebugOptions::Run(action);
    EXPECT_TRUE(t.has_value()) << action;
    if (!t) return false;
    // The result is kept while the saves drain, so a caller that goes on to read stored records
    // sees what the action wrote, whether it succeeded or was refused.
    bool ok = Await(*t, 30);
    EXPECT_TRUE(DrainSaves());
    return ok;
  }

 public:
  // These readers are public because the tables' lambdas reach them through a DebugOptionsTest
  // reference. The test bodies belong to derived classes, and C++ does not allow them protected
  // access through a reference to the base.
  PlayerStatsCloudDataController& Stats() { return *Hub().PlayerStatsController; }
  float Bank(Enums::RewardType t) { return Hub().BankDataController->GetBankData(t); }
  int Played() { return Hub().PlayerBasicDataController->BasicData.Data.TotalPlayedMatch; }
};

TEST_F(DebugOptionsTest, ApplyStatChangesTheStatisticOfItsTable) {
  struct Case {
    std::string Name;
    CashRallyTaskTypes Stat;
    CashRallyTaskMode Mode;
    std::function<int(DebugOptionsTest&)> Read;
    int Delta;
  };
  // Returns a reader for one mode's play count instead of the count itself, so the same cell can
  // be read before and after the action.
  auto play = [](Enums::GameMode m) { return [m](DebugOptionsTest& t) { return t.Stats().GetModeData(m).Play; }; };
  const std::vector<Case> cases = {
      {"Unlock records one hunt match", CashRallyTaskTypes::Unlock, CashRallyTaskMode::Hunt,
       play(Enums::GameMode::Hunt), 1},
      {"Play records the amount in co-op", CashRallyTaskTypes::Play, CashRallyTaskMode::Coop,
       play(Enums::GameMode::Coop), 3},
      {"Play with All counts as hunt", CashRallyTaskTypes::Play, CashRallyTaskMode::All, play(Enums::GameMode::Hunt),
       3},
      {"Win in survive", CashRallyTaskTypes::Win, CashRallyTaskMode::Survive,
       [](DebugOptionsTest& t) { return t.Stats().GetModeData(Enums::GameMode::SurvivorIO).Win; }, 3},
      {"Win with All raises only the played count", CashRallyTaskTypes::Win, CashRallyTaskMode::All,
       [](DebugOptionsTest& t) { return t.Played(); }, 3},
      {"Win with All leaves the hunt wins", CashRallyTaskTypes::Win, CashRallyTaskMode::All,
       [](DebugOptionsTest& t) { return t.Stats().GetModeData(Enums::GameMode::Hunt).Win; }, 0},
      {"TotalTrophy with All adds trophies to the bank", CashRallyTaskTypes::TotalTrophy, CashRallyTaskMode::All,
       [](DebugOptionsTest& t) { return static_cast<int>(t.Bank(Enums::RewardType::Trophy)); }, 3},
      {"TotalTrophy in bounty hunt", CashRallyTaskTypes::TotalTrophy, CashRallyTaskMode::BountyHunt,
       [](DebugOptionsTest& t) { return t.Stats().GetModeData(Enums::GameMode::BounterHunter).TotalTrophy; }, 3},
  };
  // The amount stays 3 for the whole table. The Unlock row still expects a rise of 1, which shows
  // that it ignores the amount.
  DebugOptions::Current().SetAmount(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DebugOptions::Current().SetStat(c.Stat);
    DebugOptions::Current().SetMode(c.Mode);
    // The cases share one player and their counts add up, so only the difference is compared. Hunt
    // plays, for example, are already raised by the first row when the third adds its 3.
    int before = c.Read(*this);
    EXPECT_TRUE(Run("ApplyStat"));
    EXPECT_EQ(c.Read(*this) - before, c.Delta);
  }
  // MaxTrophy with All sets every mode's entry.
  DebugOptions::Current().SetStat(CashRallyTaskTypes::MaxTrophy);
  DebugOptions::Current().SetMode(CashRallyTaskMode::All);
  DebugOptions::Current().SetAmount(77);
  EXPECT_TRUE(Run("ApplyStat"));
  // Each mode must hold 77 itself, not a rise of 77: a maximum is set, while the rows above add.
  for (int mode : {0, 1, 2, 3}) EXPECT_EQ(Stats().GetModeData(mode).MaxTrophy, 77) << mode;
}

TEST_F(DebugOptionsTest, GiftsOfTypesWithoutAGiftDoNothing) {
  // These numbers are cast straight to the enum, so the action has to cope with values for which
  // there is no gift, one of them negative.
  for (int type : {-1, 11, 12}) {
    SCOPED_TRACE(type);
    // This is a copy taken before the action, so it does not change with the bank it is compared
    // to.
    const PlayerBankData bank = Hub().BankDataController->BankData.Data;
    DebugOptions::Current().SetGiftType(static_cast<Enums::RewardType>(type));
    DebugOptions::Current().SetGiftValue(5);
    EXPECT_FALSE(Run("GiftReward"));
    EXPECT_EQ(Hub().BankDataController->BankData.Data.PiggyWheel, bank.PiggyWheel);
    EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, bank.PlayerGold);
  }
  DebugOptions::Current().SetGiftType(Enums::RewardType::Diamond);
  DebugOptions::Current().SetGiftValue(25);
  float diamonds = Bank(Enums::RewardType::Diamond);
  EXPECT_TRUE(Run("GiftReward"));
  EXPECT_EQ(Bank(Enums::RewardType::Diamond), diamonds + 25) << "granted by the service, read back";
}

TEST_F(DebugOptionsTest, TutorialProgressSetsFlagsFloorsAndBalances) {
  struct Case {
    std::string Name;
    int Value;
    int Gold;                 // before
    // The case value tells how far the flags are set: 5 turns on the first five and 10 all nine.
    // With 0 none of these is set, and only the separate gameplay flag tells it apart from -99.
    std::vector<bool> Flags;  // name, first match, bestiary, trophy, pass, wallet, survive, bounty, co-op
    int GoldAfter;
  };
  const Case cases[] = {
      {"-99: a new player", -99, 300, {false, false, false, false, false, false, false, false, false}, 0},
      {"0: past the intro only", 0, 40, {false, false, false, false, false, false, false, false, false}, 500},
      {"5: up to the season pass", 5, 1200, {true, true, true, true, true, false, false, false, false}, 1200},
      {"10: every step", 10, 40, {true, true, true, true, true, true, true, true, true}, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The gold to start from, set through the service.
    ASSERT_TRUE(Await(CloudCodeManager::Instance()->CloudCodeDeveloperGrant(Enums::RewardType::Gold,
                                                                            c.Gold - Bank(Enums::RewardType::Gold))));
    // The gold before this call was reached by granting the difference, which can be negative: the
    // third case ends with 1200, so the fourth grants -1160 to begin at 40.
    ASSERT_TRUE(Await(DebugOptions::SetPlayerTutorialProgress(c.Value)));
    ASSERT_TRUE(DrainSaves());
    const auto& f = *Hub().PlayerBasicDataController->BasicData.Data.TutorialProgressData;
    EXPECT_EQ(f.IsGamePlayCompleted, c.Value >= 0);
    const std::vector<bool> flags = {f.IsPlayerNameCompleted,   f.IsFirstMatchCompleted,      f.IsBestiaryCompleted,
                                     f.IsTrophyCompleted,       f.IsSeasonPassCompleted,      f.IsWalletCompleted,
                                     f.IsSurviveStateCompleted, f.IsBountyHuntStateCompleted, f.IsCoopEventCompleted};
    EXPECT_EQ(flags, c.Flags);
    // Gold is raised to a floor of 500 and never cut down to it: 40 becomes 500, while 1200 stays
    // as it is. Only the new player loses the balance, from 300 to 0.
    EXPECT_EQ(Bank(Enums::RewardType::Gold), c.GoldAfter);
    if (c.Value < 0) {
      for (auto t : {Enums::RewardType::Trophy, Enums::RewardType::BattleToken, Enums::RewardType::Diamond})
        EXPECT_EQ(Bank(t), 0) << static_cast<int>(t);
      EXPECT_EQ(Played(), 0);
    } else {
      EXPECT_GE(Played(), 3);
      // Three cases in a row come through here for the same player, so adding 100 each time would
      // already fail at the second. The balance is topped up to 100 instead.
      EXPECT_EQ(Bank(Enums::RewardType::BattleToken), 100);
      EXPECT_EQ(Bank(Enums::RewardType::Diamond), 100);
      EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.5, 1e-6) << "topped up to 0.5";
      EXPECT_GE(Hub().HeroProgressDataController->GetPlayerCharacterData("11").Token, 10);
      EXPECT_EQ(PlayerPrefsManager::SpinGromWheelCount(), 2);
    }
    // The name must begin with "Player " in every case, the new player included, even though its
    // name step counts as not completed.
    EXPECT_EQ(Hub().PlayerBasicDataController->BasicData.Data.PlayerName->rfind("Player ", 0), 0u);
  }
}

TEST_F(DebugOptionsTest, AResetKeepsDollarsAndPiggyAndLeavesANewPlayerOnTheSameId) {
  ASSERT_TRUE(Await(CloudCodeManager::Instance()->CloudCodeDeveloperGrant(Enums::RewardType::USD, 0.75)));
  ASSERT_TRUE(Run("OpenAllCharacters"));
  // There must be heroes and a saving before the reset. Otherwise the empty hero list and the kept
  // saving checked afterwards would prove nothing.
  ASSERT_FALSE(Hub().HeroProgressDataController->GetPlayerCharacterDatas().empty());
  DebugOptions::Current().SetPiggyInvAmount(1);
  ASSERT_TRUE(Run("PiggyBankAddSaving"));
  const float saving = Hub().PiggyBankController->GetRawCloudData().TotalSaving;
  ASSERT_GT(saving, 0);
  PlayerPrefsManager::SetSelectedPlayer(4);
  // The id is noted before the reset so it can be compared afterwards: the data goes, but the
  // account stays the same.
  const std::string player = cloud::Authentication::PlayerId();

  EXPECT_TRUE(Run("ResetGame"));

  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0.75, 1e-6);
  EXPECT_FLOAT_EQ(Hub().PiggyBankController->GetRawCloudData().TotalSaving, saving);
  EXPECT_TRUE(Hub().HeroProgressDataController->GetPlayerCharacterDatas().empty());
  // The reset player is not left with an empty bank: 200 of this token are there once the reset is
  // done.
  EXPECT_EQ(Bank(Enums::RewardType::TokenBoost), 200);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("SelectedPlayer")) << "no preference left";
  EXPECT_EQ(cloud::Authentication::PlayerId(), player) << "the same player id";
}

// The piggy bank is the service's: each option changes the stored bank, and the client's copy is
// what the service holds afterwards.
TEST_F(DebugOptionsTest, PiggyOptionsChangeTheServicesBank) {
  struct Step {
    std::string Action;
    int Amount;
    bool Done;
    int Flash;
    float Saving;
  };
  // The steps build on one another. Adding 3 and spending 5 leaves -2, so the count may go below
  // zero. A saving of 1 is accepted, but 2 more and an inventory of 101 are refused and change
  // nothing. The reset clears the saving and leaves the count at -2.
  const Step steps[] = {
      {"PiggyBankAddInventory", 3, true, 3, 0},     {"PiggyBankSpendInventory", 5, true, -2, 0},
      {"PiggyBankAddSaving", 1, true, -2, 1},       {"PiggyBankAddSaving", 2, false, -2, 1},
      {"PiggyBankAddInventory", 101, false, -2, 1}, {"ResetPiggyBank", 0, true, -2, 0},
  };
  DebugOptions::Current().SetPiggyInvType(PiggyBankInventoryType::Flash);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Action + " " + std::to_string(s.Amount));
    DebugOptions::Current().SetPiggyInvAmount(s.Amount);
    EXPECT_EQ(Run(s.Action), s.Done);
    // The record is read from storage and not from the client, so the last comparison in the loop
    // sets two separate copies against each other.
    auto stored = RecordJson::FromJson<PiggyBankData>(*Stored(CloudDataConstants::CS_PiggyBankData),
                                                      CloudDataConstants::CS_PiggyBankData);
    ASSERT_TRUE(stored.has_value());
    PiggyBankData held = Hub().PiggyBankController->GetRawCloudData();
    // A bank without an entry for this item counts as 0.
    int flash = 0;
    for (const auto& item : stored->InventoryItems.value_or(std::vector<PiggyBankInventoryItem>{}))
      if (item.Id == PiggyBankInventoryType::Flash) flash = item.Amount;
    EXPECT_EQ(flash, s.Flash);
    EXPECT_FLOAT_EQ(stored->TotalSaving, s.Saving);
    // Comparing the JSON of both covers all the fields that are written out, not just the two
    // checked above, and it is done after refused steps as well.
    EXPECT_EQ(RecordJson::ToJson(held), RecordJson::ToJson(*stored)) << "the client holds the service's bank";
  }
}

TEST_F(DebugOptionsTest, OutsideTestingEveryActionIsRefusedAndChangesNothing) {
  // The set-up has already started everything as testing. The cloud and the fixture are therefore
  // shut down and started again before the services are built with the other name.
  cloud::CloudServices::Shutdown();
  ShutDown();
  StartUp(Backend::Local);
  Start("production");
  // The snapshot is taken after the start, so records written while starting up are not mistaken
  // for the work of an action.
  const auto records = StoredRecords();
  PlayerPrefsManager::SetSelectedPlayer(2);
  for (const std::string& action : DebugOptions::ActionNames()) {
    SCOPED_TRACE(action);
    // A refused action still returns a task, as Run requires, and it is the task's result that is
    // false.
    EXPECT_FALSE(Run(action));
  }
  EXPECT_EQ(StoredRecords(), records);
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 2);
  EXPECT_TRUE(sdk::UrlOpener::Opened().empty());
  EXPECT_TRUE(cloud::Authentication::IsSignedIn());
}

TEST(CallbackLinksTest, TheKeysComeInTheirOrderWithTheBareStatusAndTheIdEncoded) {
  engine::Settings::Set(CallbackLinks::HostSetting, "https://backend.test");
  std::string a = CallbackLinks::Address(CallbackLinks::Kind::KycVerified, "id 1&x=2");
  EXPECT_EQ(a.rfind("https://backend.test/api/v1/corvani/callback?ActionTrackerId=", 0), 0u) << a;
  const char* keys[] = {
      "ActionTrackerId", "ActionTrackerName", "ActionId",           "Status",         "AdId",
      "Payout",          "DeltaPayout",       "IntendedPayout",     "Amount",         "DeltaAmount",
      "IntendedAmount",  "Currency",          "OriginalCurrency",   "OriginalAmount", "EventDate",
      "CreationDate",    "LockingDate",       "ClearedDate",        "LandingPageUrl", "RefCustomerArea",
      "RefCustomerCity", "RefCustomerRegion", "RefCustomerCountry", "CustomerStatus", "EventName",
      "SubId1"};
  // Each search begins where the previous key was found, so a key that comes too early in the
  // address is not found and the order is checked along with the presence.
  size_t at = a.find('?');
  for (const char* k : keys) {
    size_t next = a.find(std::string(k), at);
    ASSERT_NE(next, std::string::npos) << k;
    // The character before the match must be a separator. This stops "Payout" from being accepted
    // inside "DeltaPayout", for example.
    EXPECT_TRUE(a[next - 1] == '?' || a[next - 1] == '&') << k;
    at = next;
  }
  // The status key stands alone without an equals sign or a value, and the space in the event name
  // is written as %20.
  EXPECT_NE(a.find("&CustomerStatus&EventName=Verified%20Registration&"), std::string::npos) << a;
  EXPECT_NE(a.find("ActionTrackerName=KYC%20Verified%20Test"), std::string::npos);
  // The id contains a space, an ampersand and an equals sign. Encoded, "id 1&x=2" remains one
  // value; left as it is, it would end at the ampersand and add a parameter named x.
  const std::string last = "&SubId1=id%201%26x%3D2";
  EXPECT_TRUE(a.size() > last.size() && a.substr(a.size() - last.size()) == last) << a;
  EXPECT_NE(CallbackLinks::Address(CallbackLinks::Kind::FirstTrade, "p").find("EventName=First%20Trade&"),
            std::string::npos);
  // Only an https host from the setting.
  for (const char* host : {"http://backend.test", "https://backend.test/x?y", "file:///etc", ""}) {
    // The second host uses https but brings a path and a query, and it is refused like the others.
    // A refusal shows as an empty address.
    engine::Settings::Set(CallbackLinks::HostSetting, host);
    EXPECT_EQ(CallbackLinks::Address(CallbackLinks::Kind::FirstTrade, "p"), "") << host;
  }
  // This test has no fixture to clean up after it, so it clears the host setting itself.
  engine::Settings::Clear();
}

TEST(DebugOptionsPanelValuesTest, ValuesAreClampedSteppedAndNotified) {
  engine::Engine::Reset();
  // The panel knows the values only after they are registered, so this comes before any of them is
  // set by name.
  DebugOptions::RegisterWithPanel();
  std::vector<std::string> changed;
  auto sub = sdk::DebugOptionsPanel::ValueChanged.Subscribe([&](const std::string& n) { changed.push_back(n); });
  // A number out of range is still accepted and reported as a change, but 250000 is stored as
  // 100000.
  EXPECT_TRUE(sdk::DebugOptionsPanel::SetValue("Amount", "250000"));
  EXPECT_EQ(DebugOptions::Current().Amount(), 100000) << "clamped to its range";
  EXPECT_TRUE(sdk::DebugOptionsPanel::StepValue("GiftValue", -2));
  EXPECT_TRUE(sdk::DebugOptionsPanel::SetValue("Mode", "Coop"));
  EXPECT_EQ(DebugOptions::Current().Mode(), CashRallyTaskMode::Coop);
  // The next three calls fail for different reasons: an unknown mode name, text that is not a
  // number and a value that does not exist. None of them may appear in the list of changes.
  EXPECT_FALSE(sdk::DebugOptionsPanel::SetValue("Mode", "Nowhere"));
  EXPECT_FALSE(sdk::DebugOptionsPanel::SetValue("Amount", "many"));
  EXPECT_FALSE(sdk::DebugOptionsPanel::SetValue("NoSuchValue", "1"));
  // The names arrive in the order of the calls, one for each that succeeded. The clamped one is
  // among them.
  EXPECT_EQ(changed, (std::vector<std::string>{"Amount", "GiftValue", "Mode"}));
  auto values = sdk::DebugOptionsPanel::Values();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front().Name, "Stat");
  EXPECT_EQ(sdk::DebugOptionsPanel::GetValue("Mode"), "Coop");
  // The current options outlive this test, so the amount and the mode are put back for whatever
  // runs next.
  DebugOptions::Current().SetAmount(1);
  DebugOptions::Current().SetMode(CashRallyTaskMode::All);
}

}  // namespace
