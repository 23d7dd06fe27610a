// The fire ball and the axe.
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "heroes/attacks/Axe.h"
#include "heroes/attacks/FireBall.h"
#include "platform/engine/Numbers.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Launches fire balls and an axe by hand and checks their size, what they hurt and when they leave
// the world. Each test creates a hero for its stats, spawns the weapon directly and calls
// InitAttackWeapon with that hero, which has to come before the weapon's size is read or the world
// is run. The weapon's end is watched through a Ref, which tells afterwards whether the object
// still exists.
struct ExplosionRow {
  float BiggerExplosion;
  float Radius;
  float EffectScale;
};
// The sign is written as a word because the number is taken without it; otherwise -1 and 1 would
// share a name.
std::string CaseName(const ExplosionRow& r) {
  return (r.BiggerExplosion < 0 ? "bigger_minus_" : "bigger_") + engine::ShortestText(std::fabs(r.BiggerExplosion));
}

class FireBallSize : public AttackWorld, public ::testing::WithParamInterface<ExplosionRow> {};

// The stat is rounded up to whole steps, and each step multiplies the radius by 1.25 and the
// effect by 1.5. So 1.5 counts as 2: 1.25 * 1.25 * 1.25 = 1.953125 and 0.5 * 1.5 * 1.5 = 1.125. A
// negative stat takes no step.
TEST_P(FireBallSize, GrowsOncePerWholeStepRoundedUp) {
  Player* hero = Hero("Hero_AkaOz", {0, 0, 0}, {{S::Damage, 1}, {S::BiggerExplosion, GetParam().BiggerExplosion}});
  engine::Ref<net::NetworkObject> obj = Runner->Spawn("FireBall", {0, 0, 0});
  auto* ball = obj->GetGameObject().GetComponent<FireBall>();
  ball->InitAttackWeapon(hero, {0, 0, 5});
  EXPECT_FLOAT_EQ(ball->ExplosionRadius(), GetParam().Radius);
  EXPECT_FLOAT_EQ(ball->ExplosionEffectRadius(), GetParam().EffectScale);
}

INSTANTIATE_TEST_SUITE_P(Table, FireBallSize,
                         ::testing::Values(ExplosionRow{0, 1.25f, 0.5f}, ExplosionRow{1, 1.5625f, 0.75f},
                                           ExplosionRow{1.5f, 1.953125f, 1.125f}, ExplosionRow{2, 1.953125f, 1.125f},
                                           ExplosionRow{-1, 1.25f, 0.5f}),
                         testsupport::RowName());

// MaxHits counts hits, not explosions: Ricochet 2 allows three explosions, and each can hurt both
// enemies, which makes 6.
struct BounceRow {
  std::string Name;
  float Ricochet;
  bool SecondHit;
  size_t MaxHits;
};

class FireBallRicochet : public AttackWorld, public ::testing::WithParamInterface<BounceRow> {};

TEST_P(FireBallRicochet, ExplodesOnceThenJumpsOnWhileRicochetAllows) {
  // The second enemy stands beyond the first explosion (radius 1.25) but within the 2-unit search.
  EnemyAI* first = Enemy({0, 0, 2});
  EnemyAI* second = Enemy({2, 0, 2});
  Player* hero = Hero("Hero_AkaOz", {0, 0, 0}, {{S::Damage, 4}, {S::Ricochet, GetParam().Ricochet}});
  engine::Ref<net::NetworkObject> obj = Runner->Spawn("FireBall", {0, 0, 0});
  obj->GetGameObject().GetComponent<FireBall>()->InitAttackWeapon(hero, {0, 0, 2});
  Run(3.2);
  EXPECT_FALSE((obj && obj->IsValid()));
  // A returning ball may hurt the first enemy again, so its loss is only known to be a multiple of
  // the damage 4.
  EXPECT_EQ(Lost(first) % 4, 0);
  EXPECT_GE(Lost(first), 4);
  EXPECT_EQ(Lost(second) > 0, GetParam().SecondHit);
  EXPECT_LE(Hits.size(), GetParam().MaxHits) << "at most Ricochet + 1 explosions";
}

INSTANTIATE_TEST_SUITE_P(Table, FireBallRicochet,
                         ::testing::Values(BounceRow{"ricochet_0_explodes_once", 0, false, 1},
                                           BounceRow{"ricochet_2_jumps_to_the_next", 2, true, 6}),
                         testsupport::RowName());

TEST_F(AttackWorld, AFireBallThatTouchesNothingEndsAfterThreeSeconds) {
  Player* hero = Hero("Hero_AkaOz", {0, 0, 0}, {{S::Damage, 4}});
  engine::Ref<net::NetworkObject> obj = Runner->Spawn("FireBall", {0, 0, 0});
  obj->GetGameObject().GetComponent<FireBall>()->InitAttackWeapon(hero, {0, 0, 50});
  // The aim is 50 units off with no enemy on the way, so time alone ends the ball: it is there at
  // 2.9 s and gone at 3.1 s.
  Run(2.9);
  EXPECT_TRUE((obj && obj->IsValid()));
  Run(0.2);
  EXPECT_FALSE((obj && obj->IsValid()));
}

// Both enemies are touched together at z = 2, and the axe must deal to both before it breaks. The
// third, further along the path, shows that it does not fly on. Damage 9.8 is cut to 9.
TEST_F(AttackWorld, AnAxeTouchingTwoEnemiesHurtsBothAndBreaks) {
  EnemyAI* left = Enemy({-0.6f, 0, 2});
  EnemyAI* right = Enemy({0.6f, 0, 2});
  EnemyAI* beyond = Enemy({0, 0, 3.5f});
  Player* hero = Hero("Hero_Lumberjack", {0, 0, 0}, {{S::Damage, 9.8f}});
  engine::Ref<net::NetworkObject> obj = Runner->Spawn("Axe", {0, 0, 0});
  obj->GetGameObject().GetComponent<Axe>()->InitAttackWeapon(hero, {5, 0, 0});  // flies along its forward, +z
  Run(1.5);
  EXPECT_EQ(Lost(left), 9);
  EXPECT_EQ(Lost(right), 9);
  EXPECT_EQ(Lost(beyond), 0);
  EXPECT_FALSE((obj && obj->IsValid()));
}

}  // namespace
}  // namespace attacktest
