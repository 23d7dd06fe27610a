/*
 * Checks how a hero's stats grow and how skill offers are built, queued and picked. Most tests
 * start a match and then load a small stat sheet of their own onto the local hero, so the expected
 * numbers can be worked out by hand. LevelUp grows the stats and queues an offer that opens once
 * time runs and waits for SelectSkill, whereas AILevelUp grows the stats and makes the pick within
 * the same call. That is why tests of the offer run the clock and tests of the pick's effect do
 * not.
 */
#include "HeroFixture.h"

namespace matchtest {
namespace {

using S = Enums::StatTypes;

class SkillStatControllerTest : public HeroFixture {
 protected:
  // A stat sheet of its own on the local hero (the catalogue's skill records stay in use).
  SkillStatController* Sheet(const std::vector<Stat>& stats, const std::vector<S>& obtainable) {
    CharacterSkillStatsData sheet;
    sheet.Stats = stats;
    sheet.ObtainableSkills = obtainable;
    SkillStatController* controller = Local()->SkillStatController();
    // Re-initialises the hero's existing controller and creates no second one. Each call gives
    // fresh stats and a fresh list on the same object.
    controller->InitializeWith(Local(), sheet);
    return controller;
  }
  // The value is a flat amount to add and the percent is a fraction, so 0.1 turns 100 into 110.
  // The last argument is how often the stat may be picked.
  static Stat Entry(S type, float base, float value, float percent, int maxCount) {
    return Stat{type, base, value, percent, maxCount};
  }
};

TEST_F(SkillStatControllerTest, UpgradeLevelsGrowHealthAndDamageWhenTheMatchStarts) {
  StartWith(Enums::GameMode::Hunt, 3);
  // Upgrade level 3 multiplies Health by 1.1 three times, as in 100, 110, 121, 133.1. Damage gains
  // a flat 1 per level instead, from 10 to 13.
  EXPECT_FLOAT_EQ(StatOf(Local(), S::Health), 133.1f);
  EXPECT_FLOAT_EQ(StatOf(Local(), S::Damage), 13.0f);
  Player* bot = Bot();
  ASSERT_NE(bot, nullptr);
  const CharacterSkillStatsData* sheet = GameDataManager::Instance()->GetCharacterSkillStatsData(bot->CharacterType());
  EXPECT_FLOAT_EQ(StatOf(bot, S::Health), sheet->FindStat(S::Health)->BaseValue) << "bots play at level 0";
}

TEST_F(SkillStatControllerTest, ABrokenStoredUpgradeLevelNeverLoopsPastTheLevelUpTable) {
  StartWith(Enums::GameMode::Hunt);
  const int table = SkillStatController::MaxUpgradeLevel();
  ASSERT_GT(table, 0);
  struct Row {
    int Level;
    int Applied;
  } rows[] = {{-5, 0}, {0, 0}, {table + 1, table}, {2000000000, table}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Level);
    // A new sheet for each row keeps the growth of one row out of the next.
    SkillStatController* stats = Sheet({Entry(S::Health, 100, 0, 0.1f, 1), Entry(S::Damage, 10, 0, 0.1f, 1)}, {});
    stats->ApplyUpgradeLevelGrowth(r.Level);
    // Damage starts at 10 and gains 1 per applied level, so it shows directly how many levels were
    // applied: 0 for -5, and the table's size for anything beyond it.
    EXPECT_FLOAT_EQ(StatOf(Local(), S::Damage), 10.0f + r.Applied);
    // Multiplying 100 by 1.1 again and again leaves the range of a float after about 900 steps, so
    // an uncapped level would end in infinity.
    EXPECT_TRUE(std::isfinite(StatOf(Local(), S::Health)));
  }
}

TEST_F(SkillStatControllerTest, ThreeLevelUpsKeepThousandthsAfterEachStep) {
  StartWith(Enums::GameMode::Hunt);
  SkillStatController* stats = Sheet({Entry(S::Health, 100, 0, 0.1f, 5), Entry(S::Damage, 10, 0, 0.1f, 5)}, {});
  for (int i = 0; i < 3; ++i) stats->LevelUp();  // the offers wait in the popup's queue
  EXPECT_FLOAT_EQ(StatOf(Local(), S::Health), 133.1f);
  // A level gained in the match multiplies Damage as well, 10 to 11 to 12.1 to 13.31, unlike the
  // flat growth of the stored upgrade levels.
  EXPECT_FLOAT_EQ(StatOf(Local(), S::Damage), 13.31f);
}

TEST_F(SkillStatControllerTest, OffersComeFromTheListsEndAndArePaddedWithHealth) {
  StartWith(Enums::GameMode::Hunt);
  const std::vector<Stat> sheet = {Entry(S::Range, 4, 0, 0.1f, 3), Entry(S::Health, 100, 0, 0.1f, 5),
                                   Entry(S::Damage, 10, 0, 0.1f, 1), Entry(S::AttackSpeed, 1, 0, 0.1f, 2)};
  struct Row {
    const char* Name;
    std::vector<S> Obtainable;
    S First;  // the offer's first entry
    bool Padded;
  } rows[] = {
      {"empty list", {}, S::Health, true},
      {"one entry", {S::Range}, S::Health, true},
      {"the last eligible entry comes first", {S::Range, S::AttackSpeed, S::Damage}, S::Damage, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    SkillStatController* stats = Sheet(sheet, r.Obtainable);
    std::vector<S> offer;
    // Subscribed before LevelUp so that the opening is not missed. The types are copied inside the
    // callback, because the pick at the end of the row moves the controller on.
    engine::Subscription sub = SkillStatController::OnSkillOfferOpened.Subscribe(
        [&](SkillStatController* c) { offer = c->SelectableSkillTypes(); });
    stats->LevelUp();
    RunFor(0.05);
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_EQ(offer[0], r.First);
    // A padded offer is Health twice. Even the list that holds just Range gives Health in both
    // places, so its single entry is not offered.
    if (r.Padded) EXPECT_EQ(offer[1], S::Health);
    // Just the first place is fixed when the list is long enough; the second may be any other
    // stat.
    if (!r.Padded) EXPECT_NE(offer[1], offer[0]);
    // Closes the offer. An open one would hold back the next row's offer, which waits for a pick.
    stats->SelectSkill(0);
  }
}

TEST_F(SkillStatControllerTest, AStatAtItsPickLimitLeavesTheListForGood) {
  StartWith(Enums::GameMode::Hunt);
  // Damage may be picked once; a stat without a base entry has a limit of 0.
  SkillStatController* stats = Sheet({Entry(S::Range, 4, 0, 0.1f, 9), Entry(S::Health, 100, 0, 0.1f, 9),
                                      Entry(S::AttackSpeed, 1, 0, 0.1f, 9), Entry(S::Damage, 10, 0, 0.1f, 1)},
                                     {S::Range, S::AttackSpeed, S::Health, S::Damage});
  stats->AILevelUp();  // the first offer starts with the list's last entry, and the bot takes it
  ASSERT_EQ(stats->AcuiredStats().front(), S::Damage);
  EXPECT_FALSE(stats->IsStatGainable(S::Damage));
  // The other three stats allow nine picks each, so eight more picks cannot exhaust one of them.
  // All eight must land there, which the sum below confirms.
  for (int i = 0; i < 8; ++i) stats->AILevelUp();
  EXPECT_EQ(stats->GetStatLevel(S::Damage), 1) << "never offered again";
  EXPECT_EQ(stats->GetStatLevel(S::Range) + stats->GetStatLevel(S::AttackSpeed) + stats->GetStatLevel(S::Health), 8);
}

TEST_F(SkillStatControllerTest, AnUpgradeTestsPercentFirstAndANoBoostEntryKeepsTheStat) {
  StartWith(Enums::GameMode::Hunt);
  // An empty list offers Health twice; the bot takes it right after the x1.1 growth (100 -> 110).
  struct Row {
    const char* Name;
    Stat Health;
    float Expected;
    bool ContentFault;
  } rows[] = {
      {"percent before value", Entry(S::Health, 100, 1, 0.5f, 3), 110 * 1.5f, false},
      {"value when no percent", Entry(S::Health, 100, 1, 0, 3), 111, false},
      // Read literally the stat would become 0 (for Range: a hero that never attacks again).
      {"no boost at all", Entry(S::Health, 100, 0, 0, 3), 110, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    engine::LogCapture log;
    SkillStatController* stats = Sheet({r.Health, Entry(S::Damage, 10, 0, 0.1f, 3)}, {});
    // The growth takes Health to 110 before the pick is applied. A percent of 0.5 then gives 165
    // even though a value is set too, a value of 1 gives 111, and an entry with neither leaves 110
    // and logs an error.
    stats->AILevelUp();
    EXPECT_NEAR(StatOf(Local(), S::Health), r.Expected, 0.001f);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Content fault"), r.ContentFault);
  }
}

TEST_F(SkillStatControllerTest, PassiveEntriesTestValueFirstAndReplaceTheUpgrade) {
  // A copy of the content, edited and then handed back before the match starts. The test sheet
  // replaces the stats alone, so the pick still finds its passives in these skill records.
  ContentPack pack = GameDataManager::Instance()->Content();
  for (SkillData& skill : pack.SkillDatas)
    if (skill.StatType == S::Health)
      skill.PassiveStats = {Stat{S::Damage, 0, 2, 0.5f, 0}, Stat{S::Range, 0, 0, 0.5f, 0}};
  GameDataManager::Instance()->SetContent(pack);
  StartWith(Enums::GameMode::Hunt);
  SkillStatController* stats =
      Sheet({Entry(S::Health, 100, 0, 0.5f, 3), Entry(S::Damage, 10, 0, 0.1f, 3), Entry(S::Range, 4, 0, 0.1f, 3)}, {});
  stats->AILevelUp();  // growth: Health 110, Damage 11; then the pick of Health applies its passives
  // The value of 2 wins over the percent: 11 + 2 is 13, where half as much again would be 16.5.
  // Range takes no part in the level growth, so its percent works on the base of 4.
  EXPECT_NEAR(StatOf(Local(), S::Damage), 13, 0.001f) << "value before percent";
  EXPECT_NEAR(StatOf(Local(), S::Range), 6, 0.001f);
  // Health's own percent of 0.5 would have made 165.
  EXPECT_NEAR(StatOf(Local(), S::Health), 110, 0.001f) << "passives replace the stat's own upgrade";
}

TEST_F(SkillStatControllerTest, QueuedLevelUpsOpenOneOfferAfterTheOtherAlsoAfterABadIndex) {
  StartWith(Enums::GameMode::Hunt);
  SkillStatController* stats = Local()->SkillStatController();
  int opened = 0;
  engine::Subscription s = SkillStatController::OnSkillOfferOpened.Subscribe([&](SkillStatController* c) {
    // The event is shared by all controllers, so openings for other heroes are filtered out.
    if (c == stats) ++opened;
  });
  stats->LevelUp();
  stats->LevelUp();
  stats->LevelUp();
  RunFor(0.1);
  EXPECT_EQ(opened, 1) << "the second offer waits for the first pick";
  stats->SelectSkill(0);
  RunFor(0.1);
  EXPECT_EQ(opened, 2);
  engine::LogCapture log;
  stats->SelectSkill(7);  // out of range: logged and dropped, and the queue goes on
  EXPECT_TRUE(log.Contains("There is something wrong. selected index should not be out of index"));
  RunFor(0.1);
  EXPECT_EQ(opened, 3);
  stats->SelectSkill(1);
  RunFor(0.1);
  EXPECT_EQ(opened, 3);
  // Three level-ups were queued and three choices made. The choice with the bad index used up its
  // place in the queue as well, so nothing is pending.
  EXPECT_EQ(stats->GetGainSkillStatCount(), 0);
}

TEST_F(SkillStatControllerTest, TwoBotLevelUpsInOneFrameEachGetTheirPick) {
  StartWith(Enums::GameMode::Hunt);
  Player* bot = Bot();
  ASSERT_NE(bot, nullptr);
  PlayerXPController* xp = bot->PlayerXPController();
  xp->PlayerGainedXP(10, true);   // a star: level 1
  xp->PlayerGainedXP(20, false);  // a kill in the same tick: level 2
  EXPECT_EQ(xp->GetPlayerLevel(), 2);
  // No time runs between the credits and this check, so each level-up must make its own pick
  // inside the call. A pick put off to the next frame would be missing here.
  EXPECT_EQ(bot->SkillStatController()->AcuiredStats().size(), 2u);
}

}  // namespace
}  // namespace matchtest
