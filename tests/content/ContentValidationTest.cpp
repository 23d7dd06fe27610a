/*
 * Damages copies of a small sound content pack and checks that the loader reports each fault with
 * the right file, field and message. The fixture copies the minimal pack into a temp folder before
 * a test and deletes it afterwards, so the checked-in files stay as they are. A test then changes
 * the copy, through Patch() or by writing files directly, calls Load() and searches the errors
 * with Has(). The last test goes through LoadInto() instead, to see that a refused pack leaves an
 * already filled catalogue alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/ContentLoader.h"
#include "platform/engine/Engine.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

const fs::path kMinimal = fs::path(GAME_SOURCE_DIR) / "tests/content/fixtures/minimal";

// A missing or malformed file makes parse throw, which fails the test at the point of the mistake.
Json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}
void WriteJson(const fs::path& path, const Json& j) {
  // The stream closes when the function returns, so a Load() that follows reads the complete file.
  std::ofstream out(path);
  out << j.dump(2);
}

// A copy of the minimal pack in a temp folder, changed by the test.
class BrokenPack : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The process id and the test name keep the folders apart when tests run in parallel
    // processes.
    root = fs::temp_directory_path() / ("content_fixture_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left under the same name. The copy below has no
    // overwrite option and would throw on a file that already exists.
    fs::remove_all(root);
    fs::copy(kMinimal, root, fs::copy_options::recursive);
  }
  void TearDown() override {
    fs::remove_all(root);
    engine::Engine::Reset();
  }

  // Sets (or, with a discarded value, removes) the member at the JSON pointer of a file.
  void Patch(const std::string& file, const std::string& pointer, const Json& value) {
    // The whole file is parsed and written back, so Patch() works only while the file is still
    // valid JSON. Calls can be stacked, each building on the last.
    Json j = ReadJson(root / file);
    if (value.is_discarded()) {
      // There is no erase by pointer, so the member is erased from its parent. For
      // "/CharacterDatas/0/CharacterSkillStatsData/Stats/2" the parent is the Stats array and the
      // last token is "2".
      const Json::json_pointer p(pointer);
      Json& parent = j[p.parent_pointer()];
      // An array erases by number and an object by key, so the last token has to be converted for
      // an array. Later elements move down one place, and a further Patch() must count with the
      // new indices.
      if (parent.is_array())
        parent.erase(static_cast<size_t>(std::stoul(p.back())));
      else
        parent.erase(p.back());
    } else {
      // Assigning through a pointer creates an object member that is not there yet. The "unknown
      // field" case depends on this to add CharacterNmae beside the real members.
      j[Json::json_pointer(pointer)] = value;
    }
    WriteJson(root / file, j);
  }
  ContentLoadResult Load(bool checkMaps = true) {
    ContentLoadOptions options;
    // The minimal pack has just two heroes, so the required number is set to match; otherwise the
    // count itself could be reported as a fault.
    options.RequiredHeroCount = 2;
    options.CheckMapFiles = checkMaps;
    return ContentLoader::Load(root, options);
  }
  // The file must match exactly, while field and message need only contain the given text. An
  // empty field therefore matches any field, and "CharacterDatas[0]" also matches a longer path
  // below it. All three must hold for the same error, so parts of different errors cannot add up
  // to a match.
  static bool Has(const ContentLoadResult& r, const std::string& file, const std::string& field,
                  const std::string& message) {
    for (const auto& e : r.Errors)
      if (e.File == file && e.Field.find(field) != std::string::npos && e.Message.find(message) != std::string::npos)
        return true;
    return false;
  }

  fs::path root;
};

// A discarded value serves as the mark for removal because null is an ordinary JSON value that a
// case might want to write.
Json Removed() { return Json(nlohmann::detail::value_t::discarded); }

}  // namespace

TEST_F(BrokenPack, TheMinimalPackIsSound) {
  auto result = Load();
  EXPECT_TRUE(result.Ok()) << result.Report();
  ASSERT_EQ(result.Pack.CharacterDatas.size(), 2u);
  EXPECT_EQ(result.Pack.Templates.size(), result.Pack.TemplateFiles.size());
  // References are resolved on a sound pack.
  EXPECT_EQ(result.Pack.WavesDatas[0].SpawnAreaWavesData[0].WaveEnemies[0].EnemyData, &result.Pack.EnemiesData[0]);
}

// Runs a table of single faults, each on a fresh copy of the pack. To cover a new rule, add a row
// with the one change that breaks it and the error it should give.
TEST_F(BrokenPack, EachFaultNamesItsFileAndField) {
  struct Case {
    const char* name;
    const char* file;
    // JSON pointer to the spot that is changed, counted from 0 in the minimal pack. Reordering the
    // fixture's heroes, stats or templates moves these spots and can turn a row into a different
    // fault.
    const char* pointer;
    // The new value, or Removed() to delete the member.
    Json value;
    const char* errorFile;
    // Written in the loader's own path style, which differs from the pointer. "/Templates/3/Name"
    // set to "Arrow" is reported as "Templates[Arrow].Name", by name and not by index. A value of
    // the wrong type is reported on its record, with the member named in the message.
    const char* errorField;
    // Part of the expected message. Some parts hold results worked out from the fixture: a second
    // SpawnRate of 0.5 gives "add up to 1.1", so the other shares in that wave come to 0.6.
    // Changing those numbers in the fixture changes the text expected here.
    const char* message;
  };
  const std::vector<Case> cases = {
      {"unknown field", "design/characters.json", "/CharacterDatas/0/CharacterNmae", "Robin", "design/characters.json",
       "CharacterDatas[0].CharacterNmae", "unknown field"},
      {"wrong type", "design/enemies.json", "/EnemiesData/0/EnemyHealth", "lots", "design/enemies.json",
       "EnemiesData[0]", "member 'EnemyHealth'"},
      {"unknown enum name", "design/characters.json", "/CharacterDatas/0/AttackStyle", "Lazer",
       "design/characters.json", "CharacterDatas[0]", "member 'AttackStyle'"},
      {"missing member", "design/pickups.json", "/Coin", Removed(), "design/pickups.json", "Coin", "is missing"},
      {"hero template missing", "design/characters.json", "/CharacterDatas/0/CharacterPrefab", "Hero_Nobody",
       "design/characters.json", "CharacterDatas[0].CharacterPrefab", "does not exist"},
      {"template of another kind", "design/characters.json", "/CharacterDatas/0/CharacterPrefab", "Arrow",
       "design/characters.json", "CharacterDatas[0].CharacterPrefab", "is a RichocetArrow, not a Hero"},
      {"hero template of another hero", "design/characters.json", "/CharacterDatas/0/CharacterPrefab", "Hero_AkaOz",
       "design/characters.json", "CharacterDatas[0].CharacterPrefab", "is the hero AkaOz"},
      {"wave enemy without record", "design/waves.json", "/WavesDatas/0/SpawnAreaWavesData/1/WaveEnemies/0/Enemy",
       "Kangoo", "design/waves.json", "WavesDatas[0].SpawnAreaWavesData[1].WaveEnemies[0].Enemy", "has no record"},
      {"duplicate skill", "design/skills.json", "/SkillDatas/1/StatType", "Range", "design/skills.json",
       "SkillDatas[1].StatType", "duplicate id Range"},
      {"duplicate hero id", "design/characters.json", "/CharacterDatas/1/CharacterType", "Robin",
       "design/characters.json", "CharacterDatas[1].CharacterType", "duplicate hero kind Robin"},
      {"duplicate template", "templates/fixture.json", "/Templates/3/Name", "Arrow", "templates/fixture.json",
       "Templates[Arrow].Name", "duplicate id"},
      {"wave shares above 1", "design/waves.json", "/WavesDatas/0/SpawnAreaWavesData/0/WaveEnemies/1/SpawnRate", 0.5,
       "design/waves.json", "WavesDatas[0].SpawnAreaWavesData[0].WaveEnemies", "add up to 1.1, above 1"},
      {"wave time rates above 1", "design/waves.json", "/WavesDatas/0/SpawnAreaWavesData/1/WaveTimeRate", 0.6,
       "design/waves.json", "WavesDatas[0].SpawnAreaWavesData", "time rates add up to 1.1"},
      {"hero lacks damage", "design/characters.json", "/CharacterDatas/0/CharacterSkillStatsData/Stats/2", Removed(),
       "design/characters.json", "CharacterDatas[0].CharacterSkillStatsData.Stats", "lacks stat Damage"},
      {"poison hero lacks its cloud size", "design/characters.json",
       "/CharacterDatas/1/CharacterSkillStatsData/Stats/5", Removed(), "design/characters.json",
       "CharacterDatas[1].CharacterSkillStatsData.Stats", "lacks stat BigToxicCloud that its attack reads"},
      {"zero core stat", "design/characters.json", "/CharacterDatas/0/CharacterSkillStatsData/Stats/4/BaseValue", 0,
       "design/characters.json", "CharacterDatas[0].CharacterSkillStatsData.Stats", "AttackSpeed must be above 0"},
      {"offered skill without base entry", "design/characters.json",
       "/CharacterDatas/0/CharacterSkillStatsData/ObtainableSkills/0", "Ricochet", "design/characters.json",
       "CharacterDatas[0].CharacterSkillStatsData.Stats", "offered skill Ricochet has no base entry"},
      {"offered skill without record", "design/characters.json",
       "/CharacterDatas/0/CharacterSkillStatsData/ObtainableSkills/0", "Ricochet", "design/characters.json",
       "CharacterDatas[0].CharacterSkillStatsData.ObtainableSkills", "Ricochet has no skill record"},
      {"pick that changes nothing", "design/characters.json",
       "/CharacterDatas/1/CharacterSkillStatsData/Stats/5/BoostValue", 0, "design/characters.json",
       "CharacterDatas[1].CharacterSkillStatsData.Stats", "a pick of offered skill BigToxicCloud changes nothing"},
      {"map without file", "design/modes.json", "/GameModeDatas/1/Maps/0", "Nowhere", "design/modes.json",
       "GameModeDatas[1].Maps[0]", "has no file maps/Nowhere.json"},
      {"too few hunt maps", "design/modes.json", "/GameModeDatas/0/Maps/2", Removed(), "design/modes.json",
       "GameModeDatas[0].Maps", "Hunt needs at least 3 map(s)"},
      {"map names a missing wave set", "maps/A.json", "/SpawnAreas/0/Waves", "Gone", "maps/A.json",
       "SpawnAreas[0].Waves", "does not exist"},
      {"template names a missing wave set", "templates/fixture.json", "/Templates/15/Values/_spawnAreaWaves", "Gone",
       "templates/fixture.json", "Templates[Bosses].Values._spawnAreaWaves", "does not exist"},
      {"enemy ranges out of order", "design/enemies.json", "/EnemiesData/0/EnemyRangeStats/EnemyPrepareAttackRange",
       2.0, "design/enemies.json", "EnemiesData[0].EnemyRangeStats.EnemyPrepareAttackRange",
       "must not exceed EnemtAttackRange"},
      {"enemy drops a star nobody makes", "design/enemies.json", "/EnemiesData/0/RewardStarType", "Blue",
       "design/enemies.json", "EnemiesData[0].RewardStarType", "star type Blue"},
      {"missing bot style", "design/ai_styles.json", "/AIStyleData/4", Removed(), "design/ai_styles.json",
       "AIStyleData", "Stupid is missing"},
      {"quest token unknown", "design/quests.json", "/QuestsDatas/0/QuestInfos/0/Conditionals", "Wave,Hnut",
       "design/quests.json", "QuestsDatas[0].QuestInfos[0].Conditionals", "\"Hnut\" is not a quest token"},
      {"kill quest with an event key", "design/quests.json", "/QuestsDatas/0/QuestInfos/1/Conditionals", "Wave",
       "design/quests.json", "QuestsDatas[0].QuestInfos[1].Conditionals", "not a quest token of a EnemyKill quest"},
      {"duplicate quest", "design/quests.json", "/RandomQuestData/QuestInfos/1/Conditionals", "GameFinish",
       "design/quests.json", "RandomQuestData.QuestInfos[1].Conditionals", "duplicate quest"},
      {"offer names a missing item", "design/shop.json", "/OfferUIDatas/OfferUIDataList/0/Keys/0", "gold_big",
       "design/shop.json", "OfferUIDatas.OfferUIDataList[0].Keys[0]", "does not exist"},
      {"hero token for a missing hero", "design/end_game_rewards.json", "/GameChestRewards/Rewards/0/Reward/0/RewardID",
       40, "design/end_game_rewards.json", "GameChestRewards.Rewards[0].Reward[0].RewardID",
       "hero id 40 does not exist"},
      {"too few ranks", "design/end_game_rewards.json", "/EndGameRewardsData/0/EndGameRewards/3", Removed(),
       "design/end_game_rewards.json", "EndGameRewardsData[0].EndGameRewards", "one bundle per final rank"},
      {"co-op rewards not rising", "design/coop.json", "/WaveRewards/PredefefinedWaveRewards/1/UntilLevel", 3,
       "design/coop.json", "WaveRewards.PredefefinedWaveRewards[1].UntilLevel", "must rise"},
      {"listed price without prices", "design/coop.json", "/MarketItemsPrice/HealItemData/PricesByLevel", Json::array(),
       "design/coop.json", "MarketItemsPrice.HealItemData.PricesByLevel", "at least one entry"},
      {"pooled template missing", "design/pools.json", "/ScenePoolObjectsData/Texts/0", "DamageText",
       "design/pools.json", "ScenePoolObjectsData.Texts[0]", "does not exist"},
      {"effect slot empty", "design/vfx.json", "/GameVFXDataContainer/EnemyDeadEffect", "", "design/vfx.json",
       "GameVFXDataContainer.EnemyDeadEffect", "names no template"},
      {"unknown attack controller", "templates/fixture.json", "/Templates/0/Values/AttackController", "LaserEyes",
       "templates/fixture.json", "Templates[Hero_Robin].Values.AttackController", "unknown attack controller"},
      {"controller without its weapon", "templates/fixture.json", "/Templates/0/Values/AttackMissile", Removed(),
       "templates/fixture.json", "Templates[Hero_Robin].Values.AttackMissile", "needs this template"},
      {"unknown template kind", "templates/fixture.json", "/Templates/11/Kind", "Efect", "templates/fixture.json",
       "Templates[Fx].Kind", "unknown kind"},
      {"season hero missing", "design/seasons.json", "/SeasonsData/0/SeasonNewCharacterId", 9, "design/seasons.json",
       "SeasonsData[0].SeasonNewCharacterId", "hero id 9 does not exist"},
      {"heroes out of id order", "design/characters.json", "/CharacterDatas/1/CharacterID", "0",
       "design/characters.json", "CharacterDatas[1].CharacterID", "duplicate id"},
      {"padded hero id", "design/characters.json", "/CharacterDatas/1/CharacterID", "01", "design/characters.json",
       "CharacterDatas[1].CharacterID", "must be \"1\""},
  };
  for (const auto& c : cases) {
    // The framework has already called SetUp() once, but each row needs its own clean copy, or the
    // faults of earlier rows would still be there. The folder name is the same for all rows, as it
    // comes from the test's name.
    SetUp();
    Patch(c.file, c.pointer, c.value);
    auto result = Load();
    EXPECT_FALSE(result.Ok()) << c.name;
    // Looks for the expected error among all those reported, since one change may break more than
    // one rule. EXPECT lets the remaining rows run after a failure, and the row's name tells which
    // one it was.
    EXPECT_TRUE(Has(result, c.errorFile, c.errorField, c.message)) << c.name << "\n" << result.Report();
    // The framework calls TearDown() once more after the last row. That is harmless, because
    // remove_all accepts a folder that is already gone.
    TearDown();
  }
}

TEST_F(BrokenPack, MalformedAndMissingFiles) {
  {
    // The comma before the closing brace is what makes this invalid JSON. The temporary stream
    // closes at the end of the statement, so the text is on disk before Load() reads it.
    std::ofstream(root / "design/skills.json") << "{ \"SkillDatas\": [ {\"StatType\": \"Range\", } ] }";
    auto result = Load();
    EXPECT_TRUE(Has(result, "design/skills.json", "", "not valid JSON")) << result.Report();
  }
  // The broken skills file is left in place, so the next load meets three faults at once. Both new
  // ones must be reported, which shows that reading goes on past the first bad file.
  fs::remove(root / "design/vfx.json");
  fs::remove_all(root / "templates");
  auto result = Load();
  EXPECT_TRUE(Has(result, "design/vfx.json", "", "file is missing")) << result.Report();
  EXPECT_TRUE(Has(result, "templates", "", "no template files")) << result.Report();
  // A pack that did not read is not checked further: no flood of unresolved references.
  for (const auto& e : result.Errors) EXPECT_EQ(e.Message.find("does not exist"), std::string::npos) << e.ToString();
}

// The localisation terms and the remote-configuration defaults are the only source of what they hold.
TEST_F(BrokenPack, UnreadableTermsOrRemoteDefaultsAreRefusedWithFileAndReason) {
  struct Case {
    const char* File;
    // A function on the path, because these faults concern the file as a whole; Patch() can only
    // change a member inside valid JSON.
    std::function<void(const fs::path&)> Break;
    // Empty where the whole file is at fault, which Has() accepts for any field. Only the term
    // with a number for its text names a field, its own key.
    const char* Field;
    const char* Reason;
  };
  auto write = [](const char* text) {
    // Captures just the pointer, which stays valid because the callers pass string literals.
    return [text](const fs::path& p) { std::ofstream(p, std::ios::trunc) << text; };
  };
  // Puts a folder where the file should be: the path exists but gives no text. The table expects
  // this to be reported as "not valid JSON" and not as "file is missing".
  auto directory = [](const fs::path& p) {
    fs::remove(p);
    fs::create_directories(p);
  };
  const Case cases[] = {
      {"i18n/en.json", [](const fs::path& p) { fs::remove(p); }, "", "file is missing"},
      {"i18n/en.json", write("{\"Gromvar/VIC1\": \"Victory\""), "", "not valid JSON"},
      {"i18n/en.json", write("[\"Victory\"]"), "", "must hold a JSON object"},
      {"i18n/en.json", write("{\"Gromvar/VIC1\": 3}"), "Gromvar/VIC1", "must be a text"},
      {"i18n/en.json", directory, "", "not valid JSON"},
      {"remote_config/defaults.json", [](const fs::path& p) { fs::remove(p); }, "", "file is missing"},
      {"remote_config/defaults.json", write("{\"GameConfig\": "), "", "not valid JSON"},
      {"remote_config/defaults.json", write("7"), "", "must hold a JSON object"},
  };
  for (const Case& c : cases) {
    // Rebuilds the copy before each case. Everything is removed first, since one case leaves a
    // folder in place of a file and the copy would not replace existing files.
    fs::remove_all(root);
    fs::copy(kMinimal, root, fs::copy_options::recursive);
    c.Break(root / c.File);
    auto result = Load();
    EXPECT_TRUE(Has(result, c.File, c.Field, c.Reason)) << c.File << " / " << c.Reason << "\n" << result.Report();
  }
}

TEST_F(BrokenPack, TooManyStatsForTheNetworkedList) {
  Json j = ReadJson(root / "design/characters.json");
  // A reference into j, so the stats pushed below change the document that is written back.
  auto& stats = j["CharacterDatas"][0]["CharacterSkillStatsData"]["Stats"];
  // Eleven stats join the five the first hero already has, giving 16, one more than the 15 that
  // fit. A stat added to or taken from that hero in the fixture changes the total, and the
  // expected message with it.
  for (const char* s : {"Push", "StunChance", "XP", "DodgeChance", "DamageReduction", "CriticalChance",
                        "DamageReflection", "HealthLeech", "ExtraShot", "Ricochet", "Regen"})
    stats.push_back({{"StatTypes", s}, {"BaseValue", 0}, {"BoostValue", 1}, {"BoostPercent", 0}, {"MaxCount", 1}});
  WriteJson(root / "design/characters.json", j);
  auto result = Load();
  EXPECT_TRUE(Has(result, "design/characters.json", "CharacterDatas[0].CharacterSkillStatsData.Stats",
                  "holds 16 stats; at most 15 fit"))
      << result.Report();
}

TEST_F(BrokenPack, LoadIntoRefusesABrokenPackAndKeepsTheCatalogue) {
  auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  ContentLoadOptions options;
  options.RequiredHeroCount = 2;
  // The first load must succeed, so that there is content in the catalogue for the refused load to
  // leave untouched.
  EXPECT_TRUE(ContentLoader::LoadInto(*catalogue, root, options).empty());
  ASSERT_EQ(catalogue->CharacterDatas().size(), 2u);
  // Kangoo is a known enemy name without a record in the minimal pack, so the file still reads and
  // the fault comes up only when references are checked.
  Patch("design/waves.json", "/WavesDatas/0/SpawnAreaWavesData/0/WaveEnemies/0/Enemy", "Kangoo");
  // Created after the sound load, so the message found below belongs to the refused one.
  engine::LogCapture log;
  auto errors = ContentLoader::LoadInto(*catalogue, root, options);
  EXPECT_FALSE(errors.empty());
  // The errors are logged as well as returned, as "Content: ", then the file, then the field.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Content: design/waves.json: WavesDatas[0]"));
  EXPECT_EQ(catalogue->CharacterDatas().size(), 2u);  // the loaded content stays
  // Looks up an enemy as well, so that the test covers the catalogue's enemies and not just the
  // number of heroes.
  EXPECT_NE(catalogue->GetEnemyData(Enums::EnemyName::Puffo), nullptr);
}
