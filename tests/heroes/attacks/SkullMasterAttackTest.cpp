// Skull rings: their radii and placement from the skull stats, what changes them, the element
// exclusion, one hit per contact, and the rings going back with their hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../../support/TestNames.h"
#include "SignatureAttackWorld.h"
#include "heroes/attacks/SkullMasterAttackController.h"
#include "heroes/attacks/SkullMasterMissile.h"
#include "heroes/attacks/SkullMasterMissileGroup.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Its heroes get their rings without playing: the stats are set on a spawned hero first, and one
// stat notice then builds the rings from them.
class SkullMasterTest : public SignatureAttackWorld {
 public:
  void SetUp() override {
    SignatureAttackWorld::SetUp();
    if (HasFatalFailure()) return;
    // The template has to be registered here, because Master spawns the hero by this name.
    RegisterHero("SkullHero", [](engine::GameObject& go) { go.AddComponent<SkullMasterAttackController>(); });
  }
  // A Skull Master with these stats and the rings they make (each stat given is a notice).
  SkullMasterAttackController* Master(const StatList& stats, const engine::Vector3& at = {}) {
    // Hero sets the whole stat list before any notice is sent by hand below, so the rings are
    // built from the complete set.
    Player* hero = Hero("SkullHero", at, stats);
    if (!hero) return nullptr;
    auto* attack = Attack<SkullMasterAttackController>(hero);
    // The notice has to be about a skull stat: one for Range or AttackSpeed alone leaves the rings
    // as they are, which a test below pins down.
    attack->StatsChanged(S::MoreSkullLayers);
    return attack;
  }
  // The skull's angle round its ring's centre in degrees, 0 .. 360 (0 along +z, 90 along +x).
  static float AngleOf(const SkullMasterMissile& skull, const engine::Vector3& center) {
    // With x as the first argument of atan2 the angle starts at +z and grows towards +x, so an
    // offset of (1, 0, 0) gives 90. The result lies between -180 and 180, and the loop lifts the
    // negative half: -90 becomes 270.
    const engine::Vector3 d = skull.GetTransform().GetPosition() - center;
    float deg = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    while (deg < 0) deg += 360;
    // A tiny negative angle can round to exactly 360 once 360 is added; the remainder turns that
    // into 0, so the result stays below 360.
    return std::fmod(deg, 360.0f);
  }
};

struct RingRow {
  const char* Name;
  float Range;
  int Layers;
  int Skulls;
  // Innermost ring first; the length is also the number of rings expected. Ring g, counted from 0,
  // has radius Range * (g + 1) / Layers, so range 3 with two layers gives 1.5 and 3.
  std::vector<float> Radii;
};

class RingLayout : public SkullMasterTest, public ::testing::WithParamInterface<RingRow> {};

TEST_P(RingLayout, RadiiShareTheRangeAndNeighbourRingsAreOffsetBy30Degrees) {
  const RingRow& row = GetParam();
  SkullMasterAttackController* master = Master({{S::Range, row.Range},
                                                {S::AttackSpeed, 1},
                                                {S::Damage, 5},
                                                {S::MoreSkulls, static_cast<float>(row.Skulls)},
                                                {S::MoreSkullLayers, static_cast<float>(row.Layers)}});
  ASSERT_NE(master, nullptr);
  // This must stop the test on a mismatch, since the loop below indexes Groups() by the expected
  // count and would otherwise read past its end.
  ASSERT_EQ(master->Groups().size(), row.Radii.size());
  const engine::Vector3 center = master->GetTransform().GetPosition();
  const float step = 360.0f / static_cast<float>(row.Skulls);
  for (size_t g = 0; g < row.Radii.size(); ++g) {
    SkullMasterMissileGroup* ring = master->Groups()[g].Get();
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->GroupRadius(), row.Radii[g]);
    ASSERT_EQ(ring->Missiles().size(), static_cast<size_t>(row.Skulls));
    for (int i = 0; i < row.Skulls; ++i) {
      SkullMasterMissile* skull = ring->Missiles()[static_cast<size_t>(i)].Get();
      const engine::Vector3 p = skull->GetTransform().GetPosition();
      // The radius is measured in the floor plane only; height is checked on its own in the next
      // line.
      EXPECT_NEAR(std::hypot(p.x - center.x, p.z - center.z), row.Radii[g], 1e-3);
      EXPECT_FLOAT_EQ(p.y, 0);
      // Skull i sits one step further than its index, each ring adds 30 degrees, and the whole
      // layout starts at 90. With four skulls the step is 90: the first skull of ring 1 is at 90 +
      // 30 + 90 = 210, and the last of ring 0 at 360 + 90 = 450, which wraps to 90.
      const float expected =
          std::fmod(step * static_cast<float>(i + 1) + 30.0f * static_cast<float>(g) + 90.0f, 360.0f);
      // Angles on both sides of 0 are close although their numbers are not: 359.99 against 0.01
      // differs by 359.98, and the shorter way round is 0.02. That is why the smaller of the two
      // distances is compared.
      const float diff = std::fabs(AngleOf(*skull, center) - expected);
      EXPECT_LT(std::min(diff, 360 - diff), 0.05f) << "ring " << g << " skull " << i;
    }
  }
  EXPECT_FLOAT_EQ(master->Groups()[0]->RotationSpeed(), 75);
}

// The 30 degree offset shows only in the rows with more than one ring. The last row uses six
// skulls, a step of 60, so that the spacing is not tied to four.
INSTANTIATE_TEST_SUITE_P(Table, RingLayout,
                         ::testing::Values(RingRow{"one_ring_range_3", 3, 1, 4, {3}},
                                           RingRow{"two_rings_range_3", 3, 2, 4, {1.5f, 3}},
                                           RingRow{"three_rings_range_4_5", 4.5f, 3, 6, {1.5f, 3, 4.5f}}),
                         testsupport::RowName());

// Rings keep the speed and radius they were built with. New Range and AttackSpeed values count
// only once a notice about a skull stat builds the layout again.
TEST_F(SkullMasterTest, RangeOrAttackSpeedAloneWaitForTheNextSkullStat) {
  SkullMasterAttackController* master =
      Master({{S::Range, 3}, {S::AttackSpeed, 1}, {S::Damage, 5}, {S::MoreSkulls, 4}, {S::MoreSkullLayers, 2}});
  ASSERT_NE(master, nullptr);
  ASSERT_EQ(master->Groups().size(), 2u);
  Player* hero = master->GetComponent<Player>();
  SetStat(hero, S::AttackSpeed, 2);
  SetStat(hero, S::Range, 6);
  master->StatsChanged(S::AttackSpeed);
  master->StatsChanged(S::Range);
  EXPECT_FLOAT_EQ(master->Groups()[0]->RotationSpeed(), 75);
  // Ring 1 is the outer of two, so its radius equals the range the rings were built with: still 3,
  // although the stat is already 6.
  EXPECT_FLOAT_EQ(master->Groups()[1]->GroupRadius(), 3);
  SetStat(hero, S::MoreSkulls, 5);
  // This one notice brings in all three changes: speed 75 * 2 = 150, outer radius 6, and two rings
  // of 5 skulls, 10 in total.
  master->StatsChanged(S::MoreSkulls);
  EXPECT_FLOAT_EQ(master->Groups()[0]->RotationSpeed(), 150);
  EXPECT_FLOAT_EQ(master->Groups()[1]->GroupRadius(), 6);
  EXPECT_EQ(master->Groups()[1]->Missiles().size(), 5u);
  EXPECT_EQ(master->TotalSkulls(), 10);
}

// Without a skull count the angle between skulls, 360 divided by the count, has no value, so no
// ring may be made at all. The ticks at the end run the hero in that state.
TEST_F(SkullMasterTest, AbsentSkullStatsMakeNoRingsAndNoDivision) {
  SkullMasterAttackController* master = Master({{S::Range, 3}, {S::Damage, 5}});
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->Groups().empty());
  EXPECT_EQ(master->TotalSkulls(), 0);
  Ticks(5);
}

struct ElementRow {
  const char* Name;
  Enums::StatTypes Picked;
  std::vector<Enums::StatTypes> Removed;
  int Visual;  // 1 ice, 2 fire, 3 poison
  Enums::DebuffTypes Debuff;
};

class ElementExclusion : public SkullMasterTest, public ::testing::WithParamInterface<ElementRow> {};

TEST_P(ElementExclusion, TheFirstElementRemovesTheOtherTwoAndColoursEverySkull) {
  const ElementRow& row = GetParam();
  // Attack speed 0 keeps the single skull still, so an enemy put at its position later is touching
  // it on the next tick.
  SkullMasterAttackController* master =
      Master({{S::Range, 2}, {S::AttackSpeed, 0}, {S::Damage, 5}, {S::MoreSkulls, 1}, {S::MoreSkullLayers, 1}});
  ASSERT_NE(master, nullptr);
  Player* hero = master->GetComponent<Player>();
  SkillStatController* stats = hero->SkillStatController();
  // The sheet repeats the ring stats and adds the picked element with value 1, so the notice after
  // InitializeWith finds the ring stats and the element together.
  CharacterSkillStatsData sheet;
  for (auto [stat, value] : StatList{{S::Range, 2},
                                     {S::AttackSpeed, 0},
                                     {S::Damage, 5},
                                     {S::MoreSkulls, 1},
                                     {S::MoreSkullLayers, 1},
                                     {row.Picked, 1}})
    sheet.Stats.push_back(Stat{stat, value, 0, 0, 0});
  // All three elements start out on offer; otherwise finding none of the removed ones afterwards
  // would prove nothing. Damage is an offer that is not an element.
  sheet.ObtainableSkills = {S::IceSkull, S::FireSkull, S::PoisonSkull, S::Damage};
  stats->InitializeWith(hero, sheet);
  master->StatsChanged(row.Picked);
  // The notice must leave one ring, not add a second one beside the ring Master made.
  ASSERT_EQ(master->Groups().size(), 1u);
  const auto& offers = stats->OtainableSkills();
  for (S removed : row.Removed) EXPECT_EQ(std::count(offers.begin(), offers.end(), removed), 0);
  EXPECT_EQ(std::count(offers.begin(), offers.end(), row.Picked), 1);
  SkullMasterMissile* skull = master->Groups()[0]->Missiles()[0].Get();
  EXPECT_EQ(skull->ActiveVisual(), row.Visual);
  // The skull puts its element on what it touches, for 3 s.
  EnemyAI* enemy = Enemy(skull->GetTransform().GetPosition());
  ASSERT_NE(enemy, nullptr);
  Ticks(1);
  // The held debuff is optional, so this check has to end the test before the lines below read
  // through it.
  ASSERT_TRUE(enemy->DebuffController->HeldDebuff().has_value());
  EXPECT_EQ(enemy->DebuffController->HeldDebuff()->DebuffType, row.Debuff);
  EXPECT_FLOAT_EQ(enemy->DebuffController->HeldDebuff()->EffectTime, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElementExclusion,
    ::testing::Values(ElementRow{"ice", S::IceSkull, {S::FireSkull, S::PoisonSkull}, 1, Enums::DebuffTypes::Slow},
                      ElementRow{"fire", S::FireSkull, {S::IceSkull, S::PoisonSkull}, 2, Enums::DebuffTypes::Fire},
                      ElementRow{"poison", S::PoisonSkull, {S::FireSkull, S::IceSkull}, 3, Enums::DebuffTypes::Poison}),
    testsupport::RowName());

TEST_F(SkullMasterTest, AnEnemyInContactIsHitOnceUntilItLeavesAndComesBack) {
  // A still ring (attack speed 0) of one skull 2 in front of the hero.
  SkullMasterAttackController* master =
      Master({{S::Range, 2}, {S::AttackSpeed, 0}, {S::Damage, 7}, {S::MoreSkulls, 1}, {S::MoreSkullLayers, 1}});
  ASSERT_NE(master, nullptr);
  ASSERT_EQ(master->TotalSkulls(), 1);
  SkullMasterMissile* skull = master->Groups()[0]->Missiles()[0].Get();
  const engine::Vector3 at = skull->GetTransform().GetPosition();
  EnemyAI* enemy = Enemy(at);
  ASSERT_NE(enemy, nullptr);
  // Twelve ticks of unbroken contact cost 7 life, one hit, so damage is counted per contact and
  // not per tick.
  Ticks(12);
  EXPECT_EQ(Lost(enemy), 7);
  // The enemy goes about 8.5 away, well clear of the skull, and the two ticks let the contact end.
  // Coming back is then a new contact, worth another 7.
  MoveTo(enemy, at + engine::Vector3{6, 0, 6});
  Ticks(2);
  MoveTo(enemy, at);
  Ticks(3);
  EXPECT_EQ(Lost(enemy), 14);
}

TEST_F(SkullMasterTest, RingsHideOnDeathAndGoBackWithTheirHero) {
  SkullMasterAttackController* master =
      Master({{S::Range, 3}, {S::AttackSpeed, 1}, {S::Damage, 5}, {S::MoreSkulls, 8}, {S::MoreSkullLayers, 3}});
  ASSERT_NE(master, nullptr);
  // Three rings of 8 skulls.
  EXPECT_EQ(Live<SkullMasterMissile>().size(), 24u);
  Player* hero = master->GetComponent<Player>();
  // The events are raised directly, so only the reaction of the rings is tested and no real death
  // is needed.
  hero->OnPlayerDead().Raise();
  EXPECT_FALSE(master->MissileParent()->ActiveInHierarchy());
  hero->OnPlayerRevived().Raise();
  EXPECT_TRUE(master->MissileParent()->ActiveInHierarchy());
  // The hero turning does not turn the rings.
  hero->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  Ticks(1);
  EXPECT_NEAR(master->MissileParent()->GetTransform().GetEulerAngles().y, 0, 1e-3);
  // Only the hero is despawned here; its rings and skulls have to go with it. The old pointers are
  // not used after this line.
  Runner->Despawn(hero->Object());
  EXPECT_TRUE(Live<SkullMasterMissile>().empty());
  EXPECT_TRUE(Live<SkullMasterMissileGroup>().empty());
  // A second hero must have only its own ring: one layer of 2 skulls. Anything left over from the
  // first hero's 24 would raise the live count.
  SkullMasterAttackController* next =
      Master({{S::Range, 3}, {S::AttackSpeed, 1}, {S::Damage, 5}, {S::MoreSkulls, 2}, {S::MoreSkullLayers, 1}});
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Groups().size(), 1u);
  EXPECT_EQ(Live<SkullMasterMissile>().size(), 2u);
}

TEST_F(SkullMasterTest, AMissingRingTemplateIsLoggedByNameAndSpawnsNothing) {
  // The wrong ring name is set while the hero is being built, so it is in place before any stat
  // notice. Master cannot be used here, as it spawns SkullHero.
  RegisterHero("SkullHeroNoRing", [](engine::GameObject& go) {
    go.AddComponent<SkullMasterAttackController>()->_skullGroup = "NoSuchRing";
  });
  // The capture starts before the hero spawns, so the error line is caught whichever step writes
  // it.
  engine::LogCapture log;
  Player* hero = Hero("SkullHeroNoRing", {}, {{S::Range, 3}, {S::MoreSkulls, 2}, {S::MoreSkullLayers, 1}});
  ASSERT_NE(hero, nullptr);
  Attack<SkullMasterAttackController>(hero)->StatsChanged(S::MoreSkulls);
  EXPECT_TRUE(Attack<SkullMasterAttackController>(hero)->Groups().empty());
  EXPECT_TRUE(log.Contains("NoSuchRing"));
}

}  // namespace
}  // namespace attacktest
