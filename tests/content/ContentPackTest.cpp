/*
 * Holds the game's own content folder to rules about its heroes, enemies, attacks, modes and
 * lookups. The fixture loads the pack once for the suite with map file checks off, and the tests
 * read that shared result as constant data. Two tests load again for themselves: one with default
 * options to cover the map files, the other to fill a GameDataManager catalogue and query it.
 * Several expectations are literal lists or limits, so a change in the content's design has to be
 * matched here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "common/AppConstants.h"
#include "common/ContentLoader.h"
#include "common/ContentValidator.h"
#include "common/GameContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace fs = std::filesystem;
using GromvarConstants::AppConstants;

namespace {

const fs::path kContent = fs::path(GAME_SOURCE_DIR) / "content";

// Passing an error_code makes a missing maps folder give an empty iteration instead of an
// exception, so the answer is then simply false.
bool MapsAuthored() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kContent / "maps", ec))
    if (e.path().extension() == ".json") return true;
  return false;
}

class ContentPackLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ContentLoadOptions options;
    options.CheckMapFiles = false;  // the map files are checked on their own below
    // Held by pointer so that loading happens when the suite starts, not during static
    // initialisation.
    result = new ContentLoadResult(ContentLoader::Load(kContent, options));
  }
  static void TearDownTestSuite() {
    delete result;
    result = nullptr;
  }
  const ContentPack& Pack() const { return result->Pack; }
  static ContentLoadResult* result;
};
ContentLoadResult* ContentPackLoad::result = nullptr;

}  // namespace

// The other tests on the shared pack do not check Ok(), so when several fail together this report
// is the one to read first.
TEST_F(ContentPackLoad, LoadsAndValidates) { EXPECT_TRUE(result->Ok()) << result->Report(); }

TEST_F(ContentPackLoad, EveryModeMapHasItsFile) {
  if (!MapsAuthored()) GTEST_SKIP() << "no map files under content/maps yet";
  // The shared result cannot be used here, because it was made with CheckMapFiles off.
  auto full = ContentLoader::Load(kContent);
  EXPECT_TRUE(full.Ok()) << full.Report();
}

TEST_F(ContentPackLoad, HoldsEveryHeroAndEnemyKind) {
  const auto& heroes = Pack().CharacterDatas;
  ASSERT_EQ(heroes.size(), engine::EnumNames<Enums::CharacterType>::Table().size());
  for (size_t i = 0; i < heroes.size(); ++i) {
    // Ties the id to the position in the list as plain decimal text: the hero at index 12 must
    // have the id "12", and "012" would fail.
    EXPECT_EQ(heroes[i].CharacterID, std::to_string(i));
    EXPECT_TRUE(heroes[i].IsReady) << heroes[i].CharacterName;
  }
  // A set counts a kind once however many records share it, so extra records of one kind cannot
  // make up for a kind that has none.
  std::set<Enums::EnemyName> kinds;
  for (const auto& e : Pack().EnemiesData) kinds.insert(e.EnemyType);
  EXPECT_EQ(kinds.size(), engine::EnumNames<Enums::EnemyName>::Table().size());
}

TEST_F(ContentPackLoad, EveryAttackIsCarriedByAHero) {
  // The hero -> attack table lives in the hero templates; every attack setup has a hero.
  std::set<std::string> carried;
  for (const auto& hero : Pack().CharacterDatas) {
    const TemplateData* t = Pack().FindTemplate(hero.CharacterPrefab);
    ASSERT_NE(t, nullptr) << hero.CharacterName;
    std::string setup = t->GetString("AttackController");
    // Several weapons share this controller, so its name alone would not tell them apart. The
    // missile is added to the key, as in "DefaultRangeAttackContoller+Axe"; other controllers
    // stand under their own name.
    if (setup == "DefaultRangeAttackContoller") setup += "+" + t->GetString("AttackMissile");
    carried.insert(setup);
    // The hook is a separate entry, so a hero with one adds two strings to the set: its attack
    // setup and its hook.
    if (!t->GetString("AttackEndedHook").empty()) carried.insert(t->GetString("AttackEndedHook"));
  }
  // The sets are compared whole, so the test fails both when a listed setup has no hero and when a
  // hero carries one not listed here. The spelling must match the template values exactly.
  const std::set<std::string> expected = {"DefaultRangeAttackContoller+FireBall",
                                          "DefaultRangeAttackContoller+RichocetArrow",
                                          "DefaultRangeAttackContoller+SniperArrow",
                                          "DefaultRangeAttackContoller+PoisonArrow",
                                          "DefaultRangeAttackContoller+Axe",
                                          "DefaultRangeAttackContoller+MeleeAttackWeapon",
                                          "GorgonAttackController",
                                          "DragonKnightAttackController",
                                          "YagamiAttackController",
                                          "BarbarianAttackController",
                                          "BlackWidowAttackController",
                                          "ShamanAttackController",
                                          "SkullMasterAttackController",
                                          "BlitzAttackController",
                                          "CaptainHookAttackController",
                                          "CavemanAttackController",
                                          "GentlemanAttackController",
                                          "LifeStealerAttackController",
                                          "MigmarAttackController",
                                          "NoirsanAttackController",
                                          "NecroAttackEnded",
                                          "BarbarianAttackEnded"};
  EXPECT_EQ(carried, expected);
}

TEST_F(ContentPackLoad, AMatchCanBeWonAndLost) {
  // Heroes can kill enemies and enemies can kill heroes.
  for (const auto& hero : Pack().CharacterDatas) {
    const auto* damage = hero.CharacterSkillStatsData.FindStat(Enums::StatTypes::Damage);
    const auto* health = hero.CharacterSkillStatsData.FindStat(Enums::StatTypes::Health);
    // ASSERT stops the test before a missing stat is dereferenced below.
    ASSERT_TRUE(damage && health) << hero.CharacterName;
    EXPECT_GE(damage->BaseValue, 1.0f) << hero.CharacterName;
    EXPECT_LE(health->BaseValue, 500.0f) << hero.CharacterName;
  }
  int attackers = 0;
  for (const auto& enemy : Pack().EnemiesData) {
    EXPECT_GT(enemy.EnemyHealth, 0);
    // Counts records, not kinds: a standard enemy that deals damage and is not an idle attacker.
    // Bosses and patrollers do not help to reach the ten needed.
    if (enemy.EnemyStyleType == Enums::EnemyType::Standart && enemy.EnemyDamage > 0 && !enemy.IsIdleAttacker())
      ++attackers;
  }
  EXPECT_GE(attackers, 10);
  // Hunt ends by its clock; the try-out does not.
  for (const auto& mode : Pack().GameModeDatas) {
    // A mode without a record is passed over by this loop. ModesUseTheAgreedMaps is the test that
    // notices its absence.
    if (mode.GameMode == Enums::GameMode::Hunt) {
      EXPECT_TRUE(mode.IsTimerActive());
    }
    if (mode.GameMode == Enums::GameMode::Try) {
      EXPECT_FALSE(mode.IsTimerActive());
    }
  }
}

TEST_F(ContentPackLoad, ModesUseTheAgreedMaps) {
  std::map<Enums::GameMode, std::vector<std::string>> maps;
  // Looking up a mode that has no record yields an empty list, which then fails its comparison.
  // The order of the maps counts too, since whole vectors are compared.
  for (const auto& m : Pack().GameModeDatas) maps[m.GameMode] = m.Maps;
  EXPECT_EQ(maps[Enums::GameMode::Hunt], (std::vector<std::string>{"Meadow", "Canyon", "Ruins"}));
  EXPECT_EQ(maps[Enums::GameMode::Coop], std::vector<std::string>{"Fortress"});
  EXPECT_EQ(maps[Enums::GameMode::SurvivorIO], std::vector<std::string>{"Arena"});
  EXPECT_EQ(maps[Enums::GameMode::BounterHunter], std::vector<std::string>{"Arena"});
  EXPECT_EQ(maps[Enums::GameMode::Try], std::vector<std::string>{"Training"});
  EXPECT_EQ(maps[Enums::GameMode::IntroTutorial], std::vector<std::string>{"Training"});
}

TEST_F(ContentPackLoad, BossAndTreasureSourcesHoldTheirKinds) {
  struct Case {
    const char* waves;
    Enums::EnemyType role;
  };
  // Each case follows the chain from wave set to first spawn area, first wave enemy and enemy
  // record; later entries are not looked at. TrophyBoss is expected to hold an enemy of the
  // MiniBoss style as well.
  for (const Case& c : {Case{"MiniBoss", Enums::EnemyType::MiniBoss}, Case{"TrophyBoss", Enums::EnemyType::MiniBoss},
                        Case{"TreasureChicken", Enums::EnemyType::Patroller}}) {
    const WavesData* w = Pack().FindWavesData(c.waves);
    ASSERT_NE(w, nullptr) << c.waves;
    ASSERT_FALSE(w->SpawnAreaWavesData.empty());
    ASSERT_FALSE(w->SpawnAreaWavesData[0].WaveEnemies.empty());
    const auto& first = w->SpawnAreaWavesData[0].WaveEnemies[0];
    // The enemy of a wave entry is optional, so it must be known to be set before it is
    // dereferenced.
    ASSERT_TRUE(first.Enemy.has_value());
    const SingleEnemyData* enemy = Pack().FindEnemy(*first.Enemy);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->EnemyStyleType, c.role) << c.waves;
  }
}

TEST_F(ContentPackLoad, CatalogueAnswersFromThePack) {
  engine::Engine::Reset();
  auto* catalogue = engine::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  ContentLoadOptions options;
  options.CheckMapFiles = false;
  // LoadInto returns the list of errors, so empty means success. It is an ASSERT because the
  // lookups below mean nothing on an unfilled catalogue.
  ASSERT_TRUE(ContentLoader::LoadInto(*catalogue, kContent, options).empty());
  for (int id = 0; id < AppConstants::CharacterCount; ++id) EXPECT_NE(catalogue->GetCharacterDataWithID(id), nullptr);
  for (const auto& [type, name] : engine::EnumNames<Enums::XPStarTypes>::Table())
    if (type != Enums::XPStarTypes::None) {
      EXPECT_NE(catalogue->GetXpStar(type), nullptr) << name;
    }
  for (AIPlayStyles s : {AIPlayStyles::Defense, AIPlayStyles::Attack, AIPlayStyles::Normal,
                         AIPlayStyles::PlayerChallenger, AIPlayStyles::Stupid})
    EXPECT_NE(catalogue->GetAIStyleData(s), nullptr);
  // Fixes the active season at 1 for the lookup below, so the pack is expected to hold a season
  // for it.
  GameContext::ActiveSeasonIdReader = [] { return 1; };
  EXPECT_NE(catalogue->GetCurrentSeason(), nullptr);
  GameContext::Reset();
  engine::Engine::Reset();
}
