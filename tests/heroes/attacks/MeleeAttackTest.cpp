// The Barbarian's strikes (the shared melee strike) and the weapons other heroes strike with.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "heroes/attacks/BarbarianAttackController.h"
#include "heroes/attacks/BarbarianAttackEnded.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

class Barbarian : public AttackWorld {
 protected:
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

TEST_F(Barbarian, TwoStrikesWithTheKillBonusOnTheTargetAndWhatStandsInFront) {
  Place(0);
  kills->AttackEnded({}, 10);  // before the skill: not counted
  SetStat(hero, S::FestivalOfDeath, 1);
  for (int i = 0; i < 4; ++i) kills->AttackEnded({}, 10);
  EXPECT_EQ(kills->GetMonsterCount(), 4);

  attack->AttackStart();
  Run(0.15);
  EXPECT_EQ(Lost(target), 0) << "the wind-up lasts 0.2 s";
  Run(0.15);
  EXPECT_EQ(Lost(target), 32);
  EXPECT_EQ(Lost(front), 32);
  EXPECT_EQ(Lost(beside), 0);
  EXPECT_EQ(Lost(behind), 0);
  // AttackSpeed 1.6 waits 0.8 s before the second strike.
  Run(0.65);
  EXPECT_EQ(Lost(target), 32);
  Run(0.1);
  EXPECT_EQ(Lost(target), 64);
  Run(1.5);
  EXPECT_EQ(Lost(target), 64) << "two strikes per attack";
}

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
  SetStat(hero, S::FestivalOfDeath, 0.5f);
  kills->AttackEnded({}, 10);
  EXPECT_EQ(kills->GetMonsterCount(), 1);
  EXPECT_EQ(BarbarianAttackController::StrikeDamage(20, 4), 32);
  EXPECT_EQ(BarbarianAttackController::StrikeDamage(2147483600, 100), 2147483647) << "saturates";
}

}  // namespace
}  // namespace attacktest
