// The controllers' own rules as far as loading, initialising and saving need them: the basic
// record's counters, Google rule and tutorial state; the trophy road's local flags; the refresh
// entries; hero ownership; the stats baseline; a new piggy bank; the active season's entry.
#include <gtest/gtest.h>

#include "RecordsTestFixture.h"
#include "platform/engine/Debug.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/RefreshCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"

using namespace recordstest;

namespace {

// Drives the record controllers directly and checks the values they hold, the events they raise
// and what ends up stored. SetUp builds the services before a test body runs, so Hub() can hand
// out controllers at once. Tests that only need rules write straight into a controller's Data and
// call its methods. Tests about saving or loading first run StartUpToRecordsLoaded and then
// DrainSaves, so that saves left over from start-up do not mix with the one being examined.
// Preferences, player info and remote settings are reached through shared classes outside the hub.
class RecordControllersTest : public RecordsFixture {
 protected:
  // The base set-up has to run first, because BuildServices works on what the fixture has
  // prepared.
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
  }
};

// The state counts from -1, so it equals the number of finished leading steps minus one. Six
// finished steps with the wallet missing give 5, eight give 7 and all nine give 8.
TEST_F(RecordControllersTest, TutorialStateIsTheFirstUnfinishedStepInItsOwnOrder) {
  auto* basic = Hub().PlayerBasicDataController;
  EXPECT_EQ(basic->GetTutorialState(), -1);
  basic->SetGameplayCompleted();
  basic->SetPlayerNameCompleted();
  basic->SetFirstMatchCompleted();
  basic->SetBestiaryCompleted();
  basic->SetTrophyCompleted();
  basic->SetSeasonPassCompleted();
  EXPECT_EQ(basic->GetTutorialState(), 5);  // the wallet comes before the survive and co-op steps
  basic->SetWalletCompleted();
  basic->SetSurviveEventCompleted();
  EXPECT_EQ(basic->GetTutorialState(), 7);
  basic->SetCoopEventCompleted();
  EXPECT_EQ(basic->GetTutorialState(), 8);
  // The bounty-hunt and piggy flags are not consulted; the cash-rally step has no flag at all.
  engine::LogCapture log;
  // The declared type makes this a copy, so the call below cannot change it. Comparing both as
  // JSON text covers the whole stored form without needing an equality operator on the record.
  PlayerBasicData before = basic->GetRawCloudData();
  basic->SetCashRallyCompleted();
  EXPECT_EQ(RecordJson::ToText(basic->GetRawCloudData()), RecordJson::ToText(before));
  EXPECT_TRUE(log.Contains("Cash Rally not setting on cloud yet. Set before deployment"));
}

// With a Google identity, a played count below 1 is raised to 1 and a higher one is kept: 0 and -2
// become 1, while 7 stays 7. Both tutorial flags are set as well. Without the identity the record
// keeps its count and the flags stay false.
TEST_F(RecordControllersTest, AGoogleAccountCountsAsPlayedAndNamed) {
  auto* basic = Hub().PlayerBasicDataController;
  struct Case {
    const char* GoogleId;
    int Played;
    int ExpectedPlayed;
    bool ExpectedFlags;
  };
  const Case cases[] = {
      {"", 0, 0, false}, {"google-1", 0, 1, true}, {"google-1", 7, 7, true}, {"google-1", -2, 1, true}};
  for (const Case& c : cases) {
    cloud::PlayerInfo info;
    info.Id = "p";
    // An empty id in the table stands for a player with no Google identity in the list, not for an
    // identity with a blank id.
    if (*c.GoogleId) info.Identities.push_back({"google", c.GoogleId});
    // The rule takes the identity from this shared object and the count from the held record, so
    // both must be in place before ApplyBasicDataRules runs.
    CloudAuthManager::Instance()->PlayerInfo = info;
    PlayerBasicData record;
    record.TotalPlayedMatch = c.Played;
    // A fresh record per row keeps flags raised by one row from leaking into the next. It brings
    // no tutorial data of its own, yet the checks below dereference it, so it must exist after the
    // rules have run, even for the row without Google.
    basic->SetCloudData(record);
    basic->ApplyBasicDataRules();
    EXPECT_EQ(basic->BasicData.Data.TotalPlayedMatch, c.ExpectedPlayed) << c.Played;
    EXPECT_EQ(basic->BasicData.Data.TutorialProgressData->IsGamePlayCompleted, c.ExpectedFlags);
    EXPECT_EQ(basic->BasicData.Data.TutorialProgressData->IsPlayerNameCompleted, c.ExpectedFlags);
  }
}

TEST_F(RecordControllersTest, RenamingRaisesTheBasicEventAndSavesNothing) {
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  int events = 0;
  // Subscribing after start-up keeps events raised while loading out of the count.
  auto sub = CloudSaveController::OnBasicCloudDataUpdated.Subscribe([&] { ++events; });
  Hub().PlayerBasicDataController->SetPlayerBasicData("Ann");
  EXPECT_EQ(events, 1);
  EXPECT_EQ(Hub().PendingSaveCount(), 0);
  // The new name lives only in the held record at this point. The stored one moves on when
  // something else saves the basic record.
  EXPECT_NE((*Stored("Player_Basic_Data"))["PlayerName"], "Ann");
}

TEST_F(RecordControllersTest, TrophyFlagsGrowOnDemandAndChangeOneAtATime) {
  auto* road = Hub().TrophyRoadProgressController;
  road->TrophyRoadData.Data.Progress = std::vector<bool>{true, false, true};
  // Writing index 5 into a list of three grows it to six, and the gap at 3 and 4 is filled with
  // false, so skipped rewards do not read as claimed.
  road->SetTrophyRoadLocal(5, true);
  EXPECT_EQ(*road->GetPlayerProgressData(), (std::vector<bool>{true, false, true, false, false, true}));
  road->SetTrophyRoadLocal(1, true);
  road->SetTrophyRoadLocal(0, false);
  EXPECT_EQ(*road->GetPlayerProgressData(), (std::vector<bool>{false, true, true, false, false, true}));
  // An index past the end answers false instead of failing, so callers need not check the length
  // first.
  EXPECT_FALSE(road->IsPlayerClaimed(40));
  EXPECT_TRUE(road->IsPlayerClaimed(5));
  // A record may have no list at all, which is different from an empty one. Reading it then
  // answers false, and the first write creates a list just long enough: index 2 gives three
  // entries.
  road->TrophyRoadData.Data.Progress.reset();
  EXPECT_FALSE(road->IsPlayerClaimed(0));
  road->SetTrophyRoadLocal(2, true);
  EXPECT_EQ(*road->GetPlayerProgressData(), (std::vector<bool>{false, false, true}));
}

TEST_F(RecordControllersTest, RefreshLookupsFindTheFirstEntryOfThePeriod) {
  auto* refresh = Hub().RefreshDataController;
  engine::LogCapture log;
  // A miss returns a default entry whose recurrence is General, not the Daily that was asked for.
  // Callers therefore have to look at the entry's contents rather than assume the period matches.
  CS_RefreshData empty = refresh->GetPlayerRefreshData(Enums::RefreshTypes::Shop, Enums::Recurrence::Daily);
  EXPECT_FALSE(empty.RefreshSaveData.has_value());
  EXPECT_EQ(empty.Recurrence, Enums::Recurrence::General);
  EXPECT_EQ(log.Count("No refresh data found"), 1);

  auto& quests = refresh->RefreshData.Data.QuestRefreshData;
  // Both entries share the Weekly period, so only their position decides which is found. The later
  // refresh time and higher count of the second do not matter.
  quests.push_back({std::string("first"), std::string("2027-02-10 00:00:00"), Enums::Recurrence::Weekly, 1});
  quests.push_back({std::string("second"), std::string("2027-02-11 00:00:00"), Enums::Recurrence::Weekly, 2});
  EXPECT_EQ(refresh->GetPlayerRefreshData(Enums::RefreshTypes::Quest, Enums::Recurrence::Weekly).RefreshSaveData,
            "first");
  // The count must start from zero again, because the miss above already logged the same message.
  log.Clear();
  // A type value with no list behind it gives the same empty entry, but silently: the log message
  // belongs to a known list without a match.
  CS_RefreshData outside =
      refresh->GetPlayerRefreshData(static_cast<Enums::RefreshTypes>(7), Enums::Recurrence::Weekly);
  EXPECT_FALSE(outside.RefreshSaveData.has_value());
  EXPECT_EQ(log.Count("No refresh data found"), 0);
}

TEST_F(RecordControllersTest, SavingTheRefreshRecordRereadsItOnlyWhenATimerWasSet) {
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  auto* refresh = Hub().RefreshDataController;
  int events = 0;
  auto sub = CloudSaveController::OnRefreshDataUpdated.Subscribe([&] { ++events; });
  // A local entry that the server never got: the re-read replaces the held record. The shop's list
  // is the service's, so a shop entry the client adds is not kept.
  refresh->RefreshData.Data.BestiaryRefreshData.push_back(
      {std::string("local"), std::nullopt, Enums::Recurrence::Daily, 0});
  refresh->RefreshData.Data.ShopRefreshData.push_back(
      {std::string("local"), std::nullopt, Enums::Recurrence::Daily, 0});
  // With the flag set, the record is saved first and read back afterwards. The bestiary entry
  // survives because it was part of that save, while the shop entry disappears because the read
  // replaces the held record.
  auto withReread = refresh->SavePlayerRefreshData(Enums::Recurrence::Weekly, true);
  EXPECT_TRUE(Await(withReread));
  // Save and re-read together announce one update, not one for each half.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(refresh->RefreshData.Data.BestiaryRefreshData.size(), 1u);  // saved, then read back
  EXPECT_TRUE(refresh->RefreshData.Data.ShopRefreshData.empty());
  // Without a timer the event is still raised after the save; only the re-read is left out.
  EXPECT_TRUE(Await(refresh->SavePlayerRefreshData(Enums::Recurrence::General, false)));
  EXPECT_EQ(events, 2);
}

// The event and a true answer promise that the stored record holds what was saved.
TEST_F(RecordControllersTest, ARefreshSaveThatFailsAnswersFalseAndAnnouncesNothing) {
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  struct Case {
    const char* Name;
    int SaveStatus;         // what "SaveObjectData" answers, without running
    bool StoredUnreadable;  // the stored text cannot be read back
    bool IsSetRefreshTime;
    const char* Log;
  };
  // The first two rows fail at the write, with and without a timer. The last gets 200 from the
  // save call and fails only at the re-read, which is why it needs the timer flag.
  const Case cases[] = {
      {"write refused", 500, false, false, "was not saved"},
      {"write refused, timer set", 500, false, true, "was not saved"},
      {"re-read unreadable", 200, true, true, "could not be read back"},
  };
  auto* refresh = Hub().RefreshDataController;
  for (const Case& c : cases) {
    // The text lacks its closing brace and cannot be parsed. It stays in place because the faulted
    // save answers 200 without storing anything. Nothing restores it afterwards, so a row added
    // after this one would start with the broken text.
    if (c.StoredUnreadable) WriteRaw("Player_Refresh_Data", "{\"ShopRefreshData\": 3");
    Service().Faults().SetStatus("SaveObjectData", c.SaveStatus);
    // The handler captures this counter by reference, so it is declared before the subscription
    // and destroyed after it.
    int events = 0;
    auto sub = CloudSaveController::OnRefreshDataUpdated.Subscribe([&] { ++events; });
    engine::LogCapture log;
    EXPECT_FALSE(Await(refresh->SavePlayerRefreshData(Enums::Recurrence::General, c.IsSetRefreshTime))) << c.Name;
    EXPECT_EQ(events, 0) << c.Name;
    EXPECT_TRUE(log.Contains(c.Log)) << c.Name;
    // The forced status would otherwise carry over into the next row.
    Service().Faults().Clear();
  }
}

TEST_F(RecordControllersTest, HeroOwnershipAndTheSelectedHeroFallback) {
  auto* heroes = Hub().HeroProgressDataController;
  heroes->SetFirstHeroAtStart();
  // A hero that is not owned comes back as a placeholder whose ID is the text "null" with level 0,
  // so a caller has to test the ID.
  HeroProgress missing = heroes->GetPlayerCharacterData("5");
  EXPECT_EQ(missing.ID, "null");
  EXPECT_EQ(missing.Level, 0);
  EXPECT_TRUE(heroes->IsHaveCharacter(0));
  PlayerPrefsManager::SetSelectedPlayer(5);
  // Hero 5 is preferred but not owned, so the preference itself is overwritten with hero 0. That
  // is why it is set to 5 again below, after the hero has been added.
  heroes->SetSelectedCharacter();
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 0);
  heroes->GetPlayerCharacterDatas().push_back({"5", 2, 0});
  PlayerPrefsManager::SetSelectedPlayer(5);
  heroes->SetSelectedCharacter();
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 5);
}

TEST_F(RecordControllersTest, StatsBaselineAndProgressSinceIt) {
  auto* stats = Hub().PlayerStatsController;
  // Asking for a mode creates its entry when there is none, with a baseline of four zeros. The
  // reference points into the list, so it must not be used after another entry has been added,
  // since the vector may move its elements.
  auto& hunt = stats->GetModeData(0);
  EXPECT_EQ(hunt.PrevData, (std::vector<int>{0, 0, 0, 0}));
  hunt.Play = 5;
  hunt.Win = 2;
  stats->GetModeData(0);
  EXPECT_EQ(stats->PlayerStatsData.Data.PlayerStats->size(), 1u);  // asked again: the same entry
  EXPECT_EQ(stats->GetCurrentPRogress(CashRally::CashRallyTaskMode::Hunt, CashRallyTaskTypes::Play), 5);
  stats->PlayerStatsData.Data.PlayerStats->at(0).PrevData = std::vector<int>{4, 1, 0, 0};
  // Progress is the counter minus its baseline: 2 wins less the 1 recorded earlier gives 1.
  EXPECT_EQ(stats->GetCurrentPRogress(CashRally::CashRallyTaskMode::Hunt, CashRallyTaskTypes::Win), 1);
  // An All task adds its own empty entry and counts the sum of the modes.
  EXPECT_EQ(stats->GetCurrentPRogress(CashRally::CashRallyTaskMode::All, CashRallyTaskTypes::Play), 5);
  EXPECT_EQ(stats->PlayerStatsData.Data.PlayerStats->size(), 2u);
  EXPECT_EQ(stats->PlayerStatsData.Data.PlayerStats->back().Mode, CashRally::CashRallyTaskMode::All);
  // A baseline of another length reports nothing.
  stats->PlayerStatsData.Data.PlayerStats->at(0).PrevData = std::vector<int>{1};
  // The counter still stands at 5, but a baseline with one value instead of four cannot be matched
  // to the counters, so the answer is 0 rather than the full 5.
  EXPECT_EQ(stats->GetCurrentPRogress(CashRally::CashRallyTaskMode::Hunt, CashRallyTaskTypes::Play), 0);
}

TEST_F(RecordControllersTest, ANewPiggyBankAndALoadedOneWithoutTimes) {
  ASSERT_TRUE(StartUpToRecordsLoaded());
  ASSERT_TRUE(DrainSaves());
  // A copy is kept so that the same settings can be compared after the restart further down.
  const PiggyBankRemoteData settings = RemoteConfigDataManager::Instance()->PiggyBankData;
  auto stored = Stored("Player_PiggyBank_Data");
  ASSERT_TRUE(stored);
  engine::DateTime now = engine::DateTime::UtcNow();
  EXPECT_EQ((*stored)["TotalSaving"], 0.0);
  EXPECT_EQ((*stored)["BankSize"].get<double>(), settings.DefaultSize);
  EXPECT_EQ((*stored)["RewardMultiplier"].get<double>(), 1.0);
  EXPECT_TRUE((*stored)["InventoryItems"].empty());
  auto start = engine::DateTime::Parse((*stored)["BankStartTime"].get<std::string>());
  auto expire = engine::DateTime::Parse((*stored)["BankExpireTime"].get<std::string>());
  ASSERT_TRUE(start && expire);
  EXPECT_LE(std::abs((*start - now).TotalSeconds()), 2);
  // A newly created bank runs for FlashEffect seconds. The loaded bank below, which gets its times
  // filled in, runs for ExpireDuration instead.
  EXPECT_NEAR((*expire - *start).TotalSeconds(), settings.FlashEffect, 1);

  // An empty start and a null expiry both count as missing. The saving of 2.5 and the item are
  // there to show that filling in the times leaves the rest alone.
  WriteRaw("Player_PiggyBank_Data",
           R"({"TotalSaving":2.5,"BankStartTime":"","BankExpireTime":null,"InventoryItems":[{"Id":1,"Amount":2}]})");
  RestartApp();
  int events = 0;
  // The event is raised during loading, so the subscription has to stand between the restart and
  // the start-up.
  auto sub = PiggyBankCloudDataController::OnPiggyBankDataUpdated.Subscribe([&] { ++events; });
  ASSERT_TRUE(StartUpToRecordsLoaded());
  const PiggyBankData& bank = Hub().PiggyBankController->PiggyBankData.Data;
  EXPECT_FLOAT_EQ(bank.TotalSaving, 2.5f);  // never reset at load
  EXPECT_EQ(bank.InventoryItems->at(0).Amount, 2);
  auto loadedStart = engine::DateTime::Parse(*bank.BankStartTime);
  auto loadedExpire = engine::DateTime::Parse(*bank.BankExpireTime);
  ASSERT_TRUE(loadedStart && loadedExpire);
  EXPECT_NEAR((*loadedExpire - *loadedStart).TotalSeconds(), settings.ExpireDuration, 1);
  EXPECT_EQ(events, 1);
}

TEST_F(RecordControllersTest, TheActiveSeasonIsTheProgressRecords) {
  // Season -1 means the active one, and its number is looked up in the progress record. With
  // ActiveSeasonID 5 the second entry, holding 20, is found; a season without an entry gives a
  // null pointer.
  auto* pass = Hub().SeasonPassProgressController;
  Hub().PlayerProgressDataController->SetPlayerProgressData(Enums::PlayerSavedDataType::ActiveSeasonID, 5);
  pass->SeasonPassData.Data.Progress = std::vector<SingleSeasonData>{{4, 10, std::nullopt}, {5, 20, std::nullopt}};
  ASSERT_NE(pass->GetPlayerProgressData(-1), nullptr);
  EXPECT_EQ(pass->GetPlayerProgressData(-1)->MaxProgress, 20);
  EXPECT_EQ(pass->GetPlayerProgressData(6), nullptr);
}

TEST_F(RecordControllersTest, ProgressTypesReadAndWriteTheirFieldOrThePreference) {
  auto* progress = Hub().PlayerProgressDataController;
  using T = Enums::PlayerSavedDataType;
  // The value passed for this type is not stored. Two writes, of 40 and of 0, leave the count at
  // 2, so a write acts as one more login day.
  progress->SetPlayerProgressData(T::LoginDaysCount, 40);
  progress->SetPlayerProgressData(T::LoginDaysCount, 0);
  EXPECT_EQ(progress->GetPlayerProgressData(T::LoginDaysCount), 2);
  // The mode goes to the device preference, so the record's own field stays 0 and
  // GetActiveSelectedMode reads the preference.
  progress->SetPlayerProgressData(T::SelectedMode, 5);
  EXPECT_EQ(progress->ProgressData.Data.SelectedMode, 0);
  EXPECT_EQ(progress->GetActiveSelectedMode(), Enums::GameMode::SurvivorIO);
  // Values outside the accepted range fall back to Hunt. The upper edge lies between 8, which is
  // still taken as None, and 9.
  for (int stored : {0, -1, 9}) {
    PlayerPrefsManager::SetActiveGameMode(stored);
    EXPECT_EQ(progress->GetActiveSelectedMode(), Enums::GameMode::Hunt) << stored;
  }
  PlayerPrefsManager::SetActiveGameMode(8);
  EXPECT_EQ(progress->GetActiveSelectedMode(), Enums::GameMode::None);
  // These types have no field behind them: writing 9 is dropped and reading gives 0.
  for (T ignored : {T::Name, T::TrophyReceived, T::SeasonFreeReceived, T::SeasonPremiumReceived}) {
    progress->SetPlayerProgressData(ignored, 9);
    EXPECT_EQ(progress->GetPlayerProgressData(ignored), 0);
  }
}

}  // namespace
