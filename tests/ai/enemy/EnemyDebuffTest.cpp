/*
 * Applies debuffs to an enemy through its RPC entry points and reads the outcome from the held
 * debuff, the life lost and the agent's maximum speed. The fixture places one active enemy midway
 * between two heroes of different Damage, so the size of a tick shows whose hit set the debuff.
 * Each test then steps the virtual clock with Run and checks the state around an expected moment.
 * The base SetUp has to run first, because heroes and enemies spawn through the runner it starts.
 */
#include "EnemyWorld.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "ai/enemy/EnemyAIMovementController.h"

namespace enemytest {
namespace {

using D = Enums::DebuffTypes;

class EnemyDebuffTest : public EnemyWorld {
 public:
  void SetUp() override {
    EnemyWorld::SetUp();
    A = SpawnHero({20, 0, 0});
    B = SpawnHero({-20, 0, 0});
    SetStat(A, Enums::StatTypes::Damage, 10);   // 5 a tick
    SetStat(B, Enums::StatTypes::Damage, 20);   // 10 a tick
    E = ActiveEnemy("Enemy_Hoggy", {0, 0, 0});  // life 85, moves 2.3
  }
  EnemyAIDebuffController* Debuffs() const { return E->DebuffController.Get(); }
  int Lost() const { return E->LifeController->EnemyMaxLife() - E->LifeController->EnemyCurrentLife(); }
  float Speed() const { return E->MovementController->AI->GetMaxSpeed(); }
  Player* A = nullptr;
  Player* B = nullptr;
  EnemyAI* E = nullptr;
};

TEST_F(EnemyDebuffTest, APoisonTicksHalfTheAttackersDamageOnceASecondForItsThreeSeconds) {
  Debuffs()->RPC_EnemyPoisoned(A->Object(), 3);
  // The two steps of 0.95 s and 0.1 s bracket the first tick, which is due at 1 s.
  Run(0.95);
  EXPECT_EQ(Lost(), 0);
  Run(0.1);
  EXPECT_EQ(Lost(), 5);
  Run(5);
  // The third tick and the end of the poison both fall at about 3 s, so two or three ticks of 5
  // are accepted.
  EXPECT_TRUE(Lost() == 10 || Lost() == 15) << Lost();
  EXPECT_FALSE(Debuffs()->HeldDebuff().has_value());
}

TEST_F(EnemyDebuffTest, TheSameDebuffAgainOnlyChangesWhoIsCreditedAndKeepsItsEnd) {
  Debuffs()->RPC_EnemyPoisoned(A->Object(), 3);
  Run(1.5);
  const float start = Debuffs()->HeldDebuff()->EffectStartingTime;
  Debuffs()->RPC_EnemyPoisoned(B->Object(), 3);
  EXPECT_EQ(Debuffs()->HeldDebuff()->EffectStartingTime, start);
  EXPECT_EQ(Debuffs()->HeldDebuff()->DPS, 5) << "the held poison keeps its damage";
  EXPECT_EQ(Debuffs()->Attacker(), B->Object());
  Run(5);
  EXPECT_FALSE(Debuffs()->HeldDebuff().has_value());
  EXPECT_EQ(E->LifeController->LastAttacker(), B) << "the later ticks are B's";
}

TEST_F(EnemyDebuffTest, AnotherDebuffReplacesTheHeldOneAtOnceAndRunsItsOwnTime) {
  Debuffs()->RPC_EnemyPoisoned(A->Object(), 3);
  Run(2.5);
  Debuffs()->RPC_EnemyOnFire(B->Object(), 3);
  EXPECT_EQ(Debuffs()->HeldDebuff()->DebuffType, D::Fire);
  // This is 4.5 s after the poison began, past its 3 s, but only 2 s into the fire, so a debuff
  // still held proves that the fire has its own clock.
  Run(2.0);
  EXPECT_TRUE(Debuffs()->HeldDebuff().has_value()) << "fire runs 3 s from its own start";
  EXPECT_EQ(Debuffs()->HeldDebuff()->DPS, 10);
}

// Literally a slow replaced by another debuff or dropped when a stun ends never gives the speed
// back; here every way out of a slow does.
TEST_F(EnemyDebuffTest, ASlowHalvesTheSpeedAndEveryWayOutOfItRestoresIt) {
  const float normal = Speed();
  struct Way {
    const char* Name;
    std::function<void(EnemyDebuffTest&)> End;
  };
  const Way ways[] = {
      {"runs out", [](EnemyDebuffTest& t) { t.Run(4.5); }},
      {"replaced by fire", [](EnemyDebuffTest& t) { t.Debuffs()->RPC_EnemyOnFire(t.B->Object(), 3); }},
      {"replaced by poison", [](EnemyDebuffTest& t) { t.Debuffs()->RPC_EnemyPoisoned(t.B->Object(), 3); }},
      {"dropped when a stun ends",
       [](EnemyDebuffTest& t) {
         // The 1.2 s outlast the one-second stun but not the slow, which has 3 s to run, so the
         // speed can only come back through the end of the stun.
         t.E->LifeController->RPC_EnemyStunned();
         t.Run(1.2);
       }},
  };
  for (const Way& way : ways) {
    // Clears the fire or poison that the previous way left behind, so each slow starts from the
    // normal speed.
    Debuffs()->DeActiveEffect();
    Debuffs()->RPC_EnemySlowed(A->Object(), 3);
    EXPECT_FLOAT_EQ(Speed(), normal * 0.5f) << way.Name;
    way.End(*this);
    EXPECT_FLOAT_EQ(Speed(), normal) << way.Name;
  }
}

TEST_F(EnemyDebuffTest, TheDurationIsRealTimeWhileTheTicksFollowTheSimulation) {
  engine::Time::SetTimeScale(2);  // the simulation runs twice as fast as real time
  Debuffs()->RPC_EnemyPoisoned(A->Object(), 3);
  Run(4);  // real seconds: about six ticks fall within the three real seconds
  // Six ticks of 5 make 30, and the bounds allow one tick more or less.
  EXPECT_GE(Lost(), 25);
  EXPECT_LE(Lost(), 35);
  engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace enemytest
