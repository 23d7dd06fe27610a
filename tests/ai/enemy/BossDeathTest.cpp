// A mini boss's death frees the boss schedule whoever dealt the last blow; its dollars go to the
// last hero that hit it and stay on that hero until the match pays out, or to nobody when no hero
// ever hit it.
#include "EnemyWorld.h"

namespace enemytest {
namespace {

struct BossDeathCase {
  const char* Name;
  bool HeroHitsFirst;  // a hero lands a blow before the end
  bool HeroDealsLast;  // the killing blow comes from that hero (else from no hero: a turret, a zone)
  bool HeroPaid;
};

class BossDeathTest : public EnemyWorld, public ::testing::WithParamInterface<BossDeathCase> {};

TEST_P(BossDeathTest, EveryBossDeathAdvancesTheScheduleAndPaysTheLastHeroThatHitIt) {
  const BossDeathCase& c = GetParam();
  SingleMatchBossRemoteData schedule;
  schedule.TotalBoss = 1;
  schedule.BossTime = {60};
  schedule.BossHps = {300};
  schedule.BossRewards = {0.02f};
  Rules.BossData = &schedule;
  Player* hero = SpawnHero({10, 0, 10});
  ASSERT_NE(hero, nullptr);
  EnemyAI* boss = SpawnEnemy("Enemy_Demono", {0, 0, 0});
  ASSERT_NE(boss, nullptr);
  boss->RPC_InitBoss(0, true, nullptr, false);
  ASSERT_EQ(boss->LifeController->EnemyMaxLife(), 300);
  auto* xp = hero->GetGameObject().GetComponent<PlayerXPController>();

  if (c.HeroHitsFirst) boss->LifeController->RPC_EnemyDamaged(hero->Object(), 100, nullptr);
  boss->LifeController->RPC_EnemyDamaged(c.HeroDealsLast ? hero->Object() : nullptr, 1000, nullptr);

  ASSERT_TRUE(boss->LifeController->IsKilled());
  EXPECT_EQ(Rules.BossDeaths, 1) << "the schedule must hear of the death";
  ASSERT_EQ(Rules.BossKilledMessages.size(), 1u);
  EXPECT_EQ(Rules.BossKilledMessages[0].first, c.HeroPaid ? hero : nullptr);
  EXPECT_FLOAT_EQ(Rules.BossKilledMessages[0].second, 0.02f);
  EXPECT_FLOAT_EQ(xp->GetPlayerUSDIncome(), c.HeroPaid ? 0.02f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Deaths, BossDeathTest,
                         ::testing::Values(BossDeathCase{"KilledByAHero", false, true, true},
                                           BossDeathCase{"HitByAHeroThenFinishedByAZone", true, false, true},
                                           BossDeathCase{"NeverHitByAHero", false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace enemytest
