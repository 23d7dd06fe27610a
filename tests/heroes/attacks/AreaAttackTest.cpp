// The Black Widow's webs and the Shaman's toxic trail.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "heroes/attacks/BlackWidowAttackController.h"
#include "heroes/attacks/BlackWidowWeaponArea.h"
#include "heroes/attacks/ShamanPoisonArea.h"
#include "platform/engine/Numbers.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// One web size with the damage and reach expected from it. In the table the reach equals the
// ImprovedWeb stat.
struct WebRow {
  float ImprovedWeb;
  float Damage;
  float ReachedAt;  // an enemy this far from the web's centre (plus its body) is caught
};
std::string CaseName(const WebRow& r) { return "web_" + engine::ShortestText(r.ImprovedWeb); }

class WebSize : public AttackWorld, public ::testing::WithParamInterface<WebRow> {};

TEST_P(WebSize, LaidUnderTheEnemySizedByImprovedWebSlowingAndDamaging) {
  const WebRow& row = GetParam();
  EnemyAI* target = Enemy({0, 0, 3});
  // With a body radius of 0.5 this enemy's near edge lies 0.1 inside the web, and the next one's
  // lies 0.1 outside. For a reach of 1.5 the two stand at 1.9 and 2.1.
  EnemyAI* caught = Enemy({row.ReachedAt + 0.4f, 0, 3});  // its body (0.5) reaches into the web
  EnemyAI* free = Enemy({row.ReachedAt + 0.6f, 0, 3});
  Player* hero =
      Hero("Hero_BlackWidow", {0, 0, 0}, {{S::Range, 6}, {S::Damage, row.Damage}, {S::ImprovedWeb, row.ImprovedWeb}});
  Attack<BlackWidowAttackController>(hero)->AttackStart();
  // Long enough for the web to be laid and too short for its first pulse, so its place and size
  // are checked before any damage.
  Run(0.25);
  std::vector<BlackWidowWeaponArea*> webs = Live<BlackWidowWeaponArea>();
  ASSERT_EQ(webs.size(), 1u);
  BlackWidowWeaponArea* web = webs[0];
  // The web lies at the target's position, three units from the hero who laid it.
  EXPECT_NEAR(web->GetTransform().GetPosition().x, 0, 1e-4);
  EXPECT_NEAR(web->GetTransform().GetPosition().z, 3, 1e-4);
  EXPECT_FLOAT_EQ(web->GetTransform().GetLocalScale().x, row.ImprovedWeb);
  EXPECT_FLOAT_EQ(web->AttackRange(), row.ImprovedWeb);
  // The template's first pulse comes 0.5 s after the web is laid, then one a second.
  Run(0.55);
  // Damage is cut to a whole number, so 12.7 costs 12. At most 0.8 s have passed since the web was
  // laid, which covers the first pulse but not the second at 1.5 s.
  const int perPulse = engine::TruncToInt(row.Damage);
  EXPECT_EQ(Lost(target), perPulse);
  EXPECT_EQ(Lost(caught), perPulse);
  EXPECT_EQ(Lost(free), 0);
  ASSERT_TRUE(target->DebuffController->HeldDebuff().has_value());
  EXPECT_EQ(target->DebuffController->HeldDebuff()->DebuffType, Enums::DebuffTypes::Slow);
}

INSTANTIATE_TEST_SUITE_P(Table, WebSize,
                         ::testing::Values(WebRow{1, 12.7f, 1}, WebRow{1.5f, 12.7f, 1.5f}, WebRow{2, 3, 2}),
                         testsupport::RowName());

TEST_F(AttackWorld, AWebLeavesByItsTimedDespawn) {
  Enemy({0, 0, 3});
  Player* hero = Hero("Hero_BlackWidow", {0, 0, 0}, {{S::Range, 6}, {S::Damage, 1}, {S::ImprovedWeb, 1}});
  Attack<BlackWidowAttackController>(hero)->AttackStart();
  Run(0.25);
  ASSERT_EQ(Live<BlackWidowWeaponArea>().size(), 1u);
  // Longer than a web lives, so the list must be empty again without the test removing anything.
  Run(4.0);
  EXPECT_TRUE(Live<BlackWidowWeaponArea>().empty());
}

class Shaman : public AttackWorld {
 protected:
  // ToxicPlague is the lifetime of an area in seconds and AttackSpeed sets its pulse rate.
  // Dropping starts by itself as time runs, with no call to start an attack.
  Player* Place(float attackSpeed, float toxicPlague) {
    return Hero("Hero_Shaman", {0, 0, 0},
                {{S::Damage, 2}, {S::AttackSpeed, attackSpeed}, {S::ToxicPlague, toxicPlague}});
  }
};

TEST_F(Shaman, AboutSevenAreasLiveAtOnceWithMultiplierOneAndTwoSecondsOfPlague) {
  Place(1, 2);
  // Runs past the 2 s lifetime, so the oldest areas are already gone and the count has settled.
  // Six or seven alive over 2 s means a drop about every 0.3 s.
  Run(3.0);
  const size_t alive = Live<ShamanPoisonArea>().size();
  EXPECT_GE(alive, 6u);
  EXPECT_LE(alive, 7u);
  for (ShamanPoisonArea* area : Live<ShamanPoisonArea>())
    EXPECT_NEAR(area->GetTransform().GetPosition().y, 0.05, 1e-4) << "lifted off the ground";
}

TEST_F(Shaman, AnAreaKeepsThePulseOfItsCreationAndAStandingHeroStacksThem) {
  Player* hero = Place(1, 4);
  EnemyAI* enemy = Enemy({0, 0, 0.6f});
  // Just long enough for one area. Its lifetime of 4 s keeps it alive through the rest of the
  // test.
  Run(0.35);
  std::vector<ShamanPoisonArea*> first = Live<ShamanPoisonArea>();
  ASSERT_EQ(first.size(), 1u);
  // The period is 1 divided by the attack speed at creation: 1 s here, and 0.5 s for areas made
  // after the speed is raised to 2.
  EXPECT_FLOAT_EQ(*first[0]->PulsePeriod(), 1);
  SetStat(hero, S::AttackSpeed, 2);
  SetStat(hero, S::ToxicPlague, 4);
  Run(0.5);
  EXPECT_EQ(Lost(enemy), 0) << "an area's first pulse comes one period after it was made";
  Run(0.6);
  // The area made before the change keeps its period of 1 s, and the later ones have 0.5 s.
  // Reading the stat at each pulse would make them all alike.
  for (ShamanPoisonArea* area : Live<ShamanPoisonArea>())
    EXPECT_FLOAT_EQ(*area->PulsePeriod(), area == first[0] ? 1.0f : 0.5f);
  // A single pulse is worth the Damage stat of 2, so a greater loss takes more than one hit.
  EXPECT_GT(Lost(enemy), 2) << "every stacked area hits the enemy standing on them";
  ASSERT_TRUE(enemy->DebuffController->HeldDebuff().has_value());
  EXPECT_EQ(enemy->DebuffController->HeldDebuff()->DebuffType, Enums::DebuffTypes::Poison);
}

TEST_F(Shaman, NoAttackSpeedDropsNothingAndNeverMakesATimer) {
  Place(0, 2);
  // The pulse period would be 1 / 0 here, so no area may be made at all.
  Run(2.0);
  EXPECT_TRUE(Live<ShamanPoisonArea>().empty());
}

TEST_F(Shaman, ADeadHeroDropsNothing) {
  Player* hero = Place(1, 2);
  // Sets the flag directly, so neither a death sequence nor a revive countdown is involved and
  // dropping depends on the flag alone.
  hero->SetIsDead(true);
  Run(1.0);
  EXPECT_TRUE(Live<ShamanPoisonArea>().empty());
  hero->SetIsDead(false);
  Run(0.7);
  EXPECT_FALSE(Live<ShamanPoisonArea>().empty()) << "dropping resumes after a revive";
}

}  // namespace
}  // namespace attacktest
