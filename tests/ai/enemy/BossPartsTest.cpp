// The boss parts on their own: the aura's life steps (sized from the life at set-up, at least one
// life per step, at most one of each kind per hit), the attack blocker's phases, the boss machine's
// pause and resume with its own target driving the attack, and the worm queen's two worms.
#include "EnemyWorld.h"
#include "ai/enemy/BossAIStateMachine.h"
#include "ai/enemy/EnemyAreaLifeLeechAttack.h"
#include "ai/enemy/EnemyAttackBlocker.h"
#include "ai/enemy/IEnemyTargetSource.h"
#include "ai/enemy/WormQueenEnemyAttack.h"
#include "ai/enemy/WormQueenMissile.h"
#include "platform/engine/World.h"

namespace enemytest {
namespace {

class BossPartsTest : public EnemyWorld {
 protected:
  // The same record goes into both mode tables, so a boss finds it whichever one is read. Call
  // this before spawning, so the values are there at set-up. An empty list still writes a record,
  // only one without feature values.
  void SetBountyFeatures(std::vector<float> values) {
    RemoteGameModeInfo bounty;
    bounty.GameMode = Enums::GameMode::BounterHunter;
    bounty.ModeFeatures.FeatureValues = std::move(values);
    auto* remote = RemoteConfigDataManager::Instance();
    remote->RemoteGameModeData.Modes = {bounty};
    remote->RemoteGameModeDataSurvive.Modes = {bounty};
  }
  static EnemyAreaLifeLeechAttack* Aura(EnemyAI* boss) {
    return boss->GetGameObject().GetComponent<EnemyAreaLifeLeechAttack>();
  }
};

// The division drops the fraction: 1499 at 2 % is 29.98 and gives 29. Where that leaves nothing,
// as for 20 at 2 % (0.4), zero per cent or zero life, the step is raised to 1.
TEST(AuraSteps, LifePerStepIsTruncatedAndNeverBelowOne) {
  const std::vector<std::tuple<int, int, int>> rows = {{1000, 2, 20}, {1000, 10, 100}, {1500, 2, 30}, {1499, 2, 29},
                                                       {20, 2, 1},    {1000, 0, 1},    {0, 10, 1}};
  for (const auto& [life, percent, step] : rows)
    EXPECT_EQ(EnemyAreaLifeLeechAttack::LifePerStep(life, percent), step) << life << " x " << percent << " %";
}

TEST_F(BossPartsTest, OneBigHitYieldsOneStepOfEachKindAndEachLaterHitOneMore) {
  Player* hero = SpawnHero({30, 0, 30});
  EnemyAI* boss = SpawnEnemy("Enemy_Robby", {0, 0, 0});
  ASSERT_NE(boss, nullptr);
  EnemyAreaLifeLeechAttack* aura = Aura(boss);
  ASSERT_NE(aura, nullptr);
  ASSERT_EQ(boss->LifeController->EnemyMaxLife(), 1500);
  int trophies = 0;
  engine::Subscriptions subs;
  subs += EnemyAreaLifeLeechAttack::OnTrophyStep.Subscribe([&](EnemyAI*) { ++trophies; });
  auto* xp = hero->GetGameObject().GetComponent<PlayerXPController>();

  // The hit takes 675 of 1500 life, enough for several steps at once, yet each kind may advance
  // only by one.
  boss->LifeController->RPC_EnemyDamaged(hero->Object(), 675, nullptr);  // 45 %
  EXPECT_EQ(trophies, 1);
  EXPECT_FLOAT_EQ(aura->DamageBoost(), 5);
  EXPECT_NEAR(xp->GetPlayerUSDIncome(), 0.01f, 1e-6f);
  // One point of damage is enough here, because the life already lost has passed further steps
  // that the big hit left unpaid.
  boss->LifeController->RPC_EnemyDamaged(hero->Object(), 1, nullptr);
  EXPECT_EQ(trophies, 2);
  EXPECT_FLOAT_EQ(aura->DamageBoost(), 10);
  EXPECT_NEAR(xp->GetPlayerUSDIncome(), 0.02f, 1e-6f);
  // A hit from no hero still takes the cash step but pays nobody.
  boss->LifeController->RPC_EnemyDamaged(nullptr, 1, nullptr);
  EXPECT_EQ(trophies, 3);
  // Three hits took three cash steps and the counter reads 4, so it started at 1, not at zero.
  EXPECT_EQ(aura->CashStep(), 4);
}

TEST_F(BossPartsTest, InTheBountyHuntTheStepsComeFromTheLifeAtSetUpNotTheRemoteLifeSetLater) {
  Mode = Enums::GameMode::BounterHunter;
  SetBountyFeatures({5, 2, 10, 2, 5, 3, 8000});
  EnemyAI* boss = SpawnEnemy("Enemy_Robby", {0, 0, 0});
  ASSERT_NE(boss, nullptr);
  // The remote life of 8000 replaces the boss's own 1500 only after set-up, so the match has to
  // run before both can be compared.
  Run(1);
  EXPECT_EQ(boss->LifeController->EnemyMaxLife(), 8000);
  // The steps are 2 % and 10 % of the 1500 life at set-up, 30 and 150. Taken from 8000 they would
  // be 160 and 800.
  EXPECT_EQ(Aura(boss)->TrophyLifePerStep(), 30);
  EXPECT_EQ(Aura(boss)->CashLifePerStep(), 150);
}

struct BlockerCase {
  const char* Name;
  std::vector<float> Features;
  bool Paused;
  std::vector<std::pair<int, bool>> Phases;  // whole seconds after the spawn, attack phase entered
};

class BlockerTimelineTest : public BossPartsTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(BlockerTimelineTest, ThePhasesFollowTheRemoteTimes) {
  const BlockerCase& c = GetParam();
  SetBountyFeatures(c.Features);
  Rules.Paused = c.Paused;
  std::vector<std::pair<int, bool>> phases;
  engine::Subscriptions subs;
  const double start = engine::Time::GameTime();
  // The handler is attached before the boss is spawned, so a phase change raised during the spawn
  // would be recorded too. Rounding to whole seconds absorbs the few frames by which a change may
  // come late.
  subs += EnemyAttackBlocker::OnPhaseChanged.Subscribe([&](EnemyAI*, bool attack) {
    phases.emplace_back(static_cast<int>(std::lround(engine::Time::GameTime() - start)), attack);
  });
  EnemyAI* boss = SpawnEnemy("Enemy_Robby", {0, 0, 0});
  // Rows that expect no change would also pass on a boss without a blocker, so its presence is
  // checked first.
  ASSERT_NE(boss->GetGameObject().GetComponent<EnemyAttackBlocker>(), nullptr);
  // The run stops after the change at 16 seconds and before the next one, due at 19.
  Run(17.5);
  EXPECT_EQ(phases, c.Phases);
}

// Three idle seconds and five of attack alternate from the spawn: attack at 3, idle at 8, attack
// at 11, idle at 16. Missing or too few values, or a paused match, leave the phase as it was,
// hence the empty lists.
INSTANTIATE_TEST_SUITE_P(Timelines, BlockerTimelineTest,
                         ::testing::Values(BlockerCase{"IdleThreeAttackFive",
                                                       {5, 2, 10, 2, 5, 3, 8000},
                                                       false,
                                                       {{3, true}, {8, false}, {11, true}, {16, false}}},
                                           BlockerCase{"NoBountyRecordKeepsThePhase", {}, false, {}},
                                           BlockerCase{"AShortListKeepsThePhase", {5, 2, 10, 2, 5}, false, {}},
                                           BlockerCase{
                                               "APausedMatchHoldsThePhase", {5, 2, 10, 2, 5, 3, 8000}, true, {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BossPartsTest, ThePausedBossStopsResumesIdleAndItsAttackAimsAtItsOwnTarget) {
  Player* hero = SpawnHero({4, 0, 0});
  EnemyAI* boss = SpawnEnemy("Enemy_Demono", {0, 0, 0});
  auto* machine = boss->GetGameObject().GetComponent<BossAIStateMachine>();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(boss->StateMachineController.Get(), nullptr) << "the boss machine alone drives this boss";
  Run(0.2);
  EXPECT_EQ(machine->CurrentStateName(), "Chase");
  ASSERT_NE(boss->TargetSource(), nullptr);
  EXPECT_EQ(boss->TargetSource()->CurrentTarget(), &hero->PlayerTransform());
  // The event is raised directly and the state read without running a frame, so the machine must
  // react inside the handler.
  IEnemyMatchRules::OnMatchPaused.Raise(true);
  EXPECT_EQ(machine->CurrentStateName(), "None");
  Run(1);
  // The hero is still close by, so a machine that went on searching would have left None during
  // this second.
  EXPECT_EQ(machine->CurrentStateName(), "None");
  IEnemyMatchRules::OnMatchPaused.Raise(false);
  EXPECT_EQ(machine->CurrentStateName(), "Idle");
  // The old target is dropped on resume, which makes the boss search afresh before it chases
  // again.
  EXPECT_EQ(machine->TargetInArea.Get(), nullptr);
  Run(0.1);
  EXPECT_EQ(machine->CurrentStateName(), "Chase") << "it searches again on the next tick";
}

TEST_F(BossPartsTest, ADeadBossMachineActsNoMore) {
  // With the hero one unit away a living boss would have a target, so None after the blow can only
  // come from its death.
  Player* hero = SpawnHero({1, 0, 0});
  EnemyAI* boss = SpawnEnemy("Enemy_Demono", {0, 0, 0});
  auto* machine = boss->GetGameObject().GetComponent<BossAIStateMachine>();
  Run(0.5);
  boss->LifeController->RPC_EnemyDamaged(hero->Object(), 1000000, nullptr);
  Run(0.1);
  EXPECT_EQ(machine->CurrentStateName(), "None");
}

TEST_F(BossPartsTest, AQueenKeepsTwoWormsCountingDyingOnesAndAKilledWormLeavesTheEnemyLayerAtOnce) {
  Player* hero = SpawnHero({4, 0, 0});
  EnemyAI* queen = ActiveEnemy("Enemy_Wormy", {0, 0, 0});
  auto* attack = queen->GetGameObject().GetComponent<WormQueenEnemyAttack>();
  ASSERT_NE(attack, nullptr);
  Machine(queen)->TargetInArea = &hero->PlayerTransform();
  // The queen's own machine attacks too; count the worms this test plants.
  Machine(queen)->ChangeState(Machine(queen)->NoneState.get());
  Run(1);
  // The target is set again because the state change and the second of running may have cleared
  // it, and the attacks below need one.
  Machine(queen)->TargetInArea = &hero->PlayerTransform();
  int missiles = 0;
  engine::Subscriptions subs;
  subs += EnemyAI::OnEnemyMissileFired.Subscribe([&](EnemyAI* e) { missiles += e == queen; });
  // Three attacks against a limit of two worms: the third must still fire its missile but add no
  // worm.
  for (int i = 0; i < 3; ++i) {
    attack->Attack();
    Run(0.6);
  }
  EXPECT_EQ(missiles, 3) << "every attack lobs its plain missile";
  EXPECT_EQ(attack->CurrentWormCount(), 2);
  std::vector<WormQueenMissile*> worms;
  // The search may also return worms that are switched off, so only active ones are kept.
  for (auto* w : engine::FindObjectsOfType<WormQueenMissile>())
    if (w->IsActive()) worms.push_back(w);
  ASSERT_EQ(worms.size(), 2u);
  worms[0]->Damaged(100);
  // The killed worm is inactive and off the enemy layer at once, though its object lives on and
  // holds its place in the queen's count.
  EXPECT_FALSE(worms[0]->IsActive());
  EXPECT_EQ(worms[0]->GetGameObject().GetLayer(), 0);
  worms[0]->Damaged(5);  // ignored while dying
  // The count is read 1.5 and then 2.1 seconds after the kill, so the worm's place must be freed
  // between those two moments.
  Run(1.5);
  EXPECT_EQ(attack->CurrentWormCount(), 2) << "a dying worm still counts";
  Run(0.6);
  EXPECT_EQ(attack->CurrentWormCount(), 1);
}

}  // namespace
}  // namespace enemytest
