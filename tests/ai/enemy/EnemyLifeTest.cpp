/*
 * Sends damage and boss RPCs to spawned enemies and reads back their life, the hero's XP and life,
 * the test rules and the static enemy events. Two parameterised suites compare tables of scaling
 * and reward cases; the single tests cover critical hits, credit for a kill, life leech, bosses,
 * despawn and reuse, pushes and the activation delay. Mode, player records and design records are
 * set before the spawn, while stats and the reward rule only have to be in place before the hit
 * that uses them. The expected numbers rest on the content pack and the remote config, so a change
 * there moves them.
 */
#include "EnemyWorld.h"
#include "ai/enemy/EnemyAIDebuffController.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "records/PlayerPrefsManager.h"
#include "remote/InGameMiniBossData.h"

namespace enemytest {
namespace {

using S = Enums::EnemyAIStates;

class EnemyLifeTest : public EnemyWorld {};

// Level, mode, finished matches and melee or not, to the life and the damage of one hit.
struct ScalingRow {
  Enums::GameMode Mode;
  int TotalPlayed;
  const char* Template;
  int Level;
  int Life;
  int Damage;
};

// The fixture base supplies the world and the parameter interface supplies GetParam, so a row runs
// in a fresh world of its own.
class ScalingTable : public EnemyLifeTest, public ::testing::WithParamInterface<ScalingRow> {};

// Each level multiplies life and damage by 1.6 and the result is truncated: Owly at level 2 has 34
// x 2.56 = 87.04, so 87 life, and 6 x 2.56 = 15.36, so 15 damage. The survive row cuts its life to
// 34 x 0.7 = 23.8, so 23, and its damage to 6 x 0.6 = 3.6, so 3. The Coop row has no finished
// matches and still gets no early factor.
TEST_P(ScalingTable, LifeAndDamageFollowLevelAndEarlyMatchFactors) {
  const ScalingRow& row = GetParam();
  // Mode and match count come before the spawn, so that RPC_Init already runs under this row's
  // conditions.
  Mode = row.Mode;
  SetPlayer(true, row.TotalPlayed);
  EnemyAI* e = SpawnEnemy(row.Template, {0, 0, 0}, row.Level);
  EXPECT_EQ(e->LifeController->EnemyMaxLife(), row.Life);
  EXPECT_EQ(e->LifeController->EnemyCurrentLife(), row.Life);
  EXPECT_EQ(e->GetEnemyDamage(), row.Damage);
}

// Puffo: life 30, damage 5, melee. Owly: life 34, damage 6, ranged. Remote factors: hunt early 0.6;
// survive early damage 0.6 (ranged only), early life 0.7 (every enemy); no survive plays recorded.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScalingTable,
    ::testing::Values(ScalingRow{Enums::GameMode::Hunt, 5, "Enemy_Puffo", 0, 30, 5},
                      ScalingRow{Enums::GameMode::Hunt, 5, "Enemy_Puffo", 1, 48, 8},
                      ScalingRow{Enums::GameMode::Hunt, 5, "Enemy_Puffo", 2, 76, 12},       // 2.56 x, truncated
                      ScalingRow{Enums::GameMode::Hunt, 2, "Enemy_Puffo", 0, 30, 3},        // (int)(0.6 x 5)
                      ScalingRow{Enums::GameMode::Hunt, 3, "Enemy_Puffo", 0, 30, 5},        // from the 4th match on
                      ScalingRow{Enums::GameMode::SurvivorIO, 5, "Enemy_Puffo", 0, 21, 5},  // melee: life only
                      ScalingRow{Enums::GameMode::SurvivorIO, 5, "Enemy_Owly", 0, 23, 3},
                      ScalingRow{Enums::GameMode::Coop, 0, "Enemy_Owly", 2, 87, 15}));

TEST_F(EnemyLifeTest, ACriticalHitTakesAndCountsTwiceTheDamage) {
  Player* hero = SpawnHero({10, 0, 0});
  // A chance of 1 makes every hit critical and 0 makes none, which keeps the test free of luck.
  // Herco's life goes 70, 50, 30 and, with the last plain hit, 20.
  SetStat(hero, Enums::StatTypes::CriticalChance, 1);
  EnemyAI* e = ActiveEnemy("Enemy_Herco", {0, 0, 0});  // life 70
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 10, nullptr);
  EXPECT_EQ(e->LifeController->EnemyCurrentLife(), 50);
  EXPECT_EQ(e->LifeController->LastDamageTaken(), 20);
  EXPECT_EQ(hero->TotalDamage(), 0) << "only the local hero counts quest damage";
  // The local hero is named only after the first hit, and that hit is not added later: the total
  // is 20, not 40.
  Rules.Local = hero;
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 10, nullptr);
  EXPECT_EQ(hero->TotalDamage(), 20);
  SetStat(hero, Enums::StatTypes::CriticalChance, 0);
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 10, nullptr);
  EXPECT_EQ(e->LifeController->EnemyCurrentLife(), 20);
}

TEST_F(EnemyLifeTest, AHitWithoutAHeroIsCreditedToTheLastHeroAndLaterHitsOfTheDeadAreIgnored) {
  Player* hero = SpawnHero({10, 0, 0});
  EnemyAI* e = ActiveEnemy("Enemy_Puffo", {0, 0, 0});
  int deaths = 0;
  Player* killer = nullptr;
  engine::Subscription s = EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform*, Player* k, bool) {
    ++deaths;
    killer = k;
  });
  // This hit of 1 makes the hero the last attacker. The next one takes exactly the remaining 29 of
  // 30, and the third must neither lower the life below 0 nor report a second death.
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 1, nullptr);
  e->LifeController->RPC_EnemyDamaged(nullptr, 29, nullptr);  // a turret's missile kills it
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 5, nullptr);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(killer, hero);
  EXPECT_EQ(e->LifeController->EnemyCurrentLife(), 0);
  EXPECT_EQ(e->GetGameObject().GetLayer(), physics::LayerMask::Dead) << "off the searched layers";
}

// Style, reward rule and killer to the XP credited, coins reported and death notices.
struct RewardRow {
  const char* Template;
  Enums::EnemyRewardTypes Rule;
  bool HeroKills;
  int XP;
  int Coins;
  int Notices;
};

class RewardMatrix : public EnemyLifeTest, public ::testing::WithParamInterface<RewardRow> {};

TEST_P(RewardMatrix, TheDeathRewardsFollowTheRuleAndTheKiller) {
  const RewardRow& row = GetParam();
  Rules.Reward = row.Rule;
  Player* hero = SpawnHero({10, 0, 0});
  EnemyAI* e = ActiveEnemy(row.Template, {0, 0, 0});
  int notices = 0;
  engine::Subscription s = EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform*, Player*, bool) { ++notices; });
  // The 10000 exceeds the life of every enemy in the table, so one hit kills. When it comes
  // without a hero, there is no earlier hit to fall back on, so nobody is credited and no notice
  // is raised.
  e->LifeController->RPC_EnemyDamaged(row.HeroKills ? hero->Object() : nullptr, 10000, nullptr);
  EXPECT_EQ(hero->GetGameObject().GetComponent<PlayerXPController>()->TotalXP(), row.XP);
  EXPECT_EQ(Rules.Coins, row.Coins);
  EXPECT_EQ(notices, row.Notices);
}

INSTANTIATE_TEST_SUITE_P(Rows, RewardMatrix,
                         ::testing::Values(RewardRow{"Enemy_Puffo", Enums::EnemyRewardTypes::XP, true, 1, 0, 1},
                                           RewardRow{"Enemy_Herco", Enums::EnemyRewardTypes::XP, true, 3, 0, 1},
                                           RewardRow{"Enemy_Puffo", Enums::EnemyRewardTypes::Coin, true, 0, 5, 1},
                                           RewardRow{"Enemy_Puffo", Enums::EnemyRewardTypes::None, true, 0, 0, 1},
                                           RewardRow{"Enemy_Puffo", Enums::EnemyRewardTypes::XP, false, 0, 0, 0},
                                           RewardRow{"Enemy_Jelly", Enums::EnemyRewardTypes::XP, true, 8, 0, 1}));

TEST_F(EnemyLifeTest, LifeLeechHealsAShareOfTheEnemysMaximumLife) {
  struct Row {
    float H;
    int Heal;
  };
  // Of 70 life, 14 is a fifth and 21 is three tenths. A stat of 0.5 heals as much as 1, and the
  // third point adds only 3 where the second added 7.
  for (Row row : {Row{0.5f, 14}, Row{1, 14}, Row{2, 21}, Row{3, 24}})  // Herco: 70 life
    EXPECT_EQ(EnemyAILifeController::LeechAmount(row.H, 70), row.Heal) << row.H;
  // The reader is static and would outlive this test, so TearDown sets it back to null.
  PlayerLifeController::LocalHeroReader = [] { return nullptr; };
  Player* hero = SpawnHero({10, 0, 0}, 100);
  // The hero is brought down to 50 of 100 so that the whole heal fits below the maximum: 50 + 21 =
  // 71. The heal is a share of Herco's 70 life and not of the 1000 damage dealt.
  Life(hero)->RPC_PlayerDamaged(50, nullptr, nullptr);
  ASSERT_EQ(Life(hero)->CurrentLife(), 50);
  SetStat(hero, Enums::StatTypes::HealthLeech, 2);
  EnemyAI* e = ActiveEnemy("Enemy_Herco", {0, 0, 0});
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 1000, nullptr);
  EXPECT_EQ(Life(hero)->CurrentLife(), 71);
}

TEST_F(EnemyLifeTest, ARemoteBossLifeStaysWithThisBossAndAMissingEntryKeepsTheDesignLife) {
  SingleMatchBossRemoteData bosses;
  bosses.BossHps = {1500, 2500};
  // Rules keeps a plain pointer to this local, so nothing may read the boss data once the test
  // body has returned.
  Rules.BossData = &bosses;
  EnemyAI* boss = SpawnEnemy("Enemy_Demono", {0, 0, 0});
  // Index 1 picks the second entry, 2500. Index 7 below lies outside the two entries, so that boss
  // keeps its 900 and the gap is logged.
  boss->RPC_InitBoss(1, true, nullptr, false);
  EXPECT_EQ(boss->LifeController->EnemyMaxLife(), 2500);
  EXPECT_EQ(Data->GetEnemyData(Enums::EnemyName::Demono)->EnemyHealth, 900) << "the design record is untouched";
  EnemyAI* next = SpawnEnemy("Enemy_Demono", {5, 0, 0});
  EXPECT_EQ(next->LifeController->EnemyMaxLife(), 900);
  engine::LogCapture log;
  next->RPC_InitBoss(7, true, nullptr, false);
  EXPECT_EQ(next->LifeController->EnemyMaxLife(), 900);
  EXPECT_TRUE(log.Contains("no remote life entry"));
}

TEST_F(EnemyLifeTest, InitBossTurnsTheSpawnedBossAndNotItsTemplate) {
  EnemyAI* boss = SpawnEnemy("Enemy_Demono", {0, 0, 0});
  // The boss's own object goes in as the third argument, where the other tests pass none, and the
  // boss ends up turned to 225 degrees. The second boss, spawned afterwards at yaw 0, shows that
  // the turn was not written into the shared template.
  boss->RPC_InitBoss(0, false, boss->Object(), false);
  EXPECT_NEAR(boss->GetTransform().GetYaw(), 225.0f, 0.01f);
  EnemyAI* next = SpawnEnemy("Enemy_Demono", {5, 0, 0});
  EXPECT_NEAR(next->GetTransform().GetYaw(), 0.0f, 0.01f);
}

TEST_F(EnemyLifeTest, ABossPaysByTheTutorialTheFirstMatchAndItsRemoteEntryAndZeroWithoutOne) {
  SingleMatchBossRemoteData bosses;
  bosses.BossRewards = {0.02f, 0.07f};
  Rules.BossData = &bosses;
  const auto& prices = RemoteConfigDataManager::Instance()->MiniBossData;
  EnemyAI* boss = SpawnEnemy("Enemy_Demono", {0, 0, 0});
  boss->RPC_InitBoss(1, false, nullptr, false);
  // The player's records change after RPC_InitBoss and the price follows them, so the reward is
  // worked out at each call and not stored at the start. An unfinished tutorial comes first, then
  // a player without finished matches, and only after these does the entry for index 1 count.
  SetPlayer(false, 0);
  EXPECT_FLOAT_EQ(boss->GetUSDReward(), prices.TutorialBossPrice);
  SetPlayer(true, 0);
  EXPECT_FLOAT_EQ(boss->GetUSDReward(), prices.FirstBossPrice);
  SetPlayer(true, 4);
  EXPECT_FLOAT_EQ(boss->GetUSDReward(), 0.07f);
  engine::LogCapture log;
  EnemyAI* unnumbered = SpawnEnemy("Enemy_Demono", {5, 0, 0});  // never given RPC_InitBoss: index -1
  EXPECT_FLOAT_EQ(unnumbered->GetUSDReward(), 0.0f);
  EXPECT_TRUE(log.Contains("no remote reward entry"));
}

// Literally an ordinary enemy keeps its state after death until it is despawned, so a blow it had
// started still lands and it goes on chasing. A dead enemy acts no more; its despawn keeps its time.
TEST_F(EnemyLifeTest, AKilledEnemyStopsActingAtOnceAndIsDespawnedAfterItsDelay) {
  Player* hero = SpawnHero({1, 0, 0}, 1000);
  EnemyAI* e = ActiveEnemy("Enemy_Puffo", {0, 0, 0});
  int blows = 0;
  // The event is shared by all enemies, so only the blows of this one are added.
  engine::Subscription s = EnemyAI::OnEnemyAttacked.Subscribe([&](EnemyAI* a) { blows += a == e; });
  // Stops as soon as the first blow begins. A blow lands about 0.25 s after its start, so the kill
  // below falls between the two.
  engine::Engine::RunUntil([&] { return blows == 1; }, 2);
  ASSERT_EQ(blows, 1) << "the enemy has started a blow";
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 1000, nullptr);
  net::NetworkObject* obj = e->Object();
  // The network object is pooled and may be handed out again, so the id is kept to tell this spawn
  // from a later use of the same object.
  const net::NetworkId id = obj->Id();
  Run(0.9);
  EXPECT_EQ(Life(hero)->CurrentLife(), 1000) << "the started blow does not land";
  EXPECT_EQ(blows, 1);
  EXPECT_EQ(State(e), S::Dead);
  EXPECT_FALSE(e->MovementController->IsDestTargetActive);
  EXPECT_TRUE(obj->IsValid() && obj->Id() == id) << "still there before DeadDelayTime";
  Run(0.2);
  EXPECT_FALSE(obj->IsValid() && obj->Id() == id) << "despawned after DeadDelayTime (1 s)";
}

TEST_F(EnemyLifeTest, APooledEnemyComesBackAsNew) {
  Player* hero = SpawnHero({1, 0, 0}, 1000);
  EnemyAI* first = ActiveEnemy("Enemy_Puffo", {0, 0, 0});
  // The poison and the kill leave a debuff, an attacker, a target and the Dead layer on the
  // instance. These are the traces that the checks below expect to be gone after reuse.
  first->DebuffController->RPC_EnemyPoisoned(hero->Object(), 3);
  first->LifeController->RPC_EnemyDamaged(hero->Object(), 1000, nullptr);
  Run(1.2);
  ASSERT_FALSE(first->Object()->IsValid());
  // This spot is about 10.6 from the hero, far enough for the enemy to settle in Idle instead of
  // chasing.
  EnemyAI* again = SpawnEnemy("Enemy_Puffo", {8, 0, 8});
  // The later checks say something about reuse only if this is the same instance, so the test
  // stops here otherwise.
  ASSERT_EQ(again, first) << "the pool hands the same instance out";
  EXPECT_FALSE(again->LifeController->IsKilled());
  EXPECT_EQ(again->LifeController->LastAttacker(), nullptr);
  EXPECT_EQ(again->LifeController->EnemyCurrentLife(), 30);
  EXPECT_FALSE(again->DebuffController->HeldDebuff().has_value());
  EXPECT_EQ(Machine(again)->TargetInArea.Get(), nullptr);
  EXPECT_EQ(again->GetGameObject().GetLayer(), physics::LayerMask::Enemy);
  EXPECT_EQ(State(again), S::None);
  Run(0.5);
  EXPECT_EQ(State(again), S::None) << "it waits its 0.7 s again";
  Run(0.3);
  EXPECT_EQ(State(again), S::Idle);
  again->LifeController->RPC_EnemyDamaged(hero->Object(), 10, nullptr);
  EXPECT_EQ(again->LifeController->EnemyCurrentLife(), 20);
}

TEST_F(EnemyLifeTest, AHeroPushDropsWholeWhenAWallIsInTheWay) {
  Player* hero = SpawnHero({-1, 0, 0});
  hero->PlayerTransform().SetPosition({-1, 0.5f, 0});
  SetStat(hero, Enums::StatTypes::Push, 1.5f);
  EnemyAI* e = ActiveEnemy("Enemy_Herco", {0, 0.5f, 0});
  // ActiveEnemy runs slightly past the wait, so the enemy may already have moved towards the hero.
  // It is put back to make the push start from exactly 0.
  e->GetTransform().SetPosition({0, 0.5f, 0});
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 1, nullptr);
  EXPECT_NEAR(e->GetTransform().GetPosition().x, 1.5f, 0.01f);
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->SetLayer(physics::LayerMask::Wall);
  // The near face of the wall is at x = 2.4. A second push of 1.5 would end at 3.0, and the enemy
  // stays at 1.5 instead of sliding up to the wall.
  wall->GetTransform().SetPosition({2.5f, 0.5f, 0});
  wall->AddComponent<physics::BoxCollider>()->SetSize({0.2f, 3, 3});
  e->LifeController->RPC_EnemyDamaged(hero->Object(), 1, nullptr);
  EXPECT_NEAR(e->GetTransform().GetPosition().x, 1.5f, 0.01f) << "the push would cross the wall";
  // Hero and enemy now stand in line along z, clear of the wall, so only the enemy's immobility
  // can stop this push.
  hero->PlayerTransform().SetPosition({0, 0.5f, 2});
  EnemyAI* still = ActiveEnemy("Enemy_Cacto", {0, 0.5f, 3});
  still->LifeController->RPC_EnemyDamaged(hero->Object(), 1, nullptr);
  EXPECT_NEAR(still->GetTransform().GetPosition().z, 3.0f, 0.01f) << "an immobile enemy is never pushed";
}

TEST_F(EnemyLifeTest, AnActivationDelayHidesTheEnemyFromHeroSearchesUntilItEnds) {
  // The record has to change before the spawn. The delay takes the place of the usual 0.7 s wait
  // and is not added to it: the enemy is already Idle after 2.1 s.
  MutableEnemy(Enums::EnemyName::Herco).ActivationDelay = 2;
  EnemyAI* e = SpawnEnemy("Enemy_Herco", {0, 0, 0});
  EXPECT_EQ(e->GetGameObject().GetLayer(), 0);
  Run(1.9);
  EXPECT_EQ(State(e), S::None);
  EXPECT_EQ(e->GetGameObject().GetLayer(), 0);
  Run(0.2);
  EXPECT_EQ(e->GetGameObject().GetLayer(), physics::LayerMask::Enemy);
  EXPECT_EQ(State(e), S::Idle);
}

}  // namespace
}  // namespace enemytest
