// The parse of the 25 remote keys into their records and the manager's queries.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "tests/services/RemoteConfigTestScene.h"
#include "tests/support/TestNames.h"

namespace {

// Texts from a JSON object of key -> value; keys not named keep "{}".
RemoteConfigTexts TextsFrom(const std::string& json) {
  // Each field starts as "{}" and only the named keys are replaced. A string value is taken as the
  // text itself, anything else is dumped back to JSON, so tests can write nested objects without
  // escaping them.
  RemoteConfigTexts texts;
  auto root = engine::json::Parse(json);
  EXPECT_TRUE(root && root->is_object()) << json;
  if (!root) return texts;
  for (auto it = root->begin(); it != root->end(); ++it) {
    std::string* field = texts.Find(it.key());
    // A key that Find does not know fails the test, so a misspelt key cannot pass as one that was
    // left out.
    EXPECT_NE(field, nullptr) << it.key();
    if (field) *field = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  }
  return texts;
}

// A file that cannot be opened gives an empty text, which is not JSON and so stops the caller at
// its parse check.
std::string ReadContent(const std::string& file) {
  std::ifstream in(engine::Application::ContentPath() / "remote_config" / file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The keys in the order the manager parses them.
const std::vector<std::string> kParseOrder = {"GameConfig",
                                              "RemoteGameModeData",
                                              "RemoteGameModeDataSurvive",
                                              "InGameMiniBossData",
                                              "InGameCashRewardData",
                                              "TrophyPassData",
                                              "SeasonPassData",
                                              "SeasonPassPremiumData",
                                              "InitialMatchsEnemyBalanceData",
                                              "RewardLadderData",
                                              "SeasonDateData",
                                              "WheelDatas",
                                              "BestiaryData",
                                              "AdvertisementTimeData",
                                              "LevelUpRequirementData",
                                              "RandomlyChestRemoteData",
                                              "RandomlyRemoteShopData_2",
                                              "RemoteShopUIData_2",
                                              "LeaderboardSeasonalRewardData",
                                              "CashRallyData",
                                              "RemoteHeroOfferInfo_2",
                                              "PiggyBankData",
                                              "PiggyWheelData"};

// Nothing is fetched here: tests hand texts to ParseAll directly, or set them on the controller
// and raise OnDatasFetched. ReadyCount starts after the services exist and counts one per finished
// parse.
class RemoteConfigDataManagerTest : public RemoteConfigTestScene {
 protected:
  void SetUp() override {
    RemoteConfigTestScene::SetUp();
    CreateServices();
    _ready = RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe([this] { ++ReadyCount; });
  }
  void TearDown() override {
    // Released before the base tears down, because the callback captures this fixture and the
    // event is static.
    _ready.Reset();
    RemoteConfigTestScene::TearDown();
  }
  int ReadyCount = 0;

 private:
  engine::Subscription _ready;
};

TEST_F(RemoteConfigDataManagerTest, ParsesEveryKeyInTheFixedOrder) {
  // Every key malformed: each is refused with its name, in parse order, and start-up still goes on.
  for (auto& k : RemoteConfigTexts::Keys()) Controller->*k.Text = "{not json";
  engine::LogCapture log;
  // The manager answers this event by parsing the texts held by the controller, so the refusals
  // are logged before Raise returns.
  RemoteConfigController::OnDatasFetched.Raise();

  std::vector<std::string> refused;
  for (auto& e : log.Entries()) {
    // With a start position of 0, rfind matches only at the beginning, which makes this a prefix
    // test that skips unrelated log lines.
    if (e.Text.rfind("Could not fetch remote data", 0) != 0) continue;
    // The key is the text between the first two quotes: from key "GameConfig" the result is
    // GameConfig.
    auto first = e.Text.find('"');
    refused.push_back(e.Text.substr(first + 1, e.Text.find('"', first + 1) - first - 1));
  }
  // All 25 texts are malformed but just 23 names are expected. WaveSpawnTimeRates and
  // AISelectCharacterData are not parsed here, so they are not refused either.
  EXPECT_EQ(refused, kParseOrder);
  EXPECT_TRUE(Manager->AreRemoteDataParsed);
  EXPECT_EQ(ReadyCount, 1);
}

TEST_F(RemoteConfigDataManagerTest, DuplicateServicesDestroyThemselvesAndParseNothing) {
  // Kept before the second CreateServices call, so that Instance() can be compared with the
  // manager that was there first.
  auto* first = Manager;
  CreateServices();  // a second start-up scene brings its own copies
  EXPECT_EQ(RemoteConfigDataManager::Instance(), first);
  // The event is raised once before the engine steps and once after. ReadyCount grows by one each
  // time, so a duplicate parses nothing, neither while it may still be waiting for its destruction
  // nor later.
  RemoteConfigController::OnDatasFetched.Raise();
  EXPECT_EQ(ReadyCount, 1);
  engine::Engine::Step();
  EXPECT_EQ(RemoteConfigDataManager::Instance(), first);
  RemoteConfigController::OnDatasFetched.Raise();
  EXPECT_EQ(ReadyCount, 2);
}

TEST_F(RemoteConfigDataManagerTest, MalformedKeyKeepsItsRecordWhileTheOthersParse) {
  float defaultMinTransfer = Manager->GameConfigData.MinTransfer;
  // A default of zero could not tell a record that was kept from one that was cleared, so the
  // comparison below needs a positive value.
  ASSERT_GT(defaultMinTransfer, 0) << "defaults.json should set the game config";

  struct Case {
    const char* Name;
    const char* GameConfigText;
  };
  // The cases fail at different depths: the syntax, the type of the root, the type of a field, and
  // the type of one list item. The third also has a valid MinReqVersionAND, which shows that a
  // refused record is dropped as a whole and its good fields are not applied.
  const Case cases[] = {
      {"not JSON", "{\"MinTransfer\": 3"},
      {"an array", "[1, 2]"},
      {"a text for a number", R"({"MinTransfer": "three", "MinReqVersionAND": "9.9.9"})"},
      {"an object for a list", R"({"MicroTaskPrices": {"a": 1}})"},
      {"a fraction for an int", R"({"DisableCancelTillLevel": 2.5})"},
      {"a list with an item of the wrong form", R"({"MicroTaskPrices": [1, "x"]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // One well-formed key goes along with the bad one, so each pass also checks that the refusal
    // does not stop the keys parsed after it.
    auto texts = TextsFrom(R"({"InGameCashRewardData": {"SpawnInterval": 12.5}})");
    texts.GameConfig = c.GameConfigText;
    engine::LogCapture log;
    int before = ReadyCount;
    Manager->ParseAll(texts);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Could not fetch remote data: key \"GameConfig\""));
    EXPECT_FLOAT_EQ(Manager->GameConfigData.MinTransfer, defaultMinTransfer);
    EXPECT_NE(Manager->GameConfigData.MinReqVersionAND, "9.9.9");
    EXPECT_FLOAT_EQ(Manager->GameCashRewardData.SpawnInterval, 12.5f);
    // A refused key still ends in one ready event; start-up waits for that event and must not hang
    // on bad data.
    EXPECT_EQ(ReadyCount, before + 1);
  }
}

TEST_F(RemoteConfigDataManagerTest, MissingKeyReadsAsAllZero) {
  // The defaults must have filled this record first, or finding it empty afterwards would prove
  // nothing.
  ASSERT_FALSE(Manager->PiggyBankData.RewardData.empty());
  // "{}" is a valid text, so unlike a malformed one it replaces the record, and the authored
  // values are lost to zeros and empty lists. With no season dates left, the active season becomes
  // -1.
  Manager->ParseAll(RemoteConfigTexts{});  // every key "{}"
  EXPECT_TRUE(Manager->PiggyBankData.RewardData.empty());
  EXPECT_TRUE(Manager->PiggyBankData.Items.empty());
  EXPECT_EQ(Manager->PiggyBankData.ExpireDuration, 0);
  EXPECT_FLOAT_EQ(Manager->PiggyBankData.DefaultSize, 0);
  EXPECT_FLOAT_EQ(Manager->InitialMatchsEnemyData.HuntEarlyEnemyDamageAmount, 0);
  EXPECT_TRUE(Manager->SeasonDateData.SeasonDates.empty());
  EXPECT_EQ(Manager->GetActiveSeasonId(), -1);
}

// The first mode is given by its name and the second by its number, 7, which is BounterHunter. The
// switch in GameConfig is set because GetModeData looks only in the list it selects.
TEST_F(RemoteConfigDataManagerTest, ReadsEnumsByNumberOrName) {
  Manager->ParseAll(TextsFrom(R"({"RemoteGameModeData": {"Modes": [
      {"ModeName": "A", "GameMode": "Coop", "MinTrophy": 3, "IsActive": true},
      {"ModeName": "B", "GameMode": 7, "MinTrophy": 9}]},
    "GameConfig": {"IsFirstGameModeData": true}})"));
  EXPECT_EQ(Manager->GetModeData(Enums::GameMode::Coop).ModeName, "A");
  EXPECT_EQ(Manager->GetModeData(Enums::GameMode::BounterHunter).MinTrophy, 9);
}

TEST_F(RemoteConfigDataManagerTest, UnparsedKeysKeepTheAuthoredValues) {
  auto rates = Manager->MapSpawnTimeRates.size();
  auto botModes = Manager->RemoteAISelectedCharacterData.Modes.size();
  // The text sent below has an empty list, so an authored list that was empty as well would make
  // the last check pass whatever ParseAll did.
  ASSERT_GT(botModes, 0u);
  // These two keys get their values from ApplyDefaults; ParseAll leaves them alone even when the
  // texts carry them.
  Manager->ParseAll(TextsFrom(R"({
    "WaveSpawnTimeRates": [{"MapName": "X", "AreasSpawnTimeRateData": []}],
    "AISelectCharacterData": {"Modes": []}})"));
  EXPECT_EQ(Manager->MapSpawnTimeRates.size(), rates);
  EXPECT_EQ(Manager->RemoteAISelectedCharacterData.Modes.size(), botModes);
}

TEST_F(RemoteConfigDataManagerTest, TrophyPathTakesOnlyItsOwnTypeNames) {
  // In this form an object names its type in "$type", and a list may be wrapped in an object whose
  // items sit under "$values". The names are accepted with or without an assembly after the comma,
  // and RoadValues is still a plain array.
  const char* annotated = R"({"TrophyPassData": {"$type": "RewardPath, Assembly-CSharp", "RoadValues": [3, 6],
    "PathRewards": {"$type": "System.Collections.Generic.List`1[[SingleRewardContent, Assembly-CSharp]], mscorlib",
      "$values": [{"$type": "SingleRewardContent", "Name": "N", "RewardContentType": 0,
        "Reward": {"$type": "SingleReward[]", "$values": [{"RewardType": 1, "MinAmount": 4, "MaxAmount": 4}]}}]}}})";
  Manager->ParseAll(TextsFrom(annotated));
  ASSERT_EQ(Manager->TrophyPathData.RoadValues, (std::vector<int>{3, 6}));
  ASSERT_EQ(Manager->TrophyPathData.PathRewards.size(), 1u);
  EXPECT_EQ(Manager->TrophyPathData.PathRewards[0].Reward.at(0).RewardType, Enums::RewardType::Diamond);

  // In turn: a foreign type, a wrapper around the plain number list, a known type in the wrong
  // place, a known name with a namespace put before it, and the root's type used for a list item.
  // A name must therefore fit its position as well as be known.
  const char* refused[] = {
      R"({"TrophyPassData": {"$type": "System.Diagnostics.Process, System", "RoadValues": [1]}})",
      R"({"TrophyPassData": {"RoadValues": {"$type": "System.Int32[]", "$values": [1]}}})",
      R"({"TrophyPassData": {"$type": "SingleReward", "RoadValues": [1]}})",
      R"({"TrophyPassData": {"$type": "Evil.RewardPath", "RoadValues": [1]}})",
      R"({"TrophyPassData": {"PathRewards": [{"$type": "RewardPath", "Name": "x"}]}})",
  };
  int ready = ReadyCount;
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    engine::LogCapture log;
    Manager->ParseAll(TextsFrom(text));
    EXPECT_TRUE(log.Contains("Could not fetch remote data: key \"TrophyPassData\""));
    // The road values are still those of the annotated text parsed above, so a refused text
    // changes nothing, whether it brought [1] or no road values.
    EXPECT_EQ(Manager->TrophyPathData.RoadValues, (std::vector<int>{3, 6}));
  }
  EXPECT_EQ(ReadyCount, ready + 5);
}

// ---- the real content files ----

class RemoteConfigContentTest : public RemoteConfigDataManagerTest,
                                public ::testing::WithParamInterface<const char*> {};

// A content file has to work both as the defaults and as a fetched configuration, so it goes
// through ApplyDefaults and then ParseAll, and the checks below run on the result.
TEST_P(RemoteConfigContentTest, ParsesWithoutWarningsAndMakesARealGame) {
  std::string text = ReadContent(GetParam());
  auto root = engine::json::Parse(text);
  ASSERT_TRUE(root && root->is_object());
  // The right size together with the presence of every known key means that the file has exactly
  // these keys and no stray one.
  ASSERT_EQ(root->size(), RemoteConfigTexts::KeyCount);
  for (auto& k : RemoteConfigTexts::Keys()) EXPECT_TRUE(root->contains(k.Key)) << k.Key;

  engine::LogCapture log;
  RemoteConfigTexts texts = TextsFrom(text);
  Manager->ApplyDefaults(texts);
  Manager->ParseAll(texts);
  // A key that was refused would only log a warning and keep its earlier record, so the later
  // checks could still pass; the log has to be checked too.
  for (auto& e : log.Entries()) EXPECT_LT(e.Level, engine::LogLevel::Warning) << e.Text;

  auto& m = *Manager;
  // The app starts: its version meets both minimums.
  EXPECT_EQ(m.GameConfigData.MinReqVersionAND, engine::Application::Version());
  EXPECT_EQ(m.GameConfigData.MinReqVersionIOS, engine::Application::Version());
  EXPECT_FALSE(m.GameConfigData.Maintenance);
  EXPECT_GT(m.GameConfigData.MagicalAtttak, 0);
  EXPECT_EQ(m.GameConfigData.MicroTaskPrices.size(), 5u);
  for (auto& link : {m.GameConfigData.CorvaniSignupURL, m.GameConfigData.CorvaniFirstTrade,
                     m.GameConfigData.CorvaniCopyID, m.GameConfigData.CorvaniCheckVerification})
    EXPECT_EQ(link.rfind("https://", 0), 0u) << link;

  // Every tuning factor is set.
  auto& b = m.InitialMatchsEnemyData;
  for (float f : {b.HuntEarlyBossDamageAmount, b.HuntEarlyEnemyDamageAmount, b.SurviveEarlyEnemyDamageAmount,
                  b.SurviveMidEnemyDamageAmount, b.SurviveEarlyEnemyLifeAmount, b.SurviveMidEnemyLifeAmount})
    EXPECT_GT(f, 0);
  EXPECT_GT(m.GameCashRewardData.SpawnInterval, 0);
  EXPECT_GT(m.GameCashRewardData.MinRewardAmount, 0);
  // The boss lists run in parallel: each entry of BossTime needs its own entry in BossHps and
  // BossRewards, and the scheduled count has to add up to TotalBoss.
  for (auto& boss : m.MiniBossData.MiniBossData) {
    EXPECT_EQ(boss.GetScheduledBossCount(), boss.TotalBoss);
    EXPECT_EQ(boss.BossHps.size(), boss.BossTime.size());
    EXPECT_EQ(boss.BossRewards.size(), boss.BossTime.size());
  }

  // Modes: the first modes exist and the bounty hunt has all seven tuning values.
  EXPECT_TRUE(m.GetGameModeData().FindMode(static_cast<Enums::GameMode>(m.GetFirstMode())));
  // The getters return plain numbers, so they are cast to the enum and looked up in the list that
  // is in use; a first mode missing from that list fails here.
  EXPECT_TRUE(m.GetGameModeData().FindMode(static_cast<Enums::GameMode>(m.GetFirstEventMode())));
  EXPECT_EQ(m.GetModeData(Enums::GameMode::BounterHunter).ModeFeatures.FeatureValues.size(), 7u);

  // A season runs today and for years to come; each season has both tracks with the same tiers.
  int today = m.GetActiveSeasonId();
  EXPECT_GT(today, 0);
  // Moving the clock to June 2030 checks that the calendar reaches that far, and also that a later
  // season has a larger ID.
  engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2030, 6, 1));
  EXPECT_GT(m.GetActiveSeasonId(), today);
  for (auto& s : m.SeasonDateData.SeasonDates) {
    // Track 0 is the free pass and track 1 the premium one. Their road values must be equal, and
    // each road value needs one reward at the same index.
    auto free = m.GetSeasonPassData(s.SeasonID, 0), premium = m.GetSeasonPassData(s.SeasonID, 1);
    EXPECT_GT(free.GetStepCount(), 0) << s.SeasonID;
    EXPECT_EQ(free.RoadValues, premium.RoadValues) << s.SeasonID;
    EXPECT_EQ(free.PathRewards.size(), free.RoadValues.size());
    EXPECT_EQ(premium.PathRewards.size(), premium.RoadValues.size());
  }

  EXPECT_EQ(m.TrophyPathData.PathRewards.size(), m.TrophyPathData.RoadValues.size());
  EXPECT_EQ(m.RewardLadderPathData.PathRewards.size(), 11u);
  EXPECT_GE(m.BestiaryRewardData.BestiaryRandomDatas.size(), 3u);
  for (auto& task : m.BestiaryRewardData.BestiaryGeneralData) EXPECT_EQ(task.GetMilestoneCount(), 3);
  EXPECT_GT(m.GetWheelData(Enums::WheelType::Premium).GetSliceCount(), 0);
  EXPECT_GT(m.PiggyWheelData.GetSliceCount(), 0);
  EXPECT_FALSE(m.LevelUpRequirementData.LevelUpRequirementDatas.empty());
  EXPECT_GT(m.PiggyBankData.DefaultSize, 0);
  EXPECT_GT(m.PiggyBankData.FlashEffect, 0);
  for (auto type : m.RandomlyRemoteShopData.VisibleContentTypes) {
    const auto* section = m.RandomlyRemoteShopData.FindShopData(type);
    // This stops the test instead of only recording a failure, because the section is dereferenced
    // in the loop below.
    ASSERT_NE(section, nullptr);
    // A slot picks its reward from its candidates, so one with none would have nothing to offer.
    for (auto& slot : section->RandomlyRewardShopDataLists) EXPECT_GT(slot.GetCandidateCount(), 0);
  }
  EXPECT_FALSE(m.CashRallyRemoteData.Tasks.empty());
  EXPECT_NE(m.CashRallyRemoteData.FindTask(0), nullptr);
}

// The authored values match the design data they tune: every area's remote rates cover its waves, and
// every season of the calendar is a season of the design data.
TEST_F(RemoteConfigDataManagerTest, DefaultsAgreeWithTheDesignData) {
  auto read = [](const char* file) {
    std::ifstream in(engine::Application::ContentPath() / "design" / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return engine::json::Parse(s.str());
  };
  auto waves = read("waves.json");
  auto seasons = read("seasons.json");
  // Both files are dereferenced below; a missing or malformed one gives a null result and ends the
  // test here.
  ASSERT_TRUE(waves && seasons);

  // The loops below check nothing when the list is empty, so an empty list has to fail by itself.
  ASSERT_FALSE(Manager->MapSpawnTimeRates.empty());
  for (auto& map : Manager->MapSpawnTimeRates) {
    for (auto& area : map.AreasSpawnTimeRateData) {
      const engine::Json* design = nullptr;
      for (auto& w : (*waves)["WavesDatas"])
        if (w["WaveName"] == area.AreaName) design = &w;
      // A remote area without a design entry of exactly the same name fails here, before the
      // pointer is used.
      ASSERT_NE(design, nullptr) << area.AreaName;
      // One rate per designed wave: fewer would leave waves without a remote rate, and more would
      // point to waves that do not exist.
      EXPECT_EQ(static_cast<size_t>(area.GetWaveCount()), (*design)["SpawnAreaWavesData"].size()) << area.AreaName;
    }
  }
  std::set<int> designSeasons;
  for (auto& s : (*seasons)["SeasonsData"]) designSeasons.insert(s["SeasonId"].get<int>());
  // The check goes one way only: the design data may hold seasons that the calendar does not list.
  for (auto& s : Manager->SeasonDateData.SeasonDates) EXPECT_TRUE(designSeasons.count(s.SeasonID)) << s.SeasonID;
}

// Each file runs as its own test, so a bad one is reported by name and the other two still run.
INSTANTIATE_TEST_SUITE_P(Files, RemoteConfigContentTest,
                         ::testing::Values("production.json", "testing.json", "defaults.json"), testsupport::RowName());

// ---- queries ----

TEST_F(RemoteConfigDataManagerTest, ActiveSeasonAtTheEdgesOfTheCalendar) {
  // Now is 2026-12-27 12:00:00 UTC.
  struct Case {
    const char* Name;
    const char* Calendar;
    int Expected;
  };
  // An EndDate counts as midnight at the start of its day. At noon on the 27th, a season ending on
  // the 27th has been over for 12 hours, while one ending on the 28th has 12 hours left. The first
  // entry still running wins, so in the first case 1 and 2 are passed over and 3 is returned.
  const Case cases[] = {
      {"ended yesterday, ends today, ends in a week",
       R"([{"SeasonID": 1, "EndDate": "2026-12-26"}, {"SeasonID": 2, "EndDate": "2026-12-27"},
           {"SeasonID": 3, "EndDate": "2027-01-03"}])",
       3},
      {"ends tomorrow at midnight", R"([{"SeasonID": 4, "EndDate": "2026-12-28"}])", 4},
      {"list order decides, not dates", R"([{"SeasonID": 5, "EndDate": "2027-06-01"},
                                           {"SeasonID": 6, "EndDate": "2027-01-01"}])",
       5},
      {"empty calendar", "[]", -1},
      {"every season over", R"([{"SeasonID": 7, "EndDate": "2020-01-01"}])", -1},
      {"a date that is not a date is skipped", R"([{"SeasonID": 8, "EndDate": "someday"},
                                                  {"SeasonID": 9, "EndDate": "2027-02-01"}])",
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Manager->ParseAll(TextsFrom(std::string(R"({"SeasonDateData": {"SeasonDates": )") + c.Calendar + "}}"));
    EXPECT_EQ(Manager->GetActiveSeasonId(), c.Expected);
  }

  // Whole seconds: one second before the end the season runs, less than one second before it is over.
  Manager->ParseAll(TextsFrom(R"({"SeasonDateData": {"SeasonDates": [{"SeasonID": 10, "EndDate": "2026-12-28"}]}})"));
  engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2026, 12, 27, 23, 59, 59));
  EXPECT_EQ(Manager->GetActiveSeasonId(), 10);
  // Half a second remains, which is 0 whole seconds, so the season already counts as over; at
  // 23:59:59 exactly one whole second was left.
  engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2026, 12, 27, 23, 59, 59).AddSeconds(0.5));
  EXPECT_EQ(Manager->GetActiveSeasonId(), -1);
  engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2026, 12, 28));
  EXPECT_EQ(Manager->GetActiveSeasonId(), -1);
}

// Season 4 has different road values on its two tracks, so an answer taken from the wrong list
// would be noticed. Season 3 exists on the free track only.
TEST_F(RemoteConfigDataManagerTest, SeasonQueries) {
  Manager->ParseAll(TextsFrom(R"({
    "SeasonDateData": {"SeasonDates": [{"SeasonID": 4, "StartDate": "2026-10-01", "EndDate": "2027-01-01"}]},
    "SeasonPassData": {"SeasonData": [{"SeasonId": 3, "RoadValues": [1]}, {"SeasonId": 4, "RoadValues": [0, 10]}]},
    "SeasonPassPremiumData": {"SeasonData": [{"SeasonId": 4, "RoadValues": [0, 10, 20]}]}})"));
  EXPECT_EQ(Manager->GetSeasonPassData(4, 0).RoadValues, (std::vector<int>{0, 10}));
  EXPECT_EQ(Manager->GetSeasonPassData(4, 1).RoadValues, (std::vector<int>{0, 10, 20}));
  // Two unknown tracks, an unknown season, and season 3 on the premium track, where it is missing.
  // Each returns an empty path with SeasonId 0 instead of the nearest match, and asking it for a
  // reward gives null.
  for (auto [season, track] : {std::pair{4, 2}, {4, -1}, {5, 0}, {3, 1}}) {
    auto path = Manager->GetSeasonPassData(season, track);
    EXPECT_EQ(path.SeasonId, 0);
    EXPECT_EQ(path.GetStepCount(), 0);
    EXPECT_EQ(path.GetPathReward(0), nullptr);
  }
  EXPECT_EQ(Manager->GetCurrentActiveSeasonDate(4).StartDate, "2026-10-01");
  // An unknown season gives an empty entry, so callers can recognise it by SeasonID 0.
  EXPECT_EQ(Manager->GetCurrentActiveSeasonDate(9).SeasonID, 0);
  EXPECT_TRUE(Manager->GetCurrentActiveSeasonDate(9).EndDate.empty());
}

TEST_F(RemoteConfigDataManagerTest, GameModeQueriesFollowTheSwitch) {
  // Both lists are sent in both parses and only IsFirstGameModeData changes, so every difference
  // in the answers comes from the switch. FirstEventMode is returned as stored: 7 comes back
  // although the second list has no such mode.
  const char* lists = R"(
    "RemoteGameModeData": {"Modes": [{"ModeName": "Hunt", "GameMode": 0, "IsActive": true}], "FirstGameMode": 0,
                           "FirstEventMode": 5},
    "RemoteGameModeDataSurvive": {"Modes": [{"ModeName": "Survive", "GameMode": 5, "MinTrophy": 2, "IsActive": true}],
                                  "FirstGameMode": 5, "FirstEventMode": 7})";
  Manager->ParseAll(TextsFrom(std::string("{") + lists + R"(, "GameConfig": {"IsFirstGameModeData": true}})"));
  EXPECT_EQ(Manager->GetFirstMode(), 0);
  EXPECT_EQ(Manager->GetFirstEventMode(), 5);
  EXPECT_EQ(Manager->GetModeData(Enums::GameMode::Hunt).ModeName, "Hunt");

  Manager->ParseAll(TextsFrom(std::string("{") + lists + R"(, "GameConfig": {"IsFirstGameModeData": false}})"));
  EXPECT_EQ(Manager->GetFirstMode(), 5);
  EXPECT_EQ(Manager->GetFirstEventMode(), 7);
  EXPECT_EQ(Manager->GetModeData(Enums::GameMode::SurvivorIO).MinTrophy, 2);

  engine::LogCapture log;
  // Hunt is only in the first list, and the switch now selects the second. The lookup does not
  // fall back to the other list; it logs the miss and returns an empty mode.
  auto missing = Manager->GetModeData(Enums::GameMode::Hunt);
  EXPECT_TRUE(log.Contains("<color=#F8CF8B>Game mode not found"));
  EXPECT_EQ(missing.MinTrophy, 0);
  EXPECT_FALSE(missing.IsActive);
  EXPECT_TRUE(missing.ModeName.empty());
  // An empty mode has no feature values, so the fallback passed by the caller comes back.
  EXPECT_FLOAT_EQ(missing.ModeFeatures.GetFeatureValue(6, -1.0f), -1.0f);
}

TEST_F(RemoteConfigDataManagerTest, HeroOfferByModeAndPlayCount) {
  // An offer matches when both mode and match count are equal. The third row repeats the pair of
  // the first with hero 9, and the expected hero 4 shows that the first match wins.
  Manager->ParseAll(TextsFrom(R"({"RemoteHeroOfferInfo_2": {"HeroOffers": [
      {"GameMode": 0, "MatchCount": 3, "HeroId": 4, "IsRewarded": true},
      {"GameMode": 2, "MatchCount": 3, "HeroId": 5},
      {"GameMode": 0, "MatchCount": 3, "HeroId": 9}]}})"));
  struct Case {
    Enums::GameMode Mode;
    int Play;
    int Hero;
    bool Found;
  };
  const Case cases[] = {{Enums::GameMode::Hunt, 3, 4, true},
                        {Enums::GameMode::Coop, 3, 5, true},
                        {Enums::GameMode::Hunt, 2, 0, false},
                        {Enums::GameMode::SurvivorIO, 3, 0, false}};
  for (const Case& c : cases) {
    // A new capture for each case, so a miss logged by an earlier case is not counted for this
    // one.
    engine::LogCapture log;
    auto offer = Manager->GetActiveHeroOffer(c.Mode, c.Play);
    EXPECT_EQ(offer.HeroId, c.Hero);
    EXPECT_EQ(log.Contains("<color=#F8CF8B>Hero Offer not found"), !c.Found);
  }
}

TEST_F(RemoteConfigDataManagerTest, MicroTaskEarnedCashNeverReadsOutsideThePrices) {
  Manager->ParseAll(TextsFrom(R"({"GameConfig": {"MicroTaskPrices": [0.05, 0.25, 1, 12345678]}})"));
  // Steps count from 0, so with four prices 3 is the last valid one and 4 is already outside;
  // outside steps give "-1". Prices are written with seven significant digits, which turns
  // 12345678 into 1.234568E+07, while 1 stays "1" with no decimals.
  const std::pair<int, const char*> cases[] = {{0, "0.05"}, {1, "0.25"}, {2, "1"},   {3, "1.234568E+07"},
                                               {4, "-1"},   {-1, "-1"},  {100, "-1"}};
  for (auto [step, text] : cases) EXPECT_EQ(Manager->GetMicroTaskEarnedCash(step), text) << step;
}

// Two entries share type 1 and the first is returned. For a type that is not listed the wheel is
// empty and its type reads Normal, not the type asked for, so callers should test the slice count.
TEST_F(RemoteConfigDataManagerTest, WheelBySpinType) {
  Manager->ParseAll(TextsFrom(R"({"WheelDatas": {"Data": [
      {"WheelType": 1, "WheelRewards": [1, 2], "Probabilities": [0.5, 0.5]},
      {"WheelType": 1, "WheelRewards": [9]}]}})"));
  EXPECT_EQ(Manager->GetWheelData(Enums::WheelType::Premium).WheelRewards, (std::vector<int>{1, 2}));
  auto piggy = Manager->GetWheelData(Enums::WheelType::Piggy);
  EXPECT_EQ(piggy.GetSliceCount(), 0);
  EXPECT_EQ(piggy.WheelType, Enums::WheelType::Normal);
}

TEST_F(RemoteConfigDataManagerTest, SpawnTimeRatesByMapAndAreaIgnoringCase) {
  // Loaded through ApplyDefaults because ParseAll does not read this key.
  Manager->ApplyDefaults(TextsFrom(R"({"WaveSpawnTimeRates": [
      {"MapName": "Forest", "AreasSpawnTimeRateData": [{"AreaName": "North", "WaveTimeRates": [1, 2]}]},
      {"MapName": "forest", "AreasSpawnTimeRateData": [{"AreaName": "South", "WaveTimeRates": [3]}]}]})"));
  // The map and area names are both written in another case than in the data. Waves count from 0,
  // so wave 1 has rate 2 and wave 2 is past the end of the list.
  const auto* north = Manager->GetSpawnTimeRateData("FOREST", "north");
  ASSERT_NE(north, nullptr);
  EXPECT_FLOAT_EQ(north->GetWaveTimeRate(1, -1), 2);
  EXPECT_FLOAT_EQ(north->GetWaveTimeRate(2, -1), -1);  // a wave the list does not hold: the area's own rate
  // The first Forest entry has no South, so the search must go on to later entries of the same map
  // instead of stopping at the first name that fits.
  const auto* south = Manager->GetSpawnTimeRateData("Forest", "South");  // found in the next map entry
  ASSERT_NE(south, nullptr);
  EXPECT_FLOAT_EQ(south->GetWaveTimeRate(0, -1), 3);
  // An empty area name matches nothing; it does not stand for any area of the map.
  EXPECT_EQ(Manager->GetSpawnTimeRateData("Forest", ""), nullptr);
  EXPECT_EQ(Manager->GetSpawnTimeRateData("Desert", "North"), nullptr);
}

TEST_F(RemoteConfigDataManagerTest, ShopRowsNeverDivideByZero) {
  Manager->ParseAll(TextsFrom(R"({"RemoteShopUIData_2": {"ShopContentUIDataList": [
      {"ContentType": 0, "LineCreateCount": 3}, {"ContentType": 2, "LineCreateCount": 0}]}})"));
  // The row count is rounded up: 7 items at 3 per line need 3 rows, 6 need exactly 2, and 0 need
  // none.
  EXPECT_EQ(Manager->GetShopLineCount(Enums::ShopContentType::Daily, 7), 3);
  EXPECT_EQ(Manager->GetShopLineCount(Enums::ShopContentType::Daily, 6), 2);
  EXPECT_EQ(Manager->GetShopLineCount(Enums::ShopContentType::Daily, 0), 0);
  // A type whose line size is 0 and a type with no entry both get a single row, so the item count
  // is never divided by zero.
  EXPECT_EQ(Manager->GetShopLineCount(Enums::ShopContentType::Gems, 5), 1);
  EXPECT_EQ(Manager->GetShopLineCount(Enums::ShopContentType::Gold, 5), 1);
}

}  // namespace
