// The bot machine: the decision layer in its order, the refused change to the current state, the
// shadow schedule, the boss interaction, and the steering handles (a bot never attacks itself).
#include <string>

#include "BotWorld.h"
#include "ai/bots/AICollectStarState.h"
#include "ai/bots/AIReturnBaseState.h"
#include "ai/bots/AIShadowState.h"
#include "common/MatchEvents.h"
#include "platform/navigation/NavAgent.h"
#include "tests/support/TestNames.h"

namespace bottest {
namespace {

using S = Enums::PlayerAIStates;

class AIStateMachineTest : public BotWorld {};

TEST_F(AIStateMachineTest, ABotIsInitialisedInNoneStandingWithAnAgentAtItsHeroSpeed) {
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Attack);
  EXPECT_EQ(State(bot), S::None);
  EXPECT_FALSE(bot->IsAIActive);
  EXPECT_EQ(bot->AIStyle, Style(AIPlayStyles::Attack));
  ASSERT_TRUE(bot->AI);
  EXPECT_FLOAT_EQ(bot->AI->GetMaxSpeed(), 4.0f);
  // Read once: a later MoveSpeed does not change the agent.
  SetStat(bot->RelatedPlayer.Get(), Enums::StatTypes::MoveSpeed, 9);
  EXPECT_FLOAT_EQ(bot->AI->GetMaxSpeed(), 4.0f);
  EXPECT_FALSE(bot->PlayerStateMachine->HasMoveInput());
}

TEST_F(AIStateMachineTest, WalkingSteersThroughTheAgentAndStandingStopsItWithAZeroDirection) {
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  bot->Walk();
  // The target's height of 5 differs from the hero's, so the check on y below can tell a kept
  // height from a copied one.
  bot->UpdateAStarTarget({10, 5, 0});
  EXPECT_TRUE(bot->PlayerStateMachine->HasMoveInput());
  EXPECT_TRUE(bot->AI->CanMove());
  // The destination keeps the hero's own height.
  EXPECT_FLOAT_EQ(bot->DestPosition.y, Position(bot).y);
  Run(1.0);
  // At speed 4 a second covers about 4 units; asking for more than 2 leaves slack for getting
  // under way.
  EXPECT_GT(Position(bot).x, 2.0f);
  bot->Stand();
  EXPECT_FALSE(bot->PlayerStateMachine->HasMoveInput());
  EXPECT_FALSE(bot->AI->CanMove());
  const engine::Vector3 stopped = Position(bot);
  Run(0.5);
  // A short slide after the stop is tolerated, far less than the 2 units that half a second of
  // walking would cover.
  EXPECT_LT(engine::Vector3::Distance(stopped, Position(bot)), 0.3f);
}

TEST_F(AIStateMachineTest, AChangeToTheCurrentStateIsRefusedAndKeepsTheStatesProgress) {
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  bot->ChangeState(bot->AttackEnemyState());
  // Set by hand as a mark of progress inside the state; the refused change must leave it standing.
  bot->AttackEnemyState()->_isMovingBack = true;
  int changes = 0;
  // Subscribed after the first change to AttackEnemy, so the count covers the refused one alone.
  engine::Subscription sub = AIStateMachine::OnStateChanged.Subscribe(
      [&](AIStateMachine*, Enums::PlayerAIStates, Enums::PlayerAIStates) { ++changes; });
  engine::LogCapture log;
  bot->ChangeState(bot->AttackEnemyState());
  EXPECT_TRUE(log.Contains("Could not switch between same states: AttackEnemy"));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(bot->AttackEnemyState()->_isMovingBack);
}

TEST_F(AIStateMachineTest, TheMatchStartSendsAHuntBotRoamingAndTheEndParksItInactive) {
  // The rules' default mode is Hunt, which is why the start leads to TargetArea; in co-op the same
  // event leads to Defend.
  Rules.Areas = {{10, 0, 0}, {0, 0, 10}};
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal, 1);
  MatchEvents::OnGameStarted.Raise();
  EXPECT_TRUE(bot->IsAIActive);
  EXPECT_EQ(State(bot), S::TargetArea);
  // The first roam marks the bot as busy, and a busy bot is passed over by the decision layer, as
  // the DoNotDisturb row of the table below shows.
  EXPECT_TRUE(bot->DoNotDisturb);
  MatchEvents::OnGameEnded.Raise();
  EXPECT_EQ(State(bot), S::None);
  EXPECT_FALSE(bot->IsAIActive);
}

TEST_F(AIStateMachineTest, AMatchThatEndsWhileABotIsDeadLeavesItInNoneAndInactive) {
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  MatchEvents::OnGameStarted.Raise();
  bot->AIDead();
  EXPECT_EQ(State(bot), S::Dead);
  EXPECT_FALSE(bot->IsAIActive);
  // Thinking while dead must not pull the bot out of Dead; the end of the match is what moves it
  // to None.
  bot->Think();
  EXPECT_EQ(State(bot), S::Dead);
  MatchEvents::OnGameEnded.Raise();
  EXPECT_EQ(State(bot), S::None);
  EXPECT_FALSE(bot->IsAIActive);
}

// One row of the decision table. Elapsed is in seconds, LifePercent is a share of the maximum, and
// an XP of 0 means that no XP is granted at all.
struct DecisionCase {
  std::string Name;
  AIPlayStyles Style;
  int TotalPlayed;
  int ModePlays;
  int Elapsed;
  bool DoNotDisturb;
  int LifePercent;
  int BotXP;
  int PlayerXP;
  bool StarNear;
  S Expected;
};

class DecisionLayer : public AIStateMachineTest, public ::testing::WithParamInterface<DecisionCase> {};

// The machine waits in TargetArea (with its first search done) far from any enemy; one frame of the
// decision layer runs.
TEST_P(DecisionLayer, OneFrameTakesTheFirstRuleThatApplies) {
  const DecisionCase& c = GetParam();
  Rules.TotalPlayed = c.TotalPlayed;
  Rules.ModePlays = c.ModePlays;
  Rules.Elapsed = c.Elapsed;
  Rules.Areas = {{30, 0, 30}};
  Player* local = SpawnHero({-20, 0, -20});
  Rules.Local = local;
  AIStateMachine* bot = SpawnBot({0, 0, 0}, c.Style);
  // Cleared before the state is entered, so that this entry is not taken as the first search,
  // which would leave the bot busy.
  bot->TargetAreaState()->_isFirstAreaSearch = false;
  bot->IsAIActive = true;
  bot->ChangeState(bot->TargetAreaState());
  // Set after the change of state, because entering a state can write this flag itself and would
  // overwrite the row's value.
  bot->DoNotDisturb = c.DoNotDisturb;
  SetLifePercent(bot->RelatedPlayer.Get(), c.LifePercent);
  if (c.BotXP > 0) bot->RelatedPlayer->PlayerXPController()->PlayerGainedXP(c.BotXP, false);
  if (c.PlayerXP > 0) local->PlayerXPController()->PlayerGainedXP(c.PlayerXP, false);
  // Two units from the bot, near enough to be found; rows without a star leave the star rule
  // nothing to pick.
  if (c.StarNear) Star({2, 0, 0});
  bot->Think();
  EXPECT_EQ(State(bot), c.Expected);
}

// Rows pile up several applicable rules to prove the order. LowLifeGoesToHeal also has a star
// near, yet ends in ReturnBase. With 50 XP against 10 the bot patrols when the mode was played 5
// times, but takes the star when it was played once. The challenger rows fix the exact second: 20
// shadows, 21 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, DecisionLayer,
    ::testing::Values(
        // Shadow first: a challenger at its due second (20 s from the third match on, 10 s before).
        DecisionCase{"ChallengerAt20sShadows", AIPlayStyles::PlayerChallenger, 5, 5, 20, false, 100, 0, 0, true,
                     S::Shadow},
        DecisionCase{"ChallengerAt10sInFirstMatchesShadows", AIPlayStyles::PlayerChallenger, 1, 1, 10, false, 100, 0, 0,
                     false, S::Shadow},
        DecisionCase{"ChallengerOffScheduleDoesNot", AIPlayStyles::PlayerChallenger, 5, 5, 21, false, 100, 0, 0, false,
                     S::TargetArea},
        DecisionCase{"AttackBotNeverShadows", AIPlayStyles::Attack, 5, 5, 20, false, 100, 0, 0, false, S::TargetArea},
        // Busy bots skip the layer.
        DecisionCase{"DoNotDisturbSkipsEverything", AIPlayStyles::PlayerChallenger, 5, 5, 20, true, 5, 50, 0, true,
                     S::TargetArea},
        // Heal before stars and XP.
        DecisionCase{"LowLifeGoesToHeal", AIPlayStyles::Normal, 5, 5, 30, false, 5, 0, 0, true, S::ReturnBase},
        // Ahead of the player (mode played at least twice): patrol, not the star.
        DecisionCase{"AheadOfThePlayerPatrols", AIPlayStyles::Normal, 5, 5, 30, false, 100, 50, 10, true, S::Patrol},
        DecisionCase{"AheadButModePlayedOnceTakesTheStar", AIPlayStyles::Normal, 5, 1, 30, false, 100, 50, 10, true,
                     S::CollectStar},
        DecisionCase{"LevelWithThePlayerTakesTheStar", AIPlayStyles::Normal, 5, 5, 30, false, 100, 10, 10, true,
                     S::CollectStar},
        DecisionCase{"NothingToDoKeepsRoaming", AIPlayStyles::Normal, 5, 5, 30, false, 100, 0, 0, false,
                     S::TargetArea}),
    testsupport::RowName());

// Drives the match clock by hand through the rules' Elapsed field, one Think for each chosen
// second, so no engine time passes between the calls.
TEST_F(AIStateMachineTest, ChallengerShadowsEveryTwentySecondsAndAMissedCallIsNotRetried) {
  Rules.Areas = {{30, 0, 30}};
  Player* local = SpawnHero({-20, 0, -20});
  Rules.Local = local;
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::PlayerChallenger);
  bot->TargetAreaState()->_isFirstAreaSearch = false;
  bot->IsAIActive = true;
  bot->ChangeState(bot->TargetAreaState());
  bot->DoNotDisturb = false;
  Rules.Elapsed = 20;
  bot->Think();
  EXPECT_EQ(State(bot), S::Shadow);
  EXPECT_EQ(bot->ShadowCallCount(), 1);
  // The test ends the shadow itself and clears the busy flag, so the bot is free when the next due
  // second, 40, comes.
  bot->ChangeState(bot->TargetAreaState());
  bot->DoNotDisturb = false;
  Rules.Elapsed = 40;
  bot->Think();
  EXPECT_EQ(State(bot), S::Shadow);
  // At 60 s the bot is busy: the call is skipped, and the schedule has passed for good.
  bot->ChangeState(bot->TargetAreaState());
  bot->DoNotDisturb = true;
  Rules.Elapsed = 60;
  bot->Think();
  bot->DoNotDisturb = false;
  // 80 and 100 are multiples of twenty as well, yet bring no shadow. With two calls made the bot
  // is still due at 60, and a clock that has gone past that second does not match it again.
  for (int s : {61, 70, 80, 100}) {
    Rules.Elapsed = s;
    bot->Think();
    EXPECT_EQ(State(bot), S::TargetArea) << s;
  }
  EXPECT_EQ(bot->ShadowCallCount(), 2);
}

// The shadow is entered by hand, so the bot's style and the schedule play no part. The same 5
// percent of life sends a roaming bot to ReturnBase in the table above; here it must change
// nothing.
TEST_F(AIStateMachineTest, AHealingNeedInShadowWaitsForTheShadowToEnd) {
  Player* local = SpawnHero({-20, 0, -20});
  Rules.Local = local;
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  bot->IsAIActive = true;
  bot->ChangeState(bot->ShadowState());
  SetLifePercent(bot->RelatedPlayer.Get(), 5);
  bot->Think();
  EXPECT_EQ(State(bot), S::Shadow);
}

// The boss has a maximum life of 100, so LifePercent is handed over directly as its life.
struct BossCase {
  std::string Name;
  int TotalPlayed;
  float LifePercent;
  bool Dropped;
};

class BossInteraction : public AIStateMachineTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossInteraction, EarlyMatchesDropANearlyBeatenMiniBoss) {
  const BossCase& c = GetParam();
  Rules.TotalPlayed = c.TotalPlayed;
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  engine::GameObject* boss = Enemy({20, 0, 0}, 2, true, c.LifePercent, 100);
  AIStateMachine::OnMiniBossSpawned.Raise(&boss->GetTransform());
  // The bot picks the boss up from the spawn event. Without this precondition an empty target
  // below would prove nothing.
  ASSERT_EQ(bot->CustomTarget.Get(), &boss->GetTransform());
  bot->CheckInitialMatchsAIBossInteraction();
  EXPECT_EQ(!bot->CustomTarget, c.Dropped);
  // Dropping the boss and becoming busy go together: a bot that keeps its target stays free.
  EXPECT_EQ(bot->DoNotDisturb, c.Dropped);
}

// TotalPlayed counts matches already finished, so 1 means the second match and 3 the fourth. The
// life limit lies somewhere from 30 up to 40; the rows do not pin it closer.
INSTANTIATE_TEST_SUITE_P(Table, BossInteraction,
                         ::testing::Values(BossCase{"ThirtyPercentInSecondMatch", 1, 30, true},
                                           BossCase{"FortyPercentInSecondMatch", 1, 40, false},
                                           BossCase{"ThirtyPercentInFourthMatch", 3, 30, false}),
                         testsupport::RowName());

TEST_F(AIStateMachineTest, AMiniBossDeathClearsTheCustomTarget) {
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  engine::GameObject* boss = Enemy({20, 0, 0}, 2, true);
  AIStateMachine::OnMiniBossSpawned.Raise(&boss->GetTransform());
  // The event carries no boss, so the bot drops its custom target without comparing it.
  AIStateMachine::OnMiniBossDead.Raise();
  EXPECT_FALSE(bot->CustomTarget);
}

TEST_F(AIStateMachineTest, TheWaitStateDecidesAfterAShortPause) {
  Rules.Areas = {{30, 0, 30}};
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  bot->TargetAreaState()->_isFirstAreaSearch = false;
  bot->IsAIActive = true;
  bot->ChangeState(bot->WaitState());
  // The two runs bracket the pause: still waiting at 0.15 s, decided by 0.85 s. A changed pause
  // has to stay between those times.
  Run(0.15);
  EXPECT_EQ(State(bot), S::Wait);
  Run(0.7);
  EXPECT_EQ(State(bot), S::TargetArea);
}

TEST_F(AIStateMachineTest, AStarNearIsWalkedOntoAndItsLossEndsInWait) {
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  bot->IsAIActive = true;
  engine::GameObject* star = Star({3, 0, 0});
  // The search comes before the change of state, because CollectStar walks to the star that has
  // been found.
  ASSERT_TRUE(bot->CheckStarsInArea());
  bot->ChangeState(bot->CollectStarState());
  EXPECT_NEAR(bot->DestPosition.x, 3.0f, 0.01f);
  star->SetActive(false);
  // Called directly, so the loss of the star is noticed in this one update and no other rule gets
  // a frame to act in.
  bot->CollectStarState()->UpdateLogic();
  EXPECT_EQ(State(bot), S::Wait);
}

}  // namespace
}  // namespace bottest
