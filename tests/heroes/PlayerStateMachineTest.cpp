/*
 * Checks a hero's attack timing and state changes, first as plain arithmetic on the cadence
 * functions and then inside a simulated match. The match tests start a mode, place an enemy or
 * push the joystick, let game time run, and read back the current state's name or the calls a
 * counting attack has recorded. StartWith has to run before a hero is fetched, and stats, attack
 * controllers and switches are set before the enemy appears, so that no attack slips in under the
 * old settings.
 */
#include "HeroFixture.h"
#include "ai/bots/AIStateMachine.h"
#include "devtools/EnemyTestManager.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerAttackCadence.h"
#include "services/RemoteConfigDataManager.h"

namespace matchtest {
namespace {

using Cadence = PlayerAttackCadence;

TEST(PlayerAttackCadenceTest, TheTimersFollowAttackSpeedMultiplierMomentumTurnAndMagicalAttack) {
  struct Row {
    const char* Name;
    // SecondsInState is passed already divided by 20, the form in which it is added to the
    // divisor. Five seconds become 0.25 and give 1 / 1.25; thirty seconds become 1.5, and 1 + 1.5
    // is cut to the cap of 1.5.
    float AttackSpeed, Multiplier, SecondsInState, TurnAngle, SinceLast, Magical;
    float Entry, Next;  // the first wait on entry, the wait after an attack
  } rows[] = {
      // 1 s interval; momentum reaches its cap of 1.5 after 10 s in the state.
      {"speed 1, fresh", 1, 1, 0, 0, 100, 1, 0.075f, 1.0f},
      {"speed 1, 5 s in", 1, 1, 5.0f / 20, 0, 100, 1, 0.075f, 1 / 1.25f},
      {"speed 1, capped", 1, 1, 30.0f / 20, 0, 100, 1, 0.075f, 1 / 1.5f},
      {"multiplier doubles the rate", 1, 2, 0, 0, 100, 1, 0.075f, 0.5f},
      // Half a turn takes 180/540/AS; longer than the cooldown left, it is the wait.
      {"a half turn", 1, 1, 0, 180, 100, 1, 1.0f / 3, 1.0f},
      {"a half turn, fast hero", 2, 1, 0, 180, 100, 1, 1.0f / 6, 0.5f},
      // The cooldown left is longer than the turn: it is the wait, times MagicalAtttak.
      {"cooldown left", 1, 1, 0, 0, 0.25f, 1, 0.75f, 1.0f},
      {"cooldown left, magical 0.5", 1, 1, 0, 0, 0.25f, 0.5f, 0.375f, 1.0f},
      {"very fast hero keeps the floor", 100, 1, 0, 0, 0, 1, 0.075f, 0.01f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const float turn = Cadence::TurnDuration(r.TurnAngle, r.AttackSpeed);
    // A SinceLast of 100 leaves no cooldown, so those rows show the turn time or the 0.075 s
    // floor. At speed 100 the interval is 0.01 s: the floor lifts the entry wait to 0.075, while
    // the wait after an attack stays at 0.01.
    std::optional<float> entry = Cadence::EntryTimer(turn, r.AttackSpeed, r.Multiplier, r.SinceLast, r.Magical);
    std::optional<float> next = Cadence::NextTimer(r.AttackSpeed, r.Multiplier, r.SecondsInState);
    // Both optionals must hold a value before they are dereferenced below; reading an empty one is
    // undefined behaviour.
    ASSERT_TRUE(entry && next);
    EXPECT_NEAR(*entry, r.Entry, 1e-4f);
    EXPECT_NEAR(*next, r.Next, 1e-4f);
  }
}

TEST(PlayerAttackCadenceTest, NoAttackSpeedMeansNoAttackAndNoInfiniteTimer) {
  // NaN makes ordered comparisons false, so a guard written as speed <= 0 would let it through.
  // Infinity passes such a guard too and would give an interval of 0.
  for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(speed);
    EXPECT_FALSE(Cadence::AttackInterval(speed, 1));
    EXPECT_FALSE(Cadence::NextTimer(speed, 1, 0));
    EXPECT_FALSE(Cadence::EntryTimer(Cadence::TurnDuration(90, speed), speed, 1, 0, 1));
    // The turn time has no empty result. Where 90 / 540 / 0 would be infinite it falls back to the
    // minimum wait, and the missing attack is reported by EntryTimer instead.
    EXPECT_FLOAT_EQ(Cadence::TurnDuration(90, speed), Cadence::MinimumWait);
  }
  EXPECT_NEAR(Cadence::TurnAngle(engine::Quaternion::Identity(), engine::Quaternion::Euler(0, 90, 0)), 90, 0.01f);
  EXPECT_FLOAT_EQ(Cadence::TurnAngle(engine::Quaternion::Identity(), engine::Quaternion::Identity()), 0);
}

class PlayerStateMachineTest : public HeroFixture {
 protected:
  PlayerStateMachine* Machine(Player* hero) const { return hero->StateMachine(); }
};

TEST_F(PlayerStateMachineTest, AStandingHeroAttacksAnEnemyInRangeFasterTheLongerItKeepsAttacking) {
  StartWith(Enums::GameMode::Hunt);
  Player* local = Local();
  // Fixes the base interval at 1 s, on which the expected gaps below are built.
  local->SkillStatController()->RPC_SetCalculatedStat(Enums::StatTypes::AttackSpeed, 1);
  CountingAttack* attack = GiveCountingAttack(local);
  PlaceEnemy(local->PlayerTransform().GetPosition() + engine::Vector3{1.5f, 0, 0});
  RunFor(0.1);
  EXPECT_EQ(Machine(local)->CurrentStateName(), "AttackState");
  RunFor(12);
  // A constant 1 s interval would give about twelve attacks in this time, and the growing rate
  // gives more. The assertion also stops the test before a short list is indexed.
  ASSERT_GE(attack->Calls, 12);
  const std::vector<double>& t = attack->CallTimes;
  // The second gap depends on the time already spent attacking: after a first gap of 1 s it should
  // be 1 / 1.05, about 0.952 s.
  EXPECT_NEAR(t[2] - t[1], 1.0 / (1 + (t[1] - t[0]) / 20), 0.05) << "the divisor grows by 1/20 per second";
  EXPECT_NEAR(t.back() - t[t.size() - 2], 1.0 / 1.5, 0.02) << "capped after 10 s";
}

TEST_F(PlayerStateMachineTest, MovingLeavesTheAttackAndWalkingCountsTickDistance) {
  StartWith(Enums::GameMode::Hunt);
  Player* local = Local();
  const engine::Vector3 start = local->PlayerTransform().GetPosition();
  PushJoystick(0, 1);  // world +z
  RunFor(1);
  EXPECT_EQ(Machine(local)->CurrentStateName(), "Moving");
  EXPECT_NEAR(Machine(local)->PlayerMoveDirection.z, 1, 0.01f);
  const engine::Vector3 moved = local->PlayerTransform().GetPosition() - start;
  const float speed = StatOf(local, Enums::StatTypes::MoveSpeed);
  // One second at full MoveSpeed would cover a distance equal to speed, so the bound asks for at
  // least 80% of it.
  EXPECT_GT(moved.z, 0.8f * speed);
  // The total is a sum of tick distances. It matches the straight displacement because the stick
  // is held in one direction; on a winding path the sum would be the larger of the two.
  EXPECT_NEAR(Machine(local)->MoveState()->PlayerTotalMovement(), moved.Magnitude(), 0.1f * speed);
  ReleaseJoystick();
  RunFor(0.2);
  EXPECT_EQ(Machine(local)->CurrentStateName(), "idle");
}

TEST_F(PlayerStateMachineTest, AHeroWithoutAttackControllerOrAttackSpeedMakesNoAttackAndSaysSoOnce) {
  StartWith(Enums::GameMode::Hunt);
  // One capture serves both halves of the test. The two counts stay apart because each half looks
  // for its own message.
  engine::LogCapture log;
  Player* local = Local();
  local->SetPlayerAttackController(nullptr);
  PlaceEnemy(local->PlayerTransform().GetPosition() + engine::Vector3{1, 0, 0});
  RunFor(3);
  // A count of exactly 1 after three seconds next to an enemy shows that the message is not
  // repeated with each tick or attempt.
  EXPECT_EQ(log.Count("its attack controller is not built"), 1);
  Player* bot = Bot();
  // The bot's brain would walk it away from the enemy: it stands still for this test.
  if (AIStateMachine* brain = bot->GetGameObject().GetComponent<AIStateMachine>()) {
    brain->IsAIActive = false;
    brain->Stand();
  }
  // Unlike the local hero above, the bot has a working attack controller, so the attack speed of 0
  // is what must hold its attacks back.
  CountingAttack* attack = GiveCountingAttack(bot);
  bot->SkillStatController()->RPC_SetCalculatedStat(Enums::StatTypes::AttackSpeed, 0);
  PlaceEnemy(bot->PlayerTransform().GetPosition() + engine::Vector3{1, 0, 0});
  RunFor(3);
  EXPECT_EQ(attack->Calls, 0);
  EXPECT_EQ(log.Count("its attack speed is not above 0"), 1);
}

TEST_F(PlayerStateMachineTest, DeathStopsTheHeroAndAPauseLeavesTheDeadStateAlone) {
  StartWith(Enums::GameMode::Hunt);
  Player* bot = Bot();
  bot->RPC_PlayerDead();
  // No time has run since the call, so the change to "dead" must happen inside RPC_PlayerDead and
  // not on a later tick.
  EXPECT_EQ(Machine(bot)->CurrentStateName(), "dead");
  EXPECT_EQ(bot->GetGO()->GetLayer(), 1);
  // The living local hero is the control: the pause moves it to "none" and the end of the pause
  // moves it out again. If a dead hero followed the same path, ending the pause would put it back
  // into a living state.
  GameManager::OnGamePaused.Raise(true);
  EXPECT_EQ(Machine(bot)->CurrentStateName(), "dead");
  EXPECT_EQ(Machine(Local())->CurrentStateName(), "none");
  GameManager::OnGamePaused.Raise(false);
  EXPECT_EQ(Machine(bot)->CurrentStateName(), "dead");
  EXPECT_NE(Machine(Local())->CurrentStateName(), "none");
}

TEST_F(PlayerStateMachineTest, AttackAnimationsAlternateAsStated) {
  StartWith(Enums::GameMode::Hunt);
  PlayerAnimationController* anim = Local()->PlayerAnimController();
  struct Row {
    int Count;
    std::vector<std::string> Played;
  } rows[] = {{0, {"Attack", "Attack", "Attack"}},
              {3, {"Attack1", "Attack", "Attack1", "Attack", "Attack1"}},
              {1, {"Attack1", "Attack", "Attack1"}}};
  // A count of 0 plays the plain clip each time, while 1 and 3 both start with Attack1 and then
  // alternate with Attack. A higher count therefore brings no further clip names here.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Count);
    anim->attackAnimCount = r.Count;
    anim->RandomAttack = false;
    // All rows share one controller, so the alternation has to be reset or a row would start
    // wherever the previous one stopped.
    anim->ResetState();
    for (const std::string& expected : r.Played) {
      anim->RPC_PlayAttackAnim();
      EXPECT_EQ(anim->PlayerAnimator->CurrentState(), expected);
    }
  }
}

class EnemyTestSceneTest : public HeroFixture {};

TEST_F(EnemyTestSceneTest, WithAttacksSwitchedOffTheTimerRunsButNoAttackStarts) {
  // Installed before the match starts, since the manager fetched right after StartWith has to
  // exist by then.
  EnemyTestManager::InstallSceneBuilder();
  StartWith(Enums::GameMode::AdvancedTry);
  EnemyTestManager* manager = EnemyTestManager::Instance();
  ASSERT_NE(manager, nullptr);
  Player* local = Local();
  ASSERT_NE(local, nullptr);
  CountingAttack* attack = GiveCountingAttack(local);
  // The button is a toggle: this press switches attacks off, and the same call further down
  // switches them on again.
  manager->PlayerAttackEnableControlButton();
  ASSERT_TRUE(manager->IsPlayerAttackDisabled);
  PlaceEnemy(local->PlayerTransform().GetPosition() + engine::Vector3{1, 0, 0});
  RunFor(3);
  EXPECT_EQ(attack->Calls, 0);
  // Zero calls alone could also mean that the hero never reached its attack state. A last attack
  // time above 0 rules that out.
  EXPECT_GT(local->StateMachine()->AttackState()->PlayerLastAttackTime(), 0) << "the timer kept running";
  manager->PlayerAttackEnableControlButton();
  RunFor(3);
  EXPECT_GT(attack->Calls, 0);
}

}  // namespace
}  // namespace matchtest
