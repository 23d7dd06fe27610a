/*
 * Puts enemies into small scripted situations, runs the virtual clock and checks which state their
 * state machine reaches. In the table, a row's script builds its world and returns the enemy, then
 * a shared body records the state changes while the row's seconds pass. The single tests cover
 * what one expected state cannot show: re-entry, resuming after a pause, the choice between two
 * heroes, the timing of blows and the sight past a wall. Scripts steer the enemy through the match
 * rules, hero positions, RPCs and direct calls to ChangeState.
 */
#include <functional>
#include <set>

#include "EnemyWorld.h"
#include "ai/enemy/EnemyAIAttackState.h"
#include "ai/enemy/EnemyAIMovementController.h"
#include "ai/enemy/EnemyAIStunnedState.h"
#include "platform/engine/GameObject.h"

namespace enemytest {
namespace {

using S = Enums::EnemyAIStates;

class EnemyStateMachineTest : public EnemyWorld {};

// One scripted world per row of the transition table: the set-up, the seconds it runs, the state.
struct TransitionRow {
  const char* Name;
  // Receives the running fixture, so a script can spawn, set Rules or Mode and step time itself.
  // It returns the enemy to watch, which must not be null.
  std::function<EnemyAI*(EnemyStateMachineTest&)> Script;
  // Counted from the moment the script returns. A script that uses ActiveEnemy has already spent
  // 0.75 s by then.
  double Seconds;
  S Expected;
};

class TransitionTable : public EnemyStateMachineTest, public ::testing::WithParamInterface<TransitionRow> {};

TEST_P(TransitionTable, TheEnemyEntersTheRowsState) {
  EnemyAI* enemy = GetParam().Script(*this);
  ASSERT_NE(enemy, nullptr);
  std::set<S> entered;
  // Subscribed after the script, so a state entered inside it is not recorded and counts only if
  // the enemy is still in it.
  engine::Subscription s = EnemyAIStateMachine::OnEnemyStateChanged.Subscribe([&](EnemyAIStateMachine* m, S state) {
    if (m == EnemyWorld::Machine(enemy)) entered.insert(state);
  });
  Run(GetParam().Seconds);
  // Passing through the state is enough, because some states end quickly: an enemy that enters
  // Home beside its home turns Idle almost at once.
  EXPECT_TRUE(State(enemy) == GetParam().Expected || entered.count(GetParam().Expected))
      << GetParam().Name << ": now " << engine::EnumToString(State(enemy));
}

const TransitionRow kRows[] = {
    {"waits in None for 0.7 s after RPC_Init",
     [](EnemyStateMachineTest& t) {
       return t.SpawnEnemy("Enemy_Puffo", {0, 0, 0});
     },
     0.6, S::None},
    {"then enters the mode's initial state",
     [](EnemyStateMachineTest& t) {
       // The same script as in the row above. The two run times of 0.6 s and 0.8 s bracket the 0.7
       // s wait.
       return t.SpawnEnemy("Enemy_Puffo", {0, 0, 0});
     },
     0.8, S::Idle},
    {"initial state Target in a Target mode",
     [](EnemyStateMachineTest& t) {
       t.Rules.DefaultState = S::Target;
       engine::GameObject* goal = engine::GameObject::Create("Goal");
       // The Target state finds its goal by this tag; a later row leaves the object out and ends
       // in None.
       goal->SetTag("EnemyTarget");
       goal->GetTransform().SetPosition({20, 0, 0});
       return t.SpawnEnemy("Enemy_Puffo", {0, 0, 0});
     },
     0.8, S::Target},
    {"Idle sees a hero and chases it",
     [](EnemyStateMachineTest& t) {
       t.SpawnHero({4, 0, 0});
       return t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
     },
     0.1, S::Chase},
    {"an immobile enemy attacks from Idle without moving",
     [](EnemyStateMachineTest& t) {
       // The hero is as far away as in the chase row above, so the different outcome comes from
       // the kind of enemy.
       t.SpawnHero({4, 0, 0});
       return t.ActiveEnemy("Enemy_Cacto", {0, 0, 0});
     },
     0.1, S::Attack},
    {"Chase reaches the prepare range and attacks",
     [](EnemyStateMachineTest& t) {
       t.SpawnHero({3, 0, 0});
       return t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
     },
     2.0, S::Attack},
    {"Chase loses a hero beyond the lost range and goes home",
     [](EnemyStateMachineTest& t) {
       Player* hero = t.SpawnHero({5, 0, 0});
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       // The enemy needs this moment to see the hero and start the chase; without it there would
       // be no target to lose at 25.
       t.Run(0.1);
       hero->PlayerTransform().SetPosition({25, 0, 0});
       return e;
     },
     0.1, S::Home},
    {"Home within 3.75 of home turns Idle",
     [](EnemyStateMachineTest& t) {
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       // The enemy still stands where it was spawned, so it is at home at once and no walk is
       // needed.
       EnemyWorld::Machine(e)->ChangeState(EnemyWorld::Machine(e)->ReturnHomeState.get());
       return e;
     },
     0.1, S::Idle},
    {"Attack in a try mode, hero out of range: Try",
     [](EnemyStateMachineTest& t) {
       t.Mode = Enums::GameMode::Try;
       t.Rules.DefaultState = S::Try;
       Player* hero = t.SpawnHero({1, 0, 0});
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       t.Run(0.2);
       // The hero leaves while the attack is running. The row's 1.6 s is longer than the attack
       // interval of about 1.4 s.
       hero->PlayerTransform().SetPosition({3, 0, 0});
       return e;
     },
     1.6, S::Try},
    {"Attack with the match inactive: None",
     [](EnemyStateMachineTest& t) {
       t.SpawnHero({1, 0, 0});
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       t.Run(0.2);
       // No event goes with this flag, unlike the pause, so the enemy has to notice it by asking
       // the rules.
       t.Rules.Active = false;
       return e;
     },
     0.1, S::None},
    {"Target without an object tagged EnemyTarget: None",
     [](EnemyStateMachineTest& t) {
       t.Rules.DefaultState = S::Target;
       return t.SpawnEnemy("Enemy_Puffo", {0, 0, 0});
     },
     0.8, S::None},
    {"Target sees a hero and chases it",
     [](EnemyStateMachineTest& t) {
       t.Rules.DefaultState = S::Target;
       engine::GameObject* goal = engine::GameObject::Create("Goal");
       goal->SetTag("EnemyTarget");
       goal->GetTransform().SetPosition({20, 0, 0});
       // The hero is at 4 and the goal at 20 on the same side; a hero in sight takes precedence
       // over the goal.
       t.SpawnHero({4, 0, 0});
       return t.SpawnEnemy("Enemy_Puffo", {0, 0, 0});
     },
     0.8, S::Chase},
    {"RPC_EnemyStunned while alive: Stunned",
     [](EnemyStateMachineTest& t) {
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       e->LifeController->RPC_EnemyStunned();
       return e;
     },
     0.5, S::Stunned},
    {"one second stunned, then the obsolete-target exit (Home)",
     [](EnemyStateMachineTest& t) {
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       e->LifeController->RPC_EnemyStunned();
       return e;
     },
     1.1, S::Home},
    {"a hero's hit on an Idle enemy sends it chasing (aggro)",
     [](EnemyStateMachineTest& t) {
       Player* hero = t.SpawnHero({20, 0, 0});
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       // The row runs for 0 seconds, so the chase has to begin inside this call and not at a later
       // update.
       e->LifeController->RPC_EnemyDamaged(hero->Object(), 1, nullptr);
       return e;
     },
     0.0, S::Chase},
    {"within 6 of a rejecting mini boss: uninterruptible Home",
     [](EnemyStateMachineTest& t) {
       t.SpawnHero({3, 0, 0});
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       // The boss is 2 away and a hero is 3 away. Without the boss the enemy would go for the
       // hero, so Home shows that the boss's rule wins.
       t.Rules.Boss = engine::Vector3{2, 0, 0};
       return e;
     },
     0.1, S::Home},
    {"a patroller entering Idle patrols",
     [](EnemyStateMachineTest& t) {
       return t.SpawnEnemy("Enemy_Jelly", {0, 0, 0});
     },
     0.8, S::Patrol},
    {"RPC_AIDestroyed: Dead",
     [](EnemyStateMachineTest& t) {
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       e->RPC_AIDestroyed();
       return e;
     },
     0.1, S::Dead},
    {"paused: None",
     [](EnemyStateMachineTest& t) {
       EnemyAI* e = t.ActiveEnemy("Enemy_Puffo", {0, 0, 0});
       // A pause has two halves: the flag answers those who ask, and the event tells those who
       // listen. Both are set, as they are when the match resumes.
       t.Rules.Paused = true;
       IEnemyMatchRules::OnMatchPaused.Raise(true);
       return e;
     },
     0.1, S::None},
};

INSTANTIATE_TEST_SUITE_P(Rows, TransitionTable, ::testing::ValuesIn(kRows));

TEST_F(EnemyStateMachineTest, ChangeStateReentersTheSameState) {
  EnemyAI* e = ActiveEnemy("Enemy_Puffo", {0, 0, 0});
  int entered = 0;
  // Subscribed once the enemy is already Idle, so the count of two comes from the two calls below
  // and not from its first entry.
  engine::Subscription s = EnemyAIStateMachine::OnEnemyStateChanged.Subscribe(
      [&](EnemyAIStateMachine*, S state) { entered += state == S::Idle; });
  EnemyWorld::Machine(e)->ChangeState(EnemyWorld::Machine(e)->IdleState.get());
  EnemyWorld::Machine(e)->ChangeState(EnemyWorld::Machine(e)->IdleState.get());
  EXPECT_EQ(entered, 2);
}

// A literal resume sends every enemy to Idle; a Target-mode enemy would then idle for good. A
// resume gives back the state of the mode's rule.
TEST_F(EnemyStateMachineTest, AResumedTargetModeEnemyWalksToItsTargetAgain) {
  Rules.DefaultState = S::Target;
  engine::GameObject* goal = engine::GameObject::Create("Goal");
  goal->SetTag("EnemyTarget");
  goal->GetTransform().SetPosition({20, 0, 0});
  EnemyAI* e = SpawnEnemy("Enemy_Puffo", {0, 0, 0});
  Run(0.8);
  ASSERT_EQ(State(e), S::Target);
  Rules.Paused = true;
  IEnemyMatchRules::OnMatchPaused.Raise(true);
  // No time has passed since the event, so the handler itself must have changed the state.
  EXPECT_EQ(State(e), S::None);
  Rules.Paused = false;
  IEnemyMatchRules::OnMatchPaused.Raise(false);
  Run(1.0);
  EXPECT_EQ(State(e), S::Target);
  // Before the pause the enemy had walked for only about 0.1 s, so a position beyond 1 is owed to
  // the second after the resume.
  EXPECT_GT(e->GetTransform().GetPosition().x, 1.0f) << "it walks towards the goal again";
}

TEST_F(EnemyStateMachineTest, HomePicksTheHeroNearestOnTheGroundNotByHeight) {
  // The first hero is nearer over x and y; the second is nearer on the ground (x and z).
  Player* high = SpawnHero({1, 0, 3});
  Player* ground = SpawnHero({2, 0, 0});
  // Seen from the enemy, this hero is 1 away over x and y but about 3.16 on the ground, while the
  // other is about 2.06 and 2. The two ways of measuring therefore pick different heroes.
  high->PlayerTransform().SetPosition({1, 0.5f, 3.0f});
  EnemyAI* e = ActiveEnemy("Enemy_Puffo", {0, 0.5f, 0});
  EnemyWorld::Machine(e)->ChangeState(EnemyWorld::Machine(e)->ReturnHomeState.get());
  Run(0.05);
  ASSERT_EQ(State(e), S::Chase);
  EXPECT_EQ(EnemyWorld::Machine(e)->TargetInArea.Get(), &ground->PlayerTransform());
}

TEST_F(EnemyStateMachineTest, TheAttackStateStrikesOnItsIntervalAndHitsTheHero) {
  Player* hero = SpawnHero({1, 0, 0}, 1000);
  EnemyAI* e = ActiveEnemy("Enemy_Puffo", {0, 0, 0});
  Run(3.5);  // blows start about every 1.4 s and land 0.25 s later: three by now
  EXPECT_EQ(State(e), S::Attack);
  const float lost = 1000 - Life(hero)->CurrentLife();
  // At level 0, in Hunt and with five matches played, a Puffo's blow takes 5, so three blows take
  // 15.
  EXPECT_EQ(lost, 3 * e->GetEnemyDamage());
}

TEST_F(EnemyStateMachineTest, AWallBetweenBlocksTheSightOfADirectShooterButNotOfAnArcingOne) {
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->SetLayer(physics::LayerMask::Wall);
  wall->GetTransform().SetPosition({2, 0.5f, 0});
  wall->AddComponent<physics::BoxCollider>()->SetSize({0.2f, 3, 3});
  Player* hero = SpawnHero({4, 0, 0}, 1000);
  EnemyAI* direct = ActiveEnemy("Enemy_Cacto", {0, 0, 0});
  Run(0.1);
  // The attack begins on range alone. Sight is a separate question, which the next check asks and
  // the wall answers with no.
  EXPECT_EQ(State(direct), S::Attack);
  EXPECT_FALSE(direct->StateMachineController->AttackState->CheckIfPlayerVisibleToEnemy());
  (void)hero;
  EnemyAI* arcing = ActiveEnemy("Enemy_Mushy", {0, 0, 0.2f});
  // The target is set by hand, so the check does not depend on whether this enemy has found the
  // hero by itself.
  Machine(arcing)->TargetInArea = &hero->PlayerTransform();
  EXPECT_TRUE(arcing->StateMachineController->AttackState->CheckIfPlayerVisibleToEnemy());
}

}  // namespace
}  // namespace enemytest
