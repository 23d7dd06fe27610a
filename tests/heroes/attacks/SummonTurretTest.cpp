// Necromancer summons (cap, lifetime by mode and MoreSummon, the bot rule on mini bosses, evolved
// models, unharmed by enemies, gone at the match end) and the turret's shots.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "SignatureAttackWorld.h"
#include "common/MatchEvents.h"
#include "heroes/attacks/BasicTurret.h"
#include "heroes/attacks/BasicTurretMissile.h"
#include "heroes/attacks/NecroAttackEnded.h"
#include "heroes/attacks/NecromancerSummonController.h"
#include "records/PlayerPrefsManager.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Kills are reported straight to the hook, so summons can be raised without any enemy dying.
class SummonTest : public SignatureAttackWorld {
 public:
  void SetUp() override {
    SignatureAttackWorld::SetUp();
    if (HasFatalFailure()) return;
    RegisterHero("NecroHero", [](engine::GameObject& go) { go.AddComponent<NecroAttackEnded>(); });
  }
  // The hero stands at (10, 0, 10) by default, away from the origin where the tests raise summons
  // and place enemies. With no owner it counts as a bot, which matters for the mini boss rule.
  NecroAttackEnded* Necromancer(const StatList& stats, net::PlayerRef owner = net::PlayerRef::None(),
                                const engine::Vector3& at = {10, 0, 10}) {
    Player* hero = Hero("NecroHero", at, stats, owner);
    if (!hero) return nullptr;
    auto* hook = Attack<NecroAttackEnded>(hero);
    // The hook is told to read the summon stats after Hero has set them; a later stat change needs
    // the same call.
    hook->RPC_UpdateSummons();
    return hook;
  }
  static void Kills(NecroAttackEnded* hook, int n) {
    // The kills lie 1 apart along x, starting at the origin, so the first summon stands at a known
    // place.
    for (int i = 0; i < n; ++i) hook->AttackEnded({static_cast<float>(i), 0, 0}, 20);
  }
};

struct CapRow {
  const char* Name;
  Enums::GameMode Mode;
  // 0 leaves the cap at 4; any other value in the table multiplies it: 4 * 0.5 = 2 and 4 * 1.5 =
  // 6. A value below 1 therefore lowers the cap.
  float MoreSummon;
  int Cap;
  float Lifetime;
};

class SummonCap : public SummonTest, public ::testing::WithParamInterface<CapRow> {};

TEST_P(SummonCap, KillsRaiseSummonsUpToTheCapForTheirLifetime) {
  const CapRow& row = GetParam();
  // The mode is set before the hero spawns and kills, because the lifetime depends on it.
  Mode = row.Mode;
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}, {S::MoreSummon, row.MoreSummon}});
  ASSERT_NE(hook, nullptr);
  // Eight kills are more than the highest cap in the table, 6, so every row runs into its cap.
  Kills(hook, 8);
  EXPECT_EQ(hook->SummonCount(), row.Cap);
  std::vector<NecromancerSummonController*> summons = Live<NecromancerSummonController>();
  ASSERT_EQ(summons.size(), static_cast<size_t>(row.Cap));
  EXPECT_FLOAT_EQ(summons[0]->DestroyTime(), row.Lifetime);
  // The two steps bracket the lifetime: for 5 s the summons are checked at 4.8 s, still alive, and
  // at 5.2 s, gone.
  engine::Engine::StepSeconds(row.Lifetime - 0.2);
  EXPECT_EQ(Live<NecromancerSummonController>().size(), static_cast<size_t>(row.Cap));
  engine::Engine::StepSeconds(0.4);
  EXPECT_TRUE(Live<NecromancerSummonController>().empty());
  // The count has to fall along with the summons; if it stayed at the cap, no later kill could
  // raise one.
  EXPECT_EQ(hook->SummonCount(), 0);
  // With room again, the next kill raises one.
  Kills(hook, 1);
  EXPECT_EQ(hook->SummonCount(), 1);
}

// In Hunt a MoreSummon above 0 also lengthens the life from 5 s to 9 s, whether it lowers or
// raises the cap. Coop gives 30 s without it.
INSTANTIATE_TEST_SUITE_P(Table, SummonCap,
                         ::testing::Values(CapRow{"hunt", Enums::GameMode::Hunt, 0, 4, 5},
                                           CapRow{"hunt_more_half", Enums::GameMode::Hunt, 0.5f, 2, 9},
                                           CapRow{"hunt_more_1_5", Enums::GameMode::Hunt, 1.5f, 6, 9},
                                           CapRow{"coop", Enums::GameMode::Coop, 0, 4, 30}),
                         testsupport::RowName());

TEST_F(SummonTest, AFifthKillWithFourAliveRaisesNoneAndEnemyBlowsLeaveSummonsUnharmed) {
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}});
  ASSERT_NE(hook, nullptr);
  Kills(hook, 4);
  Kills(hook, 1);
  EXPECT_EQ(Live<NecromancerSummonController>().size(), 4u);
  NecromancerSummonController* summon = Live<NecromancerSummonController>()[0];
  const int life = summon->SummonLife();
  // Without this check, equal life before and after the blow could just mean 0 both times.
  EXPECT_GT(life, 0);
  summon->Damaged(1000);
  EXPECT_EQ(summon->SummonLife(), life);
  // Nothing that searches the enemy or player layers finds a summon.
  EXPECT_EQ(summon->GetGameObject().GetLayer(), 0);
}

TEST_F(SummonTest, TheMatchEndTakesSummonsAwayAndLeavesTheCount) {
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}});
  ASSERT_NE(hook, nullptr);
  Kills(hook, 3);
  // The summons go but the hook still counts 3, unlike at the end of their lifetime, where the
  // count drops to 0. A hero spawned afterwards has to start again from 0.
  MatchEvents::OnGameEnded.Raise();
  EXPECT_TRUE(Live<NecromancerSummonController>().empty());
  EXPECT_EQ(hook->SummonCount(), 3);
  // The next match's hero starts from nothing.
  Runner->Despawn(hook->Object());
  NecroAttackEnded* next = Necromancer({{S::Damage, 5}});
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->SummonCount(), 0);
}

TEST_F(SummonTest, EvolvedSummonSwitchesLiveSummonsToTheStrongerModel) {
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}});
  ASSERT_NE(hook, nullptr);
  Kills(hook, 2);
  // The same summon is read before and after the change, which shows that a living summon switches
  // its model and is not replaced by a new one.
  NecromancerSummonController* summon = Live<NecromancerSummonController>()[0];
  EXPECT_EQ(summon->SummonDamage(), 6);
  EXPECT_EQ(summon->SummonLife(), 30);
  SetStat(hook->GetComponent<Player>(), S::EvolvedSummon, 1);
  // This call carries the new stat to the summons already out. With Damage 5, a blow goes from 6
  // to 10 and life from 30 to 50.
  hook->RPC_UpdateSummons();
  EXPECT_EQ(hook->SummonLevel(), 1);
  EXPECT_EQ(summon->SummonDamage(), 10);
  EXPECT_EQ(summon->SummonLife(), 50);
  EXPECT_EQ(summon->ActiveSummonIndex, 1);
}

// Blows are at least 0.7 s apart and fall only on area checks. After the first blow, the checks at
// about 0.3 s and 0.6 s are too early and the one at 0.9 s strikes, so 1.1 s holds two blows of 6.
TEST_F(SummonTest, ASummonStrikesAnEnemyInReachAtMostEverySeventhOfASecond) {
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}});
  ASSERT_NE(hook, nullptr);
  EnemyAI* enemy = Enemy({1, 0, 0});
  hook->AttackEnded({0, 0, 0}, 20);
  engine::Engine::StepSeconds(0.1);
  EXPECT_EQ(Lost(enemy), 6);
  engine::Engine::StepSeconds(1.0);
  // Blows come on area checks (every 0.3 s) once 0.7 s passed: one more by 1.1 s.
  EXPECT_EQ(Lost(enemy), 12);
}

struct BossRow {
  const char* Name;
  bool Bot;
  int PlayedMatches;
  bool BossHit;
};

class SummonBossRule : public SummonTest, public ::testing::WithParamInterface<BossRow> {};

TEST_P(SummonBossRule, ABotsSummonsLeaveAMiniBossAloneInThePlayersFirstMatches) {
  const BossRow& row = GetParam();
  PlayerPrefsManager::SetTotalPlayedMatchCount(row.PlayedMatches);
  // The enemy data is changed before the spawn, so the Puffo made by Enemy below is a mini boss.
  MutableEnemy(Enums::EnemyName::Puffo).EnemyStyleType = Enums::EnemyType::MiniBoss;
  // Ownership alone decides between bot and player here: no owner makes a bot, player 1 a real
  // player.
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}}, row.Bot ? net::PlayerRef::None() : net::PlayerRef(1));
  ASSERT_NE(hook, nullptr);
  EnemyAI* boss = Enemy({1, 0, 0});
  // The second enemy is farther from the summon, 3 against 1, so the mini boss stays the nearest
  // target throughout.
  EnemyAI* other = SpawnEnemy("Enemy_Birdy", {3, 0, 0}, 30);
  ASSERT_NE(other, nullptr);
  hook->AttackEnded({0, 0, 0}, 20);
  engine::Engine::StepSeconds(2);
  EXPECT_EQ(Lost(boss) > 0, row.BossHit);
  // While the mini boss is the nearest, a bot's summon attacks nothing at all.
  EXPECT_EQ(Lost(other), 0);
}

// The rule needs both conditions: a bot with 5 matches played hits the boss, and so does a real
// player with only 1.
INSTANTIATE_TEST_SUITE_P(Table, SummonBossRule,
                         ::testing::Values(BossRow{"bot_first_matches", true, 1, false},
                                           BossRow{"bot_later_matches", true, 5, true},
                                           BossRow{"player_first_matches", false, 1, true}),
                         testsupport::RowName());

TEST_F(SummonTest, AMissingSummonTemplateIsLoggedByNameAndRaisesNothing) {
  RegisterHero("NecroHeroNoSummon",
               [](engine::GameObject& go) { go.AddComponent<NecroAttackEnded>()->_summonAttacker = "NoSuchSummon"; });
  engine::LogCapture log;
  Player* hero = Hero("NecroHeroNoSummon", {}, {{S::Damage, 5}});
  ASSERT_NE(hero, nullptr);
  // A summon that could not be spawned must not take up room under the cap, so the count stays 0
  // after two kills.
  Kills(Attack<NecroAttackEnded>(hero), 2);
  EXPECT_EQ(Attack<NecroAttackEnded>(hero)->SummonCount(), 0);
  EXPECT_TRUE(log.Contains("NoSuchSummon"));
}

class TurretTest : public SignatureAttackWorld {
 public:
  // The turret is spawned directly from its template, with no hero involved; null means the spawn
  // failed.
  BasicTurret* Turret(const engine::Vector3& at) {
    net::NetworkObject* obj = Runner->Spawn("BasicTurret", at);
    return obj ? obj->GetGameObject().GetComponent<BasicTurret>() : nullptr;
  }
};

TEST_F(TurretTest, ItFiresOnTheFirstTickThatFindsAnEnemyThenEverySecond) {
  BasicTurret* turret = Turret({});
  ASSERT_NE(turret, nullptr);
  Ticks(3);
  EXPECT_EQ(turret->Shots(), 0);
  EnemyAI* enemy = Enemy({4, 0, 0});
  // One tick is enough: the idle ticks before must not start the one second wait, or this shot
  // would come late.
  Ticks(1);
  EXPECT_EQ(turret->Shots(), 1);
  // The enemy stands along +x, which is a yaw of 90, so the turret has turned to its target.
  EXPECT_NEAR(turret->GetTransform().GetEulerAngles().y, 90, 0.1);
  engine::Engine::StepSeconds(0.9);
  EXPECT_EQ(turret->Shots(), 1);
  // Now 1.05 s have passed since the first shot, just over the one second interval; the check
  // before was at 0.9 s.
  engine::Engine::StepSeconds(0.15);
  EXPECT_EQ(turret->Shots(), 2);
  // Time for the second missile to land; the two shots together cost 20 life.
  engine::Engine::StepSeconds(0.5);
  EXPECT_EQ(Lost(enemy), 20);
}

TEST_F(TurretTest, AMissileDoesNotFollowATargetThatMovedAwayAndEndsAfterItsLifetime) {
  BasicTurret* turret = Turret({});
  ASSERT_NE(turret, nullptr);
  EnemyAI* enemy = Enemy({0, 0, 3});
  Ticks(1);
  ASSERT_EQ(turret->Shots(), 1);
  // The shot went along +z, and the enemy is moved far off that line to +x. A missile that
  // followed its target would still hit it.
  MoveTo(enemy, {12, 0, 0});
  Ticks(2);
  EXPECT_EQ(Live<BasicTurretMissile>().size(), 1u);
  engine::Engine::StepSeconds(3.1);
  EXPECT_TRUE(Live<BasicTurretMissile>().empty());
  EXPECT_EQ(Lost(enemy), 0);
  // The enemy at 12 is also out of the turret's reach; otherwise more shots would have come in
  // these 3 s.
  EXPECT_EQ(turret->Shots(), 1);
}

// A summon whose hero has died ends at its next area check; it neither keeps timing without a runner
// nor leaves the hook's count behind.
TEST_F(SummonTest, ASummonOfADeadHeroEndsAtItsAreaCheckWithoutAnErrorLine) {
  NecroAttackEnded* hook = Necromancer({{S::Damage, 5}});
  ASSERT_NE(hook, nullptr);
  Enemy({1, 0, 0});
  Kills(hook, 2);
  ASSERT_EQ(Live<NecromancerSummonController>().size(), 2u);
  std::vector<std::string> errors;
  // Only lines of level Error are kept, so ordinary log output does not fail the test.
  const int sink = engine::Debug::AddSink([&](const engine::LogEntry& e) {
    if (e.Level == engine::LogLevel::Error) errors.push_back(e.Text);
  });
  hook->GetComponent<Player>()->SetIsDead(true);
  // One second covers several area checks, which come every 0.3 s, so both summons have had the
  // chance to notice the death.
  engine::Engine::StepSeconds(1.0);
  // The sink refers to the local errors list, so it has to be removed before the test returns.
  engine::Debug::RemoveSink(sink);
  EXPECT_TRUE(Live<NecromancerSummonController>().empty());
  EXPECT_EQ(hook->SummonCount(), 0);
  // The message is built only when the check fails, and then the list has a first entry to show.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace attacktest
