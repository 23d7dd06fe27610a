/*
 * Exercises the content catalogue held by the GameDataManager component: lookups by type, id or
 * name, what a miss returns and logs, links between records, and sorting. The fixture builds a
 * small ContentPack with deliberate duplicates and hands it over through SetContent, after which
 * lookups return pointers into the manager's own lists. The active season is not part of the pack;
 * it comes from a GameContext reader. Engine and GameContext are global and are reset around each
 * test.
 */
#include <gtest/gtest.h>

#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

// The type is written twice because the nested skill stats carry their own copy of it.
CharacterData Hero(Enums::CharacterType type, const std::string& id, const std::string& name) {
  CharacterData c;
  c.CharacterType = type;
  c.CharacterID = id;
  c.CharacterName = name;
  c.CharacterSkillStatsData.CharacterType = type;
  return c;
}

// The star's type is stored as text among the template's JSON values, while GetXpStar is asked
// with an XPStarTypes value.
TemplateData Pickup(const std::string& name, const std::string& star) {
  TemplateData t;
  t.Name = name;
  t.Kind = "XPStar";
  t.Values = engine::Json{{"StarType", star}};
  return t;
}

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before creating the manager: the first live instance stays the single one, so a
    // manager left from an earlier test would keep that place.
    engine::Engine::Reset();
    GameContext::Reset();
    auto* go = engine::GameObject::Create("GameDataManager");
    manager = go->AddComponent<GameDataManager>();

    ContentPack pack;
    // Two heroes share the Robin type and the ids are out of order, which gives the duplicate
    // lookups and the sorting test something to show.
    pack.CharacterDatas = {Hero(Enums::CharacterType::Robin, "0", "First Robin"),
                           Hero(Enums::CharacterType::Yagami, "7", "Yagami"),
                           Hero(Enums::CharacterType::Robin, "3", "Second Robin")};
    SingleEnemyData puffo;
    puffo.EnemyType = Enums::EnemyName::Puffo;
    puffo.EnemyName = "first";
    SingleEnemyData puffo2 = puffo;
    puffo2.EnemyName = "second";
    pack.EnemiesData = {puffo, puffo2};
    AIStyleData style;
    style.AIStyle = AIPlayStyles::Attack;
    pack.AIStyleData = {style};
    SkillData skill;
    skill.StatType = Enums::StatTypes::Damage;
    skill.NameKey = "first";
    SkillData skill2 = skill;
    skill2.NameKey = "second";
    pack.SkillDatas = {skill, skill2};
    pack.Templates = {Pickup("Star_Yellow", "Yellow"), Pickup("Star_Red", "Red"), Pickup("Star_Red2", "Red")};
    // Stars are listed by template name, so these names must match the templates above.
    pack.XPStars = {"Star_Yellow", "Star_Red", "Star_Red2"};
    SeasonData s1;
    s1.SeasonId = 1;
    s1.SeasonName = "One";
    SeasonData s2;
    s2.SeasonId = 2;
    s2.SeasonName = "Two";
    pack.SeasonsData = {s1, s2};
    GameModeData hunt;
    hunt.GameMode = Enums::GameMode::Hunt;
    hunt.ModeSprite = "mode_hunt";
    pack.GameModeDatas = {hunt};
    WavesData waves;
    waves.WaveName = "W";
    waves.SpawnAreaWavesData.resize(1);
    SingleWaveEnemyData entry;
    entry.Enemy = Enums::EnemyName::Puffo;
    // The second entry keeps its default enemy, to show that an unset entry gets no link.
    waves.SpawnAreaWavesData[0].WaveEnemies = {entry, SingleWaveEnemyData{}};
    pack.WavesDatas = {waves};
    // The pack is moved from and must not be read afterwards; tests reach the records through the
    // manager.
    manager->SetContent(std::move(pack));
  }
  void TearDown() override {
    engine::Engine::Reset();
    GameContext::Reset();
  }

  // The lookup misses with exactly this text, once.
  template <class F>
  void ExpectMiss(F lookup, const std::string& text) {
    engine::LogCapture log;
    EXPECT_EQ(lookup(), nullptr);
    EXPECT_EQ(log.Count(text), 1) << text;
    // The total is checked as well as the count of the text, so an additional message of another
    // kind also fails.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Text, text);
  }

  GameDataManager* manager = nullptr;
};

}  // namespace

// Adding a second manager must not take over the instance; callers keep reaching the one that
// holds the content.
TEST_F(Catalogue, IsTheSingleInstance) {
  EXPECT_EQ(GameDataManager::Instance(), manager);
  auto* second = engine::GameObject::Create("Second")->AddComponent<GameDataManager>();
  EXPECT_NE(GameDataManager::Instance(), second);
  EXPECT_EQ(GameDataManager::Instance(), manager);
}

// Where records share a key, the one listed first wins, so the order of the content decides the
// result.
TEST_F(Catalogue, LookupsFindTheEarlierRecord) {
  EXPECT_EQ(manager->GetCharacterData(Enums::CharacterType::Robin)->CharacterName, "First Robin");
  // Comparing addresses shows that the lookup returns the stats stored in the catalogue and not a
  // copy.
  EXPECT_EQ(manager->GetCharacterSkillStatsData(Enums::CharacterType::Robin),
            &manager->CharacterDatas()[0].CharacterSkillStatsData);
  EXPECT_EQ(manager->GetEnemyData(Enums::EnemyName::Puffo)->EnemyName, "first");
  EXPECT_EQ(manager->GetEnemyDataWithQuestType(Enums::EnemyName::Puffo)->EnemyName, "first");
  EXPECT_EQ(manager->GetSkillData(Enums::StatTypes::Damage)->NameKey, "first");
  EXPECT_EQ(manager->GetXpStar(Enums::XPStarTypes::Red)->Name, "Star_Red");
  EXPECT_EQ(manager->GetAIStyleData(AIPlayStyles::Attack)->AIStyle, AIPlayStyles::Attack);
  EXPECT_EQ(manager->GetModeData(Enums::GameMode::Hunt), "mode_hunt");
}

// The number is turned into text and compared as such: 7 matches "7" but neither "07" nor, for 4,
// " 4". Ids in the content must be written without padding.
TEST_F(Catalogue, CharacterIdComparesAsText) {
  EXPECT_EQ(manager->GetCharacterDataWithID(7)->CharacterName, "Yagami");
  EXPECT_EQ(manager->GetCharacterDataWithID(3)->CharacterName, "Second Robin");
  ContentPack pack;
  pack.CharacterDatas = {Hero(Enums::CharacterType::Yagami, "07", "Padded"),
                         Hero(Enums::CharacterType::Tesla, " 4", "Spaced")};
  // SetContent replaces the whole pack. The earlier Yagami with id "7" is gone, otherwise the
  // first miss below would find it.
  manager->SetContent(std::move(pack));
  ExpectMiss([&] { return manager->GetCharacterDataWithID(7); }, "<color=#F8CF8B>Character Prefab not found");
  ExpectMiss([&] { return manager->GetCharacterDataWithID(4); }, "<color=#F8CF8B>Character Prefab not found");
}

// Each key asked for here is absent from the fixture's pack. The messages are compared letter by
// letter, misspellings included, so rewording one in the manager needs the same change here.
TEST_F(Catalogue, MissesLogTheirMessage) {
  ExpectMiss([&] { return manager->GetCharacterData(Enums::CharacterType::Yondu); },
             "<color=#F8CF8B>Character Prefab not found");
  ExpectMiss([&] { return manager->GetCharacterDataWithID(-1); }, "<color=#F8CF8B>Character Prefab not found");
  ExpectMiss([&] { return manager->GetCharacterSkillStatsData(Enums::CharacterType::Yondu); },
             "<color=#F8CF8B>CharacterType not found");
  ExpectMiss([&] { return manager->GetEnemyData(Enums::EnemyName::Kangoo); }, "<color=#F8CF8B>Enemy Data not found");
  ExpectMiss([&] { return manager->GetEnemyDataWithQuestType(Enums::EnemyName::Kangoo); },
             "<color=#F8CF8B>Enemy Data not found");
  ExpectMiss([&] { return manager->GetAIStyleData(AIPlayStyles::Stupid); }, "<color=#F8CF8B>AI Style Data not found");
  ExpectMiss([&] { return manager->GetSkillData(Enums::StatTypes::Regen); }, "<color=#F8CF8B>SkillTpye not found");
  ExpectMiss([&] { return manager->GetXpStar(Enums::XPStarTypes::Spreaded); }, "<color=#F8CF8B>Star type not found");
  ExpectMiss([&] { return manager->GetCurrentSeason(); }, "<color=#F8CF8B>Sesaon not found");  // active id 0
  // GetModeData returns an optional instead of a pointer, so ExpectMiss cannot be used for it.
  engine::LogCapture log;
  EXPECT_FALSE(manager->GetModeData(Enums::GameMode::Coop).has_value());
  EXPECT_TRUE(log.Contains("<color=#F8CF8B>GameMode not found"));
}

// The reader is asked on each call, so a change of the active id takes effect without loading
// content again.
TEST_F(Catalogue, CurrentSeasonFollowsTheActiveSeasonId) {
  GameContext::ActiveSeasonIdReader = [] { return 2; };
  EXPECT_EQ(manager->GetCurrentSeason()->SeasonName, "Two");
  GameContext::ActiveSeasonIdReader = [] { return 1; };
  EXPECT_EQ(manager->GetCurrentSeason()->SeasonName, "One");
}

// SetContent links each wave entry to its enemy record by address. Those links hold only while the
// enemy list stays in place, so anything that moves its records has to link them again.
TEST_F(Catalogue, WaveEntriesPointAtTheirEnemy) {
  const auto& entries = manager->Content().WavesDatas[0].SpawnAreaWavesData[0].WaveEnemies;
  EXPECT_EQ(entries[0].EnemyData, manager->GetEnemyData(Enums::EnemyName::Puffo));
  EXPECT_EQ(entries[1].EnemyData, nullptr);  // unset entry
  EXPECT_EQ(manager->Content().FindWavesData("W"), &manager->Content().WavesDatas[0]);
  EXPECT_EQ(manager->Content().FindWavesData("X"), nullptr);
}

// The heroes start as 0, 7, 3 and end as 0, 3, 7. Stability matters because lookups take the first
// match: if equal keys changed places, GetSkillData could return a different record after a
// refresh.
TEST_F(Catalogue, RefreshDataListSortsStably) {
  manager->RefreshDataList();
  const auto& heroes = manager->CharacterDatas();
  ASSERT_EQ(heroes.size(), 3u);
  EXPECT_EQ(heroes[0].CharacterID, "0");
  EXPECT_EQ(heroes[1].CharacterID, "3");
  EXPECT_EQ(heroes[2].CharacterID, "7");
  EXPECT_EQ(manager->SkillDatas()[0].NameKey, "first");  // equal keys keep their order
  EXPECT_EQ(manager->EnemiesData()[0].EnemyName, "first");
  // Wave entries still point into the (reordered) enemy list.
  EXPECT_EQ(manager->Content().WavesDatas[0].SpawnAreaWavesData[0].WaveEnemies[0].EnemyData,
            &manager->EnemiesData()[0]);
}
