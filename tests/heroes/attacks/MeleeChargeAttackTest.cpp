// Blitz's charge and strike, Migmar's rage stacks: what a strike deals by the charge it had, who is
// splashed, the sprint (a bot's agent too), the rage timeline and the unsupported kill notice.
#include <gtest/gtest.h>

#include "../../support/TestNames.h"
#include "SignatureAttackWorld.h"
#include "heroes/attacks/BlitzAttackController.h"
#include "heroes/attacks/MigmarAttackController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Renderer.h"
#include "platform/navigation/NavAgent.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

// Runs heroes to build up charge or strikes with them to build up rage, and checks what that does
// to damage, move speed and attack speed. SetUp registers two bare hero templates, each with a
// navigation agent and one attack controller, so a test can add a hero by name. Run and Strike
// then drive the hero by hand: Run fills Blitz's charge, and Strike starts an attack and waits
// until the blow has landed. The controllers are read back through their own state, the state
// machine's multipliers and the agent's speed.
class MeleeChargeTest : public SignatureAttackWorld {
 public:
  void SetUp() override {
    SignatureAttackWorld::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it must be asked for
    // here before templates are registered in a world that may be half built.
    if (HasFatalFailure()) return;
    RegisterHero("BlitzHero", [](engine::GameObject& go) {
      go.AddComponent<nav::NavAgent>();
      go.AddComponent<BlitzAttackController>();
    });
    RegisterHero("MigmarHero", [](engine::GameObject& go) {
      go.AddComponent<nav::NavAgent>();
      go.AddComponent<MigmarAttackController>();
    });
  }
  // The direction is set before the move state is entered and cleared before the hero goes idle,
  // so the hero is left standing and later strikes do not start on the move.
  static void Run(Player* hero, double seconds) {
    PlayerStateMachine* machine = hero->StateMachine();
    machine->PlayerMoveDirection = {1, 0, 0};
    machine->ChangeState(machine->MoveState());
    engine::Engine::StepSeconds(seconds);
    machine->PlayerMoveDirection = engine::Vector3::Zero();
    machine->ChangeState(machine->IdleState());
  }
  // 0.3 s is long enough for the blow to land, so the caller can read damage and stacks straight
  // away. Time checks made later must count these 0.3 s.
  static void Strike(IPlayerAttack* attack) {
    attack->AttackStart();
    engine::Engine::StepSeconds(0.3);
  }
};

struct ChargeRow {
  const char* Name;
  double RunSeconds;
  int Damage;
  int Dealt;
};

class BlitzCharge : public MeleeChargeTest, public ::testing::WithParamInterface<ChargeRow> {};

TEST_P(BlitzCharge, TheStrikeDealsByTheChargeItHadAndSpendsIt) {
  const ChargeRow& row = GetParam();
  Player* hero = Hero("BlitzHero", {}, {{S::Range, 3}, {S::Damage, static_cast<float>(row.Damage)}, {S::MoveSpeed, 4}});
  ASSERT_NE(hero, nullptr);
  auto* blitz = Attack<BlitzAttackController>(hero);
  if (row.RunSeconds > 0) Run(hero, row.RunSeconds);
  EnemyAI* enemy = Enemy({0, 0, 1});
  ASSERT_NE(enemy, nullptr);
  Strike(blitz);
  EXPECT_EQ(Lost(enemy), row.Dealt);
  // The charge is spent by the strike that used it, so a second strike at once would start from
  // nothing.
  EXPECT_FLOAT_EQ(blitz->Charge(), 0);
  EXPECT_FALSE(blitz->IsFull());
}

INSTANTIATE_TEST_SUITE_P(Table, BlitzCharge,
                         ::testing::Values(ChargeRow{"no_charge", 0, 7, 7}, ChargeRow{"half_charge", 2.5, 7, 17},
                                           ChargeRow{"full_charge", 5.5, 7, 28}),
                         testsupport::RowName());

// The fixture is shared with the table above, but a TEST_F has no parameter: GetParam() must not
// be called here.
TEST_F(BlitzCharge, AFullBarSprintsTurnsRedAndABotsAgentFollowsUntilTheNextStrike) {
  Player* hero = Hero("BlitzHero", {}, {{S::Range, 3}, {S::Damage, 5}, {S::MoveSpeed, 4}});
  ASSERT_NE(hero, nullptr);
  auto* blitz = Attack<BlitzAttackController>(hero);
  auto* agent = hero->GetGameObject().GetComponent<nav::NavAgent>();
  // Gives the agent a known speed to start from: the sprint must raise it to 4 * 1.7 = 6.8 and the
  // strike must bring it back to 4.
  agent->SetMaxSpeed(4);
  Run(hero, 2.5);
  EXPECT_NEAR(blitz->ChargeRatio(), 0.5f, 0.02f);
  EXPECT_FALSE(blitz->IsFull());
  // 2.5 s of running gave half the charge, so 5.5 s in all goes past the full mark and the charge
  // has to stop there.
  Run(hero, 3);
  EXPECT_TRUE(blitz->IsFull());
  EXPECT_FLOAT_EQ(hero->StateMachine()->MoveState()->PlayerMovementMultiplier(), 1.7f);
  EXPECT_FLOAT_EQ(agent->GetMaxSpeed(), 4 * 1.7f);
  // With no green left the bar shows its full colour.
  EXPECT_EQ(blitz->Bar()->GetColor().g, 0);
  for (const auto& obj : blitz->ChargeObjects())
    EXPECT_EQ(obj->GetComponent<engine::Renderer>()->GetMaterial().Name, "FullCharge");
  // Standing does not drain the charge.
  engine::Engine::StepSeconds(1);
  EXPECT_TRUE(blitz->IsFull());
  // The strike needs someone to hit, because a strike without an enemy keeps the charge and the
  // sprint would go on.
  Enemy({0, 0, 1});
  Strike(blitz);
  EXPECT_FLOAT_EQ(hero->StateMachine()->MoveState()->PlayerMovementMultiplier(), 1);
  EXPECT_FLOAT_EQ(agent->GetMaxSpeed(), 4);
  for (const auto& obj : blitz->ChargeObjects())
    EXPECT_EQ(obj->GetComponent<engine::Renderer>()->GetMaterial().Name, "EmptyCharge");
}

// The hero turns to the target on +z. The enemy beside it then has a dot product of exactly 0 and
// is left out, while z = 0.1 makes the product just positive and is enough to be splashed. The one
// behind is within range 3 too, so only its direction spares it.
TEST_F(BlitzCharge, AnEnemyExactlyBesideIsNotSplashedOneSlightlyInFrontIs) {
  Player* hero = Hero("BlitzHero", {}, {{S::Range, 3}, {S::Damage, 5}, {S::MoveSpeed, 4}});
  ASSERT_NE(hero, nullptr);
  EnemyAI* target = Enemy({0, 0, 1});
  EnemyAI* beside = Enemy({1.5f, 0, 0});
  EnemyAI* ahead = Enemy({-1.5f, 0, 0.1f});
  EnemyAI* behind = Enemy({0, 0, -1.2f});
  Strike(Attack<BlitzAttackController>(hero));
  EXPECT_EQ(Lost(target), 5);
  EXPECT_EQ(Lost(beside), 0);
  EXPECT_EQ(Lost(ahead), 5);
  EXPECT_EQ(Lost(behind), 0);
}

TEST_F(BlitzCharge, NoEnemyKeepsTheChargeAndRegenHealsEverySecond) {
  Player* hero = Hero("BlitzHero", {}, {{S::Range, 3}, {S::Damage, 5}, {S::MoveSpeed, 4}, {S::Health, 100}});
  ASSERT_NE(hero, nullptr);
  auto* blitz = Attack<BlitzAttackController>(hero);
  Run(hero, 2);
  const float charge = blitz->Charge();
  Strike(blitz);
  EXPECT_FLOAT_EQ(blitz->Charge(), charge);
  // Leaves the hero well below its 100 life, so that the healing is not cut off at the maximum.
  Life(hero)->RPC_PlayerDamaged(50, nullptr, nullptr);
  const float before = Life(hero)->CurrentLife();
  SetStat(hero, S::Regen, 2);
  blitz->StatsChanged(S::Regen);
  engine::Engine::StepSeconds(2.05);
  // Regen 2 heals 4 each time. Three heals fit into 2.05 s because the first does not wait a full
  // second, so the hero gains 12.
  EXPECT_FLOAT_EQ(Life(hero)->CurrentLife(), before + 3 * 4);
}

// The capture has to exist before the two calls, since it is what the messages are read from.
TEST_F(MeleeChargeTest, TheUnsupportedKillNoticeIsLoggedNotFatal) {
  Player* blitz = Hero("BlitzHero", {}, {{S::Range, 3}});
  Player* migmar = Hero("MigmarHero", {5, 0, 0}, {{S::Range, 3}});
  ASSERT_NE(blitz, nullptr);
  ASSERT_NE(migmar, nullptr);
  engine::LogCapture log;
  Attack<BlitzAttackController>(blitz)->AttackEnded({1, 0, 1});
  Attack<MigmarAttackController>(migmar)->AttackEnded({1, 0, 1});
  EXPECT_TRUE(log.Contains("BlitzAttackController.AttackEnded is not implemented"));
  EXPECT_TRUE(log.Contains("MigmarAttackController.AttackEnded is not implemented"));
}

// Each hit adds one stack, and each stack adds 0.2 to both multipliers: three stacks give 1.6,
// five give 2.0.
TEST_F(MeleeChargeTest, RageStacksToFiveAndFallsAwayTenSecondsAfterTheLastHitWithLongRage) {
  Player* hero = Hero("MigmarHero", {}, {{S::Range, 3}, {S::Damage, 5}, {S::MoveSpeed, 4}, {S::LongRage, 1}});
  ASSERT_NE(hero, nullptr);
  auto* migmar = Attack<MigmarAttackController>(hero);
  auto* agent = hero->GetGameObject().GetComponent<nav::NavAgent>();
  EnemyAI* enemy = Enemy({0, 0, 1});
  engine::LogCapture log;
  PlayerStateMachine* machine = hero->StateMachine();
  struct Step {
    float Stacks;
    float Multiplier;
  };
  // The sixth strike repeats the fifth row: the stacks stay at 5, but the hit still counts as the
  // latest one.
  const Step timeline[] = {{1, 1.2f}, {2, 1.4f}, {3, 1.6f}, {4, 1.8f}, {5, 2.0f}, {5, 2.0f}};
  for (const Step& step : timeline) {
    Strike(migmar);
    EXPECT_FLOAT_EQ(migmar->Stacks(), step.Stacks);
    EXPECT_NEAR(machine->MoveState()->PlayerMovementMultiplier(), step.Multiplier, 1e-5);
    EXPECT_NEAR(machine->AttackState()->PlayerAttackSpeedMultiplier(), step.Multiplier, 1e-5);
    if (step.Stacks == 3) {
      EXPECT_NEAR(agent->GetMaxSpeed(), 1.6f * 4, 1e-4);
    }
  }
  // Six strikes of 5 each: rage speeds the hero up but does not raise the damage.
  EXPECT_EQ(Lost(enemy), 30);
  EXPECT_TRUE(log.Contains("resettime4"));
  // Together with the 0.3 s inside the last Strike this is at most 9.8 s after the hit, so the
  // stacks are still there. The next 0.6 s bring it past 10 s, and all five fall away at once, not
  // one by one.
  engine::Engine::StepSeconds(9.5);
  EXPECT_FLOAT_EQ(migmar->Stacks(), 5);
  engine::Engine::StepSeconds(0.6);
  EXPECT_FLOAT_EQ(migmar->Stacks(), 0);
  EXPECT_FLOAT_EQ(machine->MoveState()->PlayerMovementMultiplier(), 1);
  EXPECT_FLOAT_EQ(machine->AttackState()->PlayerAttackSpeedMultiplier(), 1);
  // A bot's agent keeps the speed its rage gave it.
  EXPECT_NEAR(agent->GetMaxSpeed(), 2.0f * 4, 1e-4);
}

// No enemy is placed, so the swing runs its full time without a hit. Stacks come from hits and not
// from attacks.
TEST_F(MeleeChargeTest, ASwingAtNothingAddsNoRage) {
  Player* hero = Hero("MigmarHero", {}, {{S::Range, 3}, {S::Damage, 5}, {S::MoveSpeed, 4}});
  ASSERT_NE(hero, nullptr);
  auto* migmar = Attack<MigmarAttackController>(hero);
  Strike(migmar);
  EXPECT_FLOAT_EQ(migmar->Stacks(), 0);
  EXPECT_FALSE(migmar->IsRaging());
}

}  // namespace
}  // namespace attacktest
