// The Barbarian's strikes (the shared melee strike) and the weapons other heroes strike with.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "heroes/attacks/BarbarianAttackController.h"
#include "heroes/attacks/BarbarianAttackEnded.h"
#include "heroes/attacks/DragonKnightAttackController.h"
#include "heroes/attacks/GorgonAttackController.h"
#include "heroes/attacks/MeleeAttackWeapon.h"
#include "platform/engine/Numbers.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Times melee strikes and checks which enemies around the attacker lose life, with the engine
// stepped to just before and just after each expected blow. The fixtures place enemies in front,
// beside, behind or out of range, then a test starts an attack by hand through the hero's
// controller, or spawns the weapon itself. Damage is read as the life lost so far, so a second
// strike shows as a doubled number. Stats and move direction are changed between steps to show
// when a controller reads them.
class Barbarian : public AttackWorld {
 protected:
  // Must run before anything else in a test, since the pointers are null until then. A failed
  // ASSERT here leaves only Place, not the test that called it.
  void Place(float festival) {
    // Apart from the hero's body, so that nothing pushes it off the origin.
    target = Enemy({0, 0, 1.5f});
    front = Enemy({1, 0, 2});
    beside = Enemy({2, 0, 0});  // dot product 0 once the hero faces the target
    behind = Enemy({0, 0, -2});
    hero = Hero("Hero_BigG", {0, 0, 0},
                {{S::Range, 3}, {S::Damage, 20}, {S::AttackSpeed, 1.6f}, {S::FestivalOfDeath, festival}});
    ASSERT_NE(hero, nullptr);
    attack = Attack<BarbarianAttackController>(hero);
    kills = Attack<BarbarianAttackEnded>(hero);
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(kills, nullptr);
  }
  EnemyAI* target = nullptr;
  EnemyAI* front = nullptr;
  EnemyAI* beside = nullptr;
  EnemyAI* behind = nullptr;
  Player* hero = nullptr;
  BarbarianAttackController* attack = nullptr;
  BarbarianAttackEnded* kills = nullptr;
};

// Four counted kills raise the strike from 20 to 32, the value StrikeDamage(20, 4) gives. The same
// 32 lands on the target and on the enemy in front, so the splash is not weaker than the main
// blow.
TEST_F(Barbarian, TwoStrikesWithTheKillBonusOnTheTargetAndWhatStandsInFront) {
  Place(0);
  // This kill comes while FestivalOfDeath is 0. If it counted, the total below would be 5 instead
  // of 4.
  kills->AttackEnded({}, 10);  // before the skill: not counted
  SetStat(hero, S::FestivalOfDeath, 1);
  for (int i = 0; i < 4; ++i) kills->AttackEnded({}, 10);
  EXPECT_EQ(kills->GetMonsterCount(), 4);

  attack->AttackStart();
  Run(0.15);
  EXPECT_EQ(Lost(target), 0) << "the wind-up lasts 0.2 s";
  Run(0.15);
  // 0.3 s have passed, so the 0.2 s wind-up is over and the first strike has landed.
  EXPECT_EQ(Lost(target), 32);
  EXPECT_EQ(Lost(front), 32);
  EXPECT_EQ(Lost(beside), 0);
  EXPECT_EQ(Lost(behind), 0);
  // AttackSpeed 1.6 waits 0.8 s before the second strike.
  Run(0.65);
  // 0.95 s after the start: the second strike is due at 0.2 + 0.8 = 1.0 s, so the loss is still
  // that of one strike. The next step goes to 1.05 s.
  EXPECT_EQ(Lost(target), 32);
  Run(0.1);
  EXPECT_EQ(Lost(target), 64);
  Run(1.5);
  EXPECT_EQ(Lost(target), 64) << "two strikes per attack";
}

// The hero begins to move at 0.1 s and goes on until 0.3 s, so it is moving when the wind-up ends
// at 0.2 s. The long run afterwards, with the hero still again, shows that the strike is dropped
// and not merely put off.
TEST_F(Barbarian, MovingDuringTheWindUpStopsTheLatestAttack) {
  Place(0);
  attack->AttackStart();
  Run(0.1);
  hero->StateMachine()->PlayerMoveDirection = {1, 0, 0};
  Run(0.2);
  hero->StateMachine()->PlayerMoveDirection = {};
  Run(1.5);
  EXPECT_EQ(Lost(target), 0);
  EXPECT_EQ(Lost(front), 0);
}

TEST_F(Barbarian, KillsCountOnlyWhileTheSkillIsOwned) {
  Place(0);
  kills->AttackEnded({}, 10);
  EXPECT_EQ(kills->GetMonsterCount(), 0);
  // Half a point of the skill already counts as owning it, so the check is for a value above zero
  // and not for a whole level.
  SetStat(hero, S::FestivalOfDeath, 0.5f);
  kills->AttackEnded({}, 10);
  EXPECT_EQ(kills->GetMonsterCount(), 1);
  EXPECT_EQ(BarbarianAttackController::StrikeDamage(20, 4), 32);
  // The bonus on a damage this close to the int limit would overflow; the result stays at the
  // largest int instead of wrapping to a negative number.
  EXPECT_EQ(BarbarianAttackController::StrikeDamage(2147483600, 100), 2147483647) << "saturates";
}

// The centre lies near (0.71, 0, 0.71), so the world-aligned box reaches about 1.71 on x and z and
// meets the body of the enemy at 1.9. A box turned with the weapon would end 2 units along the
// diagonal, while that enemy stands about 2.69 along it.
TEST_F(AttackWorld, AMeleeWeaponTurnedStillStrikesAWorldAlignedBoxOnceAfterItsDelay) {
  // Range 2, turned 45 degrees: the box centre is 1 unit along the weapon's forward, its sides stay
  // on the world axes (1 x 2.4 x 1 half extents).
  EnemyAI* corner = Enemy({1.9f, 0, 1.9f});  // inside the square's corner, outside a turned box
  EnemyAI* behind = Enemy({-1.5f, 0, -1.5f});
  // The hero stands well away and only lends its stats; the weapon is spawned and started by hand,
  // so no attack controller takes part.
  Player* hero = Hero("Hero_Bride", {-6, 0, 6}, {{S::Damage, 6}, {S::Range, 2}});
  engine::Ref<net::NetworkObject> obj =
      Runner->Spawn("MeleeAttackWeapon", {0, 0, 0}, engine::Quaternion::Euler(0, 45, 0));
  auto* weapon = obj->GetGameObject().GetComponent<MeleeAttackWeapon>();
  weapon->InitAttackWeapon(hero, obj->GetTransform().Forward());
  Run(0.15);
  EXPECT_EQ(Lost(corner), 0);
  Run(0.1);
  // The strike falls between 0.15 and 0.25 s after InitAttackWeapon.
  EXPECT_EQ(Lost(corner), 6);
  EXPECT_EQ(Lost(behind), 0);
  Run(0.2);
  EXPECT_EQ(Lost(corner), 6) << "one strike per weapon";
  Run(0.5);
  EXPECT_FALSE((obj && obj->IsValid())) << "a spent weapon leaves by its timed despawn";
}

// The delay is divided by the multiplier: 0.2 s at attack speed 1 becomes 0.1 s at 2.
struct GorgonRow {
  float AttackSpeed;
  double StrikeAfter;  // seconds from AttackStart to the weapon's spawn
};
std::string CaseName(const GorgonRow& r) { return "attack_speed_" + engine::ShortestText(r.AttackSpeed); }

class GorgonTiming : public AttackWorld, public ::testing::WithParamInterface<GorgonRow> {};

TEST_P(GorgonTiming, TheWeaponComesTheDelayOverTheMultiplierAfterTheAnimation) {
  EnemyAI* enemy = Enemy({0, 0, 1.5f});
  Player* hero =
      Hero("Hero_Rasputin", {0, 0, 0}, {{S::Damage, 5}, {S::Range, 3}, {S::AttackSpeed, GetParam().AttackSpeed}});
  auto* attack = Attack<GorgonAttackController>(hero);
  attack->AttackStart();
  const double started = engine::Time::GameTime();
  while (Shots.empty() && engine::Time::GameTime() - started < 1) Ticks(1);
  // The tolerance is 0.025 s, because the weapon can only be noticed at the end of a whole tick.
  // If none came, the loop above gives up after 1 s and this check fails.
  EXPECT_NEAR(engine::Time::GameTime() - started, GetParam().StrikeAfter, 1.5 / 60);
  Run(0.3);
  EXPECT_EQ(Lost(enemy), 5) << "the weapon deals the damage";
}

INSTANTIATE_TEST_SUITE_P(Table, GorgonTiming, ::testing::Values(GorgonRow{1, 0.2}, GorgonRow{2, 0.1}),
                         testsupport::RowName());

TEST_F(AttackWorld, AGorgonWithoutAWeaponTurnsToTheEnemyButDealsNothing) {
  EnemyAI* enemy = Enemy({2, 0, 0});
  Player* hero = Hero("Hero_Rasputin", {0, 0.5f, 0}, {{S::Damage, 5}, {S::Range, 3}});
  auto* attack = Attack<GorgonAttackController>(hero);
  // With no weapon name there is nothing to spawn, yet the attack must still run through its turn
  // to the enemy.
  attack->MeleeWeapon.clear();
  attack->AttackStart();
  Run(0.6);
  EXPECT_NEAR(hero->GetTransform().Forward().x, 1, 1e-4) << "turned to the enemy";
  EXPECT_EQ(Lost(enemy), 0);
  EXPECT_TRUE(Shots.empty());
}

// The two others stand 1.68 from the hero and slightly behind it, inside the 2.5 range used for
// the blow tests; the far one at 6 is outside the ranges used here.
class DragonKnight : public AttackWorld {
 protected:
  void Place(float range) {
    near = Enemy({0, 0, 1.5f});
    for (float x : {-1.6f, 1.6f}) others.push_back(Enemy({x, 0, -0.5f}));
    far = Enemy({0, 0, 6});
    hero = Hero("Hero_MrShark", {0, 0, 0}, {{S::Damage, 11.9f}, {S::Range, range}});
    attack = Attack<DragonKnightAttackController>(hero);
  }
  EnemyAI* near = nullptr;
  EnemyAI* far = nullptr;
  std::vector<EnemyAI*> others;
  Player* hero = nullptr;
  DragonKnightAttackController* attack = nullptr;
};

TEST_F(DragonKnight, TheBlowHitsTheNearestAndEveryOtherEnemyInRangeAlike) {
  Place(2.5f);
  attack->AttackStart();
  Run(0.15);
  EXPECT_EQ(Lost(near), 0);
  Run(0.1);
  // The Damage stat of 11.9 is cut to 11, not rounded to 12.
  EXPECT_EQ(Lost(near), 11);
  for (EnemyAI* e : others) EXPECT_EQ(Lost(e), 11) << "splash all round, not only in front";
  EXPECT_EQ(Lost(far), 0);
}

TEST_F(DragonKnight, MovingBeforeTheBlowCancelsIt) {
  Place(2.5f);
  attack->AttackStart();
  Run(0.1);
  // Set before the blow, which falls between 0.15 and 0.25 s, and kept until 0.3 s.
  hero->StateMachine()->PlayerMoveDirection = {0, 0, 1};
  Run(0.2);
  hero->StateMachine()->PlayerMoveDirection = {};
  Run(0.5);
  EXPECT_EQ(Lost(near), 0);
  for (net::NetworkObject* obj : Runner->SpawnedObjects())
    EXPECT_NE(obj->GetGameObject().GetName(), "DragonSlashEffect") << "no effect either";
}

TEST_F(DragonKnight, TheEffectGrowsWithTheRangeGainedSinceTheSpawn) {
  Place(2);
  // One tick lets the controller note the range it spawned with. The stat must change only after
  // that, or FirstRange would be 3 and the scale 1.
  Ticks(1);
  EXPECT_FLOAT_EQ(attack->FirstRange(), 2);
  SetStat(hero, S::Range, 3);
  attack->AttackStart();
  Run(0.3);
  net::NetworkObject* effect = nullptr;
  for (net::NetworkObject* obj : Runner->SpawnedObjects())
    if (obj->GetGameObject().GetName() == "DragonSlashEffect") effect = obj;
  ASSERT_NE(effect, nullptr);
  // Range 3 now over range 2 at the spawn gives 1.5.
  EXPECT_FLOAT_EQ(effect->GetTransform().GetLocalScale().x, 1.5f);
  // A spawn range of 0 cannot be divided by, so the scale falls back to 1.
  EXPECT_FLOAT_EQ(DragonKnightAttackController::EffectScale(3, 0), 1) << "no spawn range: template scale";
}

}  // namespace
}  // namespace attacktest
