// The operations each record offers the rest of the game: heroes, statistics and the profile,
// quests, shop, bestiary, season pass, piggy bank, cash rally and last session.
#include <gtest/gtest.h>

#include "RecordsServerCallsSpy.h"
#include "RecordsTestFixture.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/LastSessionCloudSaveDataController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/PlayerStatsController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/ShopCloudSaveController.h"

using namespace recordstest;
using CashRally::CashRallyTaskMode;
using GM = Enums::GameMode;

namespace {

// Building the services is enough for tests that work on the records in memory. Those that look at
// saves or stored data call LoadNewPlayer first, because they need loaded records and a quiet save
// queue.
class PlayerRecordOperationsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
  }
  // Records loaded for a new player, every first save landed.
  void LoadNewPlayer() {
    // A failed ASSERT in a helper leaves only the helper, and the calling test carries on. The
    // failure is still reported.
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
};

// In SetPlayerCharacterData the second argument is added to the tokens, while the third replaces
// the level. Hero "5" is appended with 3 tokens at level 0, the given level 4 being ignored. The
// last call then makes it 3 - 1 = 2 tokens at level 2. For hero "0" the level -1 is not written,
// so it ends at level 0.
TEST_F(PlayerRecordOperationsTest, HeroesChangeEveryEntryWithTheIdAndNewHeroesStartAtLevelZero) {
  auto* heroes = Hub().HeroProgressDataController;
  heroes->SetFirstHeroAtStart();
  int events = 0;
  auto sub = CloudSaveController::OnHeroesProgressCloudDataUpdated.Subscribe([&] { ++events; });
  heroes->SetPlayerCharacterData("5", 3, 4);  // not owned: appended at level 0
  heroes->SetPlayerCharacterData("0", 2, -1);
  // Pushed straight into the list to create a duplicate id, which the setter would not do. Its
  // level 1 becomes 2 and its tokens go from 0 to -1, so there is no floor at zero.
  heroes->GetPlayerCharacterDatas().push_back({"5", 1, 0});
  heroes->SetPlayerCharacterData("5", -1, 2);  // both entries of "5"
  const auto& list = heroes->GetPlayerCharacterDatas();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(RecordJson::ToText(HeroesProgressData{list}),
            RecordJson::ToText(HeroesProgressData{{{"0", 0, 3}, {"5", 2, 2}, {"5", 2, -1}}}));
  // One event per call of the setter, not per entry changed: the last call touched two entries.
  // The direct push raises none.
  EXPECT_EQ(events, 3);
}

TEST_F(PlayerRecordOperationsTest, TokensNeededFollowTheLevelUpTable) {
  auto* heroes = Hub().HeroProgressDataController;
  const auto& table = RemoteConfigDataManager::Instance()->LevelUpRequirementData.LevelUpRequirementDatas;
  ASSERT_GE(table.size(), 2u);
  const int size = static_cast<int>(table.size());
  // The levels are chosen around the table's bounds. Level 1 reads table[1]. A level equal to the
  // size is already one past the last row and gets the fixed 10000, as do larger and negative
  // ones.
  heroes->GetPlayerCharacterDatas() = {{"0", 1, 0}, {"1", size, 0}, {"2", size + 5, 0}, {"3", -2, 0}};
  EXPECT_EQ(heroes->GetCharacterTokenReqValue(0), table[1].CharacterToken);
  EXPECT_EQ(heroes->GetCharacterTokenReqValue(1), 10000);
  EXPECT_EQ(heroes->GetCharacterTokenReqValue(2), 10000);
  EXPECT_EQ(heroes->GetCharacterTokenReqValue(3), 10000);  // a level the table cannot hold
  EXPECT_EQ(heroes->GetCharacterTokenReqValue(7), 2);      // not owned
}

// Several game modes share one statistics entry. Modes without a family of their own, including
// None and the unknown number 42, are counted as Hunt, so no match is lost.
TEST_F(PlayerRecordOperationsTest, MatchesCountUnderTheirStatsMode) {
  auto* stats = Hub().PlayerStatsController;
  const std::pair<GM, CashRallyTaskMode> modes[] = {
      {GM::Hunt, CashRallyTaskMode::Hunt},          {GM::HardcoreHunt, CashRallyTaskMode::Hunt},
      {GM::Coop, CashRallyTaskMode::Coop},          {GM::Try, CashRallyTaskMode::Hunt},
      {GM::AdvancedTry, CashRallyTaskMode::Hunt},   {GM::SurvivorIO, CashRallyTaskMode::Survive},
      {GM::IntroTutorial, CashRallyTaskMode::Hunt}, {GM::BounterHunter, CashRallyTaskMode::BountyHunt},
      {GM::None, CashRallyTaskMode::Hunt},          {static_cast<GM>(42), CashRallyTaskMode::Hunt}};
  for (auto [mode, family] : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    int before = stats->GetModeData(static_cast<int>(family)).Play;
    // A match raises Play by one whether it was won or lost; the second argument decides about
    // Win, as the two Coop matches further down show.
    stats->GameCompleted(mode, true, 1);
    EXPECT_EQ(stats->GetModeData(static_cast<int>(family)).Play, before + 1);
  }
  EXPECT_EQ(stats->PlayerStatsData.Data.PlayerStats->size(), 4u);  // one entry per family
  // Total trophies add up over the family, 12 + 12 + 5 = 29, while MaxTrophy keeps the best single
  // gain, 12. HardcoreHunt feeds the same entry as Hunt.
  stats->TrophyGained(GM::Hunt, 12, false);
  stats->TrophyGained(GM::HardcoreHunt, 12, false);
  stats->TrophyGained(GM::Hunt, 5, false);
  EXPECT_EQ(stats->GetModeData(GM::Hunt).TotalTrophy, 29);
  EXPECT_EQ(stats->GetModeData(GM::Hunt).MaxTrophy, 12);
  stats->GameCompleted(GM::Coop, false, 1);
  // One Coop match was won in the loop above and this one was lost, which gives 1 win in 2 plays.
  EXPECT_EQ(stats->GetModeData(GM::Coop).Win, 1);
  EXPECT_EQ(stats->GetModeData(GM::Coop).Play, 2);
}

TEST_F(PlayerRecordOperationsTest, CountingSavesOnlyWhereItSaysSo) {
  LoadNewPlayer();
  // Created after loading, so the first saves of the new player do not appear in the counts.
  RecordsServerCallsSpy spy;
  auto* stats = Hub().PlayerStatsController;
  // Trophies change the record in memory without a save. They travel with the next save, because a
  // save sends the record as a whole, so a caller that counts nothing else afterwards has to save
  // on its own.
  stats->TrophyGained(GM::Hunt, 4, false);
  EXPECT_TRUE(spy.SavesOf("Player_Stats_Data").empty());
  stats->GameCompleted(GM::Hunt, true, 1);
  stats->GameWon(GM::Coop, 2);
  stats->HeroUnlocked();
  auto saves = spy.SavesOf("Player_Stats_Data");
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves.back()["UnlockedHero"], 1);
  EXPECT_EQ(saves.front()["PlayerStats"][0]["TotalTrophy"], 4);  // the first save carries the trophies
}

// Progress is the current counter minus the baseline taken by ResetPreDataAfterTaskClaimed. The
// counters themselves keep growing, so claiming a task costs the player no statistics.
TEST_F(PlayerRecordOperationsTest, ANewBaselineZeroesProgressUntilACounterGrows) {
  LoadNewPlayer();
  RecordsServerCallsSpy spy;
  auto* stats = Hub().PlayerStatsController;
  stats->TrophyGained(GM::Hunt, 8, false);
  stats->GameCompleted(GM::Hunt, true, 3);
  stats->HeroUnlocked();
  stats->ResetPreDataAfterTaskClaimed();
  using TT = CashRallyTaskTypes;
  for (TT t : {TT::Play, TT::Win, TT::TotalTrophy, TT::MaxTrophy, TT::UnlockHero})
    EXPECT_EQ(stats->GetCurrentPRogress(CashRallyTaskMode::Hunt, t), 0) << static_cast<int>(t);
  stats->TrophyGained(GM::Hunt, 11, false);
  // The best gain was 8 when the baseline was taken and is now 11, so the progress is 3. The total
  // went from 8 to 19, which gives 11. A later gain of 8 or less would not move MaxTrophy at all.
  EXPECT_EQ(stats->GetCurrentPRogress(CashRallyTaskMode::Hunt, TT::MaxTrophy), 3);
  EXPECT_EQ(stats->GetCurrentPRogress(CashRallyTaskMode::Hunt, TT::TotalTrophy), 11);

  // A record without its unlock baseline (after ResetData, or stored so) reads the baseline as 0.
  stats->ResetData();
  EXPECT_FALSE(stats->PlayerStatsData.Data.InitialData.has_value());
  stats->HeroUnlocked();
  EXPECT_EQ(stats->GetStartingData(CashRallyTaskMode::Hunt, TT::UnlockHero), 0);
  EXPECT_EQ(stats->GetCurrentPRogress(CashRallyTaskMode::All, TT::UnlockHero), 1);
  stats->ResetPreDataAfterTaskClaimed();
  // Taking a new baseline fills in the missing list again, with the current count of one unlocked
  // hero.
  EXPECT_EQ(stats->PlayerStatsData.Data.InitialData, std::vector<int>{1});
}

TEST_F(PlayerRecordOperationsTest, TheProfileReadsPreferencesAndRecords) {
  auto* object = engine::GameObject::Create("Profile");
  auto* profile = object->AddComponent<PlayerStatsController>();
  EXPECT_EQ(PlayerStatsController::Instance(), profile);
  auto* second = engine::GameObject::Create("Profile2");
  second->AddComponent<PlayerStatsController>();
  // The first component created stays the instance; a second one does not replace it.
  EXPECT_EQ(PlayerStatsController::Instance(), profile);

  profile->SetHighestTrophy(8);
  profile->SetHighestTrophy(5);
  // A lower value is ignored, so this setter can be called with any result. The play time below is
  // added up instead.
  EXPECT_EQ(profile->GetCurrentHighestTrophy(), 8);
  profile->IncreaseTotalPlayTime(70);
  profile->IncreaseTotalPlayTime(5);
  EXPECT_EQ(profile->GetTotalPlayTime(), 75);
  profile->IncreaseHuntModeFirstPlaceCount();
  EXPECT_EQ(profile->GetHuntModeFirstPlaceCount(), 1);
  profile->IncreaseCoopPlayCount();
  EXPECT_EQ(profile->GetTotalPlayedCoopCount(), 1);

  EXPECT_EQ(profile->GetMostPlayedCharacter(), "");
  struct Case {
    const char* Stored;
    const char* Expected;
  };
  // Ana and Bo both occur twice in the first case, and the tie goes to the name seen first. The
  // leading and trailing commas produce empty pieces, which must not count: there are two of them
  // as well, and the first comes before Ana, so they would win that tie.
  const Case cases[] = {{",Ana,Bo,Bo,Ana,", "Ana"}, {"Bo,Ana,Ana", "Ana"}, {",,", ""}, {"Cy", "Cy"}};
  for (const Case& c : cases) {
    // Written directly under the preference key, because the normal setter only appends and could
    // not produce these texts.
    engine::PlayerPrefs::SetString("PlayedCharacters", c.Stored);
    EXPECT_EQ(profile->GetMostPlayedCharacter(), c.Expected) << c.Stored;
  }
  // Appends to "Cy", the text left behind by the last case of the loop, so reordering the cases
  // changes the expected result.
  profile->AddMostPlayedCharacter("Bo");
  EXPECT_EQ(PlayerPrefsManager::PlayedCharacters(), "Cy,Bo");
}

TEST_F(PlayerRecordOperationsTest, UnlockedHuntersCountsCatalogueHeroesWithAnEntry) {
  auto* data = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  ASSERT_TRUE(ContentLoader::LoadInto(*data, engine::Application::ContentPath()).empty());
  const auto& catalogue = data->CharacterDatas();
  ASSERT_GE(catalogue.size(), 2u);
  auto* profile = engine::GameObject::Create("Profile")->AddComponent<PlayerStatsController>();
  auto* heroes = Hub().HeroProgressDataController;
  // An entry counts when its id is in the catalogue, whatever its level. "NULL" and "999" are no
  // catalogue heroes, so one of the three entries is counted.
  heroes->GetPlayerCharacterDatas() = {{catalogue[0].CharacterID, 0, 0}, {"NULL", 0, 0}, {"999", 0, 0}};
  EXPECT_EQ(profile->GetUnlockedHuntersCount(), 1);
  heroes->SetPlayerCharacterData(catalogue[1].CharacterID, 1, 0);
  EXPECT_EQ(profile->GetUnlockedHuntersCount(), 2);
}

// The last argument of SetPlayerQuestsData chooses between adding and replacing, and the one
// before it claims. The amount runs 3, then 3 + 2 = 5, then replaced by 4, then 4 + 0 with the
// claim, then 4 + 1 = 5. Passing false for the claim later does not take it back.
TEST_F(PlayerRecordOperationsTest, QuestProgressClaimsAndPeriodRenewal) {
  auto* quests = Hub().QuestsDataController;
  using QS = Enums::QuestSaveType;
  const auto kill = Enums::QuestType::EnemyKill;
  quests->SetPlayerQuestsData(kill, QS::SP_Daily, "Kill:Puffo", 3, false, true);
  quests->SetPlayerQuestsData(kill, QS::SP_Daily, "Kill:Puffo", 2, false, true);
  EXPECT_EQ(quests->GetPlayerQuestData(0).CurrentAmount, 5);
  quests->SetPlayerQuestsData(kill, QS::SP_Daily, "Kill:Puffo", 4, false, false);
  EXPECT_EQ(quests->GetPlayerQuestData(0).CurrentAmount, 4);
  quests->SetPlayerQuestsData(kill, QS::SP_Daily, "Kill:Puffo", 0, true, true);
  quests->SetPlayerQuestsData(kill, QS::SP_Daily, "Kill:Puffo", 1, false, true);
  EXPECT_TRUE(quests->GetPlayerQuestData(0).IsClaim);  // never cleared
  EXPECT_EQ(quests->GetPlayerQuestData(0).CurrentAmount, 5);
  // The same conditions under other save types are other quests.
  for (QS type : {QS::SP_Weekly, QS::General, QS::SP_Coop, QS::SP_Hunt, QS::General})
    quests->SetPlayerQuestsData(kill, type, "Kill:Puffo", 1, type == QS::SP_Hunt, true);
  // A quest is identified by its save type along with its conditions. General occurs twice in the
  // loop, so its second call adds to the first entry and five quests remain, not six.
  ASSERT_EQ(quests->QuestsData.Data.QuestsDatas.size(), 5u);
  EXPECT_TRUE(quests->GetPlayerQuestData(4).IsClaim);  // a first call that claims
  EXPECT_EQ(quests->GetPlayerQuestData(QS::General).at(0).CurrentAmount, 2);
  EXPECT_EQ(quests->GetPlayerQuestData(99).Conditionals, std::nullopt);  // no such entry

  struct Case {
    Enums::Recurrence Recurrence;
    std::vector<QS> Left;
  };
  // Monthly renewal removes the quests saved as General. The Coop and Hunt quests belong to no
  // period and survive all three.
  const Case cases[] = {{Enums::Recurrence::Monthly, {QS::SP_Daily, QS::SP_Weekly, QS::SP_Coop, QS::SP_Hunt}},
                        {Enums::Recurrence::Daily, {QS::SP_Weekly, QS::General, QS::SP_Coop, QS::SP_Hunt}},
                        {Enums::Recurrence::Weekly, {QS::SP_Daily, QS::General, QS::SP_Coop, QS::SP_Hunt}}};
  // Removal destroys entries, so each case starts again from this copy. The remaining types are
  // compared in order, which also shows that the rest of the list is not rearranged.
  const PlayerQuestsData full = quests->QuestsData.Data;
  for (const Case& c : cases) {
    quests->QuestsData.Data = full;
    quests->RemoveRecurrenceQuestData(c.Recurrence);
    std::vector<QS> left;
    for (const auto& q : quests->QuestsData.Data.QuestsDatas) left.push_back(q.QuestSaveType);
    EXPECT_EQ(left, c.Left) << static_cast<int>(c.Recurrence);
  }
}

TEST_F(PlayerRecordOperationsTest, AStoredQuestsRecordWithoutAListTakesProgress) {
  LoadNewPlayer();
  // The record exists but its list is null, which is different from a missing record. It has to
  // load as an empty list, and the state must be Loaded, so that progress can be added and saved.
  WriteRaw("Player_Quest_Data", R"({"QuestsDatas":null})");
  RestartApp();
  LoadNewPlayer();
  // Created after the restart and the second load, so the one save counted below is the explicit
  // one.
  RecordsServerCallsSpy spy;
  auto* quests = Hub().QuestsDataController;
  EXPECT_EQ(quests->LoadState(), RecordLoadState::Loaded);
  quests->SetPlayerQuestsData(Enums::QuestType::PlayerEvents, Enums::QuestSaveType::General, "Play:1", 1, false, true);
  quests->SavePlayerQuestData();
  auto saves = spy.SavesOf("Player_Quest_Data");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["QuestsDatas"].size(), 1u);
}

TEST_F(PlayerRecordOperationsTest, ShopCountsPerSectionAndKey) {
  auto* shop = Hub().ShopDataController;
  using SC = Enums::ShopContentType;
  // The two lookups differ for an unknown item: -1 for purchases, 0 for watched ads. A caller must
  // not take the -1 for a count.
  EXPECT_EQ(shop->GetShopDataBuyCount(SC::Daily, "gems_1"), -1);
  EXPECT_EQ(shop->GetShopRewardedWatchCount(SC::Daily, "gems_1"), 0);
  shop->SetShopData(SC::Daily, "gems_1");
  shop->SetShopData(SC::Daily, "gems_1");
  shop->SetShopData(SC::Weekly, "gems_1");
  EXPECT_EQ(shop->GetShopDataBuyCount(SC::Daily, "gems_1"), 2);
  // An index is the entry's position in the whole purchase list, not within its section. The daily
  // entry holds position 0, so the weekly one is at 1, and removing entries shifts the later ones.
  EXPECT_EQ(shop->GetShopDataBuyIndex(SC::Weekly, "gems_1"), 1);
  shop->RemoveShopData(SC::Daily);
  EXPECT_EQ(shop->GetShopDataBuyCount(SC::Daily, "gems_1"), -1);
  EXPECT_EQ(shop->GetShopDataBuyCount(SC::Weekly, "gems_1"), 1);

  shop->SetShopRewardedData(SC::Daily, "ad_box");
  // Pushed directly, because the setter would raise the count of the existing entry instead of
  // adding a second one.
  shop->ShopData.Data.ShopRewardedData.push_back({5, "ad_box", SC::Daily});  // a second entry of the item
  shop->SetShopRewardedData(SC::Weekly, "ad_box");
  shop->RemoveShopRewardedSingleData(SC::Daily, "ad_box");
  ASSERT_EQ(shop->ShopData.Data.ShopRewardedData.size(), 2u);
  // The count tells which duplicate was removed: 1 belongs to the first entry and 5 to the one
  // pushed later. The lookup and the removal therefore pick different entries while duplicates
  // exist.
  EXPECT_EQ(shop->GetShopRewardedWatchCount(SC::Daily, "ad_box"), 1);  // the later one went
  shop->RemoveShopRewardedData(SC::Weekly);
  EXPECT_EQ(shop->GetShopRewardedWatchIndex(SC::Weekly, "ad_box"), -1);
  EXPECT_EQ(shop->GetShopRewardedWatchCount(SC::Daily, "ad_box"), 1);
}

// A kill is added to the general, daily and weekly lists at once, and a missing enemy is appended
// with claim value 0. General goes from 10 to 12, and weekly from 7 to 9. Claims are kept per
// list, so the same kill can count towards a reward in all three.
TEST_F(PlayerRecordOperationsTest, BestiaryHuntsAddToEveryListAndAClaimResetsOne) {
  LoadNewPlayer();
  RecordsServerCallsSpy spy;
  auto* bestiary = Hub().BestiaryDataController;
  using R = Enums::Recurrence;
  const auto puffo = Enums::EnemyName::Puffo, birdy = Enums::EnemyName::Birdy;
  bestiary->BestiaryData.Data.BestiaryGeneralData = {{10, 1, puffo}};
  bestiary->BestiaryData.Data.BestiaryWeeklyData = {{7, 1, puffo}};
  bestiary->SetPlayerBestiaryHuntValue(2, puffo);
  bestiary->SetPlayerBestiaryHuntValue(3, birdy);
  auto entry = [&](R r, Enums::EnemyName e) { return RecordJson::ToText(bestiary->GetPlayerBestiaryData(r, e)); };
  auto text = [](CS_BestiaryData d) { return RecordJson::ToText(d); };
  EXPECT_EQ(entry(R::General, puffo), text({12, 1, puffo}));
  EXPECT_EQ(entry(R::Daily, puffo), text({2, 0, puffo}));
  EXPECT_EQ(entry(R::Daily, birdy), text({3, 0, birdy}));
  // Claiming sets the hunt count of that list to 0 and stores the given claim value in place of
  // the old one: the weekly entry goes from 9 kills and claim 1 to 0 and 2.
  bestiary->SetPlayerBestiaryClaimValue(R::Weekly, puffo, 2);
  bestiary->SetPlayerBestiaryClaimValue(R::Weekly, Enums::EnemyName::Greeny, 1);  // no entry: nothing
  bestiary->SetPlayerBestiaryClaimValue(R::Monthly, puffo, 5);                    // no such list
  EXPECT_EQ(entry(R::Weekly, puffo), text({0, 2, puffo}));
  EXPECT_EQ(entry(R::General, puffo), text({12, 1, puffo}));
  // Puffo and Birdy. The claim for Greeny above added no entry, since only a hunt creates one.
  EXPECT_EQ(bestiary->GetPlayerBestiaryData(R::Weekly)->size(), 2u);
  EXPECT_EQ(entry(R::Monthly, puffo), text({0, 0, puffo}));
  // For a period without a list, the lookup by enemy still returns a zeroed entry, but the lookup
  // of the list returns a null pointer, which a caller has to check before using it.
  EXPECT_EQ(bestiary->GetPlayerBestiaryData(R::Monthly), nullptr);
  // Saved only through the bestiary function.
  bestiary->SavePlayerBestiaryData(R::General, false);
  EXPECT_TRUE(spy.SavesOf("Player_Bestiary_Data").empty());
  ASSERT_EQ(spy.BestiarySaves.size(), 1u);
  // General is the list named in the call, yet the whole raw record is handed over.
  EXPECT_EQ(RecordJson::ToText(spy.BestiarySaves[0].Data), RecordJson::ToText(bestiary->GetRawCloudData()));
}

// The active season id selects the entry, then the track id selects its flags. Each step may find
// nothing, and IsRewardClaimed answers false then instead of failing.
TEST_F(PlayerRecordOperationsTest, SeasonClaimFlagsAreFalseOutsideTheStoredOnes) {
  auto* pass = Hub().SeasonPassProgressController;
  Hub().PlayerProgressDataController->SetPlayerProgressData(Enums::PlayerSavedDataType::ActiveSeasonID, 5);
  SingleSeasonTrackData free;
  free.TrackId = 0;
  free.Progress = std::vector<bool>{true, false, true, false, false};
  pass->SeasonPassData.Data.Progress =
      std::vector<SingleSeasonData>{{4, 0, std::nullopt}, {5, 9, std::vector<SingleSeasonTrackData>{free}}};
  EXPECT_TRUE(pass->IsRewardClaimed(0, 0));
  EXPECT_TRUE(pass->IsRewardClaimed(0, 2));
  EXPECT_FALSE(pass->IsRewardClaimed(0, 1));
  // The track has five flags, 0 to 4. Indexing a vector outside its size is undefined, so both
  // ends have to be checked before the flag is read.
  EXPECT_FALSE(pass->IsRewardClaimed(0, 7));   // past the flags
  EXPECT_FALSE(pass->IsRewardClaimed(0, -1));  // before them
  EXPECT_FALSE(pass->IsRewardClaimed(1, 0));   // no premium track
  ASSERT_NE(pass->GetRelatedTrackData(0), nullptr);
  EXPECT_EQ(pass->GetRelatedTrackData(0)->Progress->size(), 5u);
  EXPECT_EQ(pass->GetRelatedTrackData(1), nullptr);
  // Switching the active season moves the same question to the entry of season 4, whose track list
  // is absent and not just empty.
  Hub().PlayerProgressDataController->SetPlayerProgressData(Enums::PlayerSavedDataType::ActiveSeasonID, 4);
  EXPECT_FALSE(pass->IsRewardClaimed(0, 0));  // the season has no track list
}

TEST_F(PlayerRecordOperationsTest, AMissingSeasonRecordIsSavedEmptyOnlyWhenTheProgressRecordWasLoaded) {
  LoadNewPlayer();
  // The test needs a running season in the configured calendar; with id 0 there would be none to
  // start in the second half.
  ASSERT_NE(RemoteConfigDataManager::Instance()->GetActiveSeasonId(), 0);
  auto* pass = Hub().SeasonPassProgressController;
  // The new player's season start ends with a reload and a save of the record: let it land first.
  ASSERT_TRUE(PumpUntil([&] { return pass->GetPlayerProgressData(-1) != nullptr; }));
  // The entry can be visible before the season start has issued its save. One more step lets that
  // happen, so the drain has something to wait for and the save does not reach the spy below.
  engine::Engine::Step();
  ASSERT_TRUE(DrainSaves());
  {
    // A returning player: the progress record was loaded, a season is active.
    RecordsServerCallsSpy spy;
    // An entry in CloudDataResults is what tells Init that the progress record was loaded. Its
    // content is a default record, because only its presence matters here.
    Hub().CloudDataResults["Player_Progress_Data"] = RecordJson::ToText(PlayerProgressData{});
    pass->Init(false);
    EXPECT_TRUE(spy.NewSeasons.empty());
    // Saved (a save never drops what the server holds, so its entries stay in the copy sent).
    EXPECT_EQ(spy.SavesOf("Player_Season_Pass_Data").size(), 1u);
  }
  {
    // Without the progress record: the server is asked to start the calendar's season.
    RecordsServerCallsSpy spy;
    // With the entry gone, Init cannot rely on the player's progress. It asks for the season by
    // the calendar's id and saves nothing, so an empty record is not sent.
    Hub().CloudDataResults.erase("Player_Progress_Data");
    pass->Init(false);
    EXPECT_EQ(spy.NewSeasons,
              std::vector<std::string>{std::to_string(RemoteConfigDataManager::Instance()->GetActiveSeasonId())});
    EXPECT_TRUE(spy.SavesOf("Player_Season_Pass_Data").empty());
  }
}

// The service holds the bank: an item use and the Hammer are its calls, and the record comes back
// from it; the client changes nothing of its own.
TEST_F(PlayerRecordOperationsTest, PiggyItemsAndAHammerAreTheServicesCalls) {
  LoadNewPlayer();
  RecordsServerCallsSpy spy;
  auto* piggy = Hub().PiggyBankController;
  // A reference to the live record, so the checks below see any change the controller makes to it.
  // The saving of 2.5 with multiplier 2 gives the 5 dollars expected later.
  PiggyBankData& bank = piggy->PiggyBankData.Data;
  bank.TotalSaving = 2.5f;
  bank.RewardMultiplier = 2;
  EXPECT_EQ(piggy->GetInventoryItemData(PiggyBankInventoryType::Beefy).Amount, 0);  // added in memory
  EXPECT_EQ(bank.InventoryItems->size(), 1u);
  piggy->GetInventoryItemData(PiggyBankInventoryType::Hammer).Amount = 1;
  piggy->GetInventoryItemData(PiggyBankInventoryType::Nerdy).Amount = 1;

  // Not enough: logged, nothing asked.
  engine::LogCapture log;
  // The Beefy entry was created with amount 0 by the lookup above, and one item is needed. The
  // refusal happens on the client before the service is called.
  EXPECT_FALSE(Await(piggy->InventoryUsed(PiggyBankInventoryType::Beefy, 1)));
  EXPECT_TRUE(log.Contains("Cannot use inventory Item. Not enough item"));
  EXPECT_TRUE(spy.PiggyItemUses.empty());

  EXPECT_TRUE(Await(piggy->InventoryUsed(PiggyBankInventoryType::Nerdy, 1)));
  EXPECT_EQ(spy.PiggyItemUses, std::vector<int>{static_cast<int>(PiggyBankInventoryType::Nerdy)});
  EXPECT_FLOAT_EQ(bank.RewardMultiplier, 2) << "the service applies it; the client does not";

  // The break fails: the saving and the Hammer stay, nothing is saved.
  spy.CreditSucceeds = false;
  // Counted here so that both the failed and the successful break can be checked for adding no
  // save of their own.
  const size_t savesBefore = spy.SavesOf("Player_PiggyBank_Data").size();
  // The earlier message is removed, so the error looked for below has to come from the failed
  // break.
  log.Clear();
  EXPECT_FALSE(Await(piggy->InventoryUsed(PiggyBankInventoryType::Hammer, 1)));
  EXPECT_EQ(spy.DollarCredits, std::vector<float>{5.0f}) << "the amount shown: saving x multiplier";
  EXPECT_EQ(spy.DollarCreditSources, std::vector<std::string>{"piggy"});
  EXPECT_EQ(spy.PiggyBreaks, std::vector<std::string>{bank.BankStartTime.value_or("")}) << "named by its start";
  EXPECT_FLOAT_EQ(bank.TotalSaving, 2.5f);
  EXPECT_EQ(piggy->GetInventoryItemData(PiggyBankInventoryType::Hammer).Amount, 1);
  EXPECT_EQ(spy.SavesOf("Player_PiggyBank_Data").size(), savesBefore);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the credit of 5 USD failed"));

  spy.CreditSucceeds = true;
  EXPECT_TRUE(Await(piggy->InventoryUsed(PiggyBankInventoryType::Hammer, 1)));
  // The failed attempt counts as well: the service was asked both times, and the retry was
  // possible because the Hammer had not been used up.
  EXPECT_EQ(spy.PiggyBreaks.size(), 2u);
  EXPECT_EQ(spy.SavesOf("Player_PiggyBank_Data").size(), savesBefore) << "the service resets its own bank";
}

TEST_F(PlayerRecordOperationsTest, CashRallyIdsAreListedOnceAndAnEmptyReloadStillTellsTheCards) {
  LoadNewPlayer();
  auto* rally = Hub().CashRallyProgressController;
  EXPECT_FALSE(rally->IsCashRallyTaskClaimed(3));
  // ResetNext adds the id to the claimed list. Calling it again for the same id still succeeds but
  // leaves the list unchanged, so a repeated call does no harm.
  EXPECT_TRUE(Await(rally->ResetNext(3)));
  EXPECT_TRUE(Await(rally->ResetNext(3)));
  EXPECT_EQ(rally->GetPlayerProgressData(), std::vector<int>{3});
  EXPECT_TRUE(rally->IsCashRallyTaskClaimed(3));
  int events = 0;
  auto sub = CloudSaveController::OnCashRallyDataUpdated.Subscribe([&] { ++events; });
  WriteRaw("Player_Cash_Rally_Data", "not a record");
  // Text that cannot be read counts as Missing. The event is raised all the same, so listeners are
  // not left waiting, and the ids already held are not replaced by an empty list.
  EXPECT_EQ(Await(rally->UpdateData()), RecordReadOutcome::Missing);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(rally->IsCashRallyTaskClaimed(3));  // the held record stays
}

// Saves of one record must land in the order they were made. If an earlier one could land after
// the awaited one, the stored list would be shorter than five.
TEST_F(PlayerRecordOperationsTest, PerKillSavesLandInOrderBeforeTheAwaitedEndOfMatchSave) {
  LoadNewPlayer();
  auto* session = Hub().LastSessionDataController;
  // Refers to the live record, so each push below is part of the next save without copying
  // anything back.
  PlayerLastSessionData& d = session->LastSessionData.Data;
  d.SessionId = "match-1";
  // The list is optional and has to be given a value before the loop appends to it through the
  // arrow operator.
  d.KilledBossData = std::vector<PlayerLastSessionKilledBoss>{};
  session->SaveLastSesionData();
  for (int kill = 1; kill <= 5; ++kill) {
    d.KilledBossData->push_back({kill * 10, 0.05f * kill});
    session->SaveLastSesionData();  // not awaited
  }
  // Waiting for the last save is enough: the ones started in the loop come before it, so the store
  // then holds the complete match.
  ASSERT_TRUE(Await(session->SaveLastSesionData()));
  auto stored = Stored("Player_LastSession_Data");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["SessionId"], "match-1");
  ASSERT_EQ((*stored)["KilledBossData"].size(), 5u);
  // The fifth kill, at index 4, was recorded with time 5 * 10 = 50.
  EXPECT_EQ((*stored)["KilledBossData"][4]["KillTime"], 50);
}

}  // namespace
