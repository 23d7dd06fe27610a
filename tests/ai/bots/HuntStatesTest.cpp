// The hunt states: the first area by participant position, the enemies' reach by style, the retreat,
// the heal area, patrol against the player's XP, the early-match mini-boss rule and the fallbacks.
#include <string>

#include "BotWorld.h"
#include "platform/engine/World.h"
#include "tests/support/TestNames.h"

namespace bottest {
namespace {

using S = Enums::PlayerAIStates;

// The static functions have the signature ActiveBot takes, so a test can name a state before its
// bot exists; the state object itself is looked up on the bot once it has been spawned.
class HuntStatesTest : public BotWorld {
 protected:
  // A bot already past its first area search, active, in `state`.
  AIStateMachine* ActiveBot(const engine::Vector3& at, AIPlayStyles style, AIBaseState* (*state)(AIStateMachine*)) {
    // The first-search flag is cleared before any state is entered. A bot on its first search
    // ignores enemies and keeps DoNotDisturb set, which would spoil the tests that expect a fall
    // back to TargetArea to leave that flag off.
    AIStateMachine* bot = SpawnBot(at, style);
    bot->TargetAreaState()->_isFirstAreaSearch = false;
    bot->IsAIActive = true;
    bot->ChangeState(state(bot));
    return bot;
  }
  static AIBaseState* Attack(AIStateMachine* m) { return m->AttackEnemyState(); }
  static AIBaseState* ReturnBase(AIStateMachine* m) { return m->ReturnBaseState(); }
  static AIBaseState* Patrol(AIStateMachine* m) { return m->PatrolState(); }
};

struct AreaCase {
  std::string Name;
  int Participant;
  int Areas;
  // Apart from the -2 marker the value is compared exactly, so -1 here is the real answer for a
  // map without areas.
  int Expected;  // -2: any valid index
};

class FirstArea : public HuntStatesTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(FirstArea, ByParticipantPositionWrappedOnSmallMaps) {
  const AreaCase& c = GetParam();
  // Twenty draws give a random index repeated chances to leave the range, and show that a fixed
  // participant gets the same index on each call.
  for (int i = 0; i < 20; ++i) {
    const int index = AITargetAreaState::FirstAreaIndex(c.Participant, c.Areas);
    if (c.Expected == -2) {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, c.Areas);
    } else {
      EXPECT_EQ(index, c.Expected);
    }
  }
}

// The index is the participant taken modulo the number of areas: participant 3 on two areas gets 3
// % 2 = 1. Having no areas must be handled apart, since a remainder by zero is undefined.
INSTANTIATE_TEST_SUITE_P(Table, FirstArea,
                         ::testing::Values(AreaCase{"ThirdParticipantOfFourAreas", 2, 4, 2},
                                           AreaCase{"FirstParticipant", 0, 4, 0},
                                           AreaCase{"FourthParticipantOfTwoAreasWraps", 3, 2, 1},
                                           AreaCase{"NotAParticipantIsRandom", -1, 3, -2},
                                           AreaCase{"NoAreasIsNone", 1, 0, -1}),
                         testsupport::RowName());

TEST_F(HuntStatesTest, TheThirdParticipantHeadsToAreaTwoIgnoringEnemiesUntilWithinTen) {
  // Participant 2 must get the third entry, the only one with x = 25, so checking x alone is
  // enough to tell which area was chosen.
  Rules.Areas = {{-25, 0, 0}, {0, 0, -25}, {25, 0, 0}, {0, 0, 25}};
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal, 2);
  // The enemy stands four units away on the straight line to the area, where a bot that reacted to
  // enemies would meet it at once.
  Enemy({4, 0, 0});
  bot->IsAIActive = true;
  bot->ChangeState(bot->TargetAreaState());
  EXPECT_TRUE(bot->DoNotDisturb);
  EXPECT_NEAR(bot->DestPosition.x, 25.0f, 0.01f);
  Run(1.0);
  EXPECT_EQ(State(bot), S::TargetArea);
  EXPECT_TRUE(RunUntilNear(bot, {25, 0, 0}, 10, 8));
  // Think is called by hand so that the release of DoNotDisturb is checked at the spot just
  // reached, without waiting for the bot's next own turn.
  bot->Think();
  EXPECT_FALSE(bot->DoNotDisturb);
}

TEST_F(HuntStatesTest, AMapWithFewerAreasThanParticipantsStillGivesEveryBotAnArea) {
  // Participant 3 wraps to 3 % 2 = 1, the area at x = 20; used unwrapped, the index would run past
  // the end of this two-entry list.
  Rules.Areas = {{-20, 0, 0}, {20, 0, 0}};
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal, 3);
  bot->IsAIActive = true;
  bot->ChangeState(bot->TargetAreaState());
  EXPECT_NEAR(bot->DestPosition.x, 20.0f, 0.01f);
}

struct ReachCase {
  std::string Name;
  AIPlayStyles Style;
  bool LatePhase;
  float Distance;  // from the enemy, whose attack range is 2
  bool Retreats;
};

class EnemyReach : public HuntStatesTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(EnemyReach, ABotBacksOffByItsStylesShareOfTheEnemysAttackRange) {
  const ReachCase& c = GetParam();
  // The phase is set through the match clock, before the bot exists: 40 seconds left counts as
  // late and 120 as early.
  GameContext::RemainingMatchSecondsReader = [late = c.LatePhase]() -> std::optional<int> { return late ? 40 : 120; };
  AIStateMachine* bot = ActiveBot({10, 0, 10}, c.Style, Attack);
  Enemy({10 + c.Distance, 0, 10}, 2);
  // One direct update makes the decision on the exact spacing set above; running frames first
  // would let bot and enemy move and blur the distance.
  bot->AttackEnemyState()->UpdateLogic();
  EXPECT_EQ(bot->AttackEnemyState()->_isMovingBack, c.Retreats);
  // The bot stands at (10, 0, 10), so a destination of zero can't be mistaken for its own
  // position. Rows that stand their ground make no claim about the destination.
  if (c.Retreats) {
    EXPECT_EQ(bot->DestPosition.x, 0.0f);
    EXPECT_EQ(bot->DestPosition.z, 0.0f);
  }
}

// With a range of 2 the rows bracket each style's share: Stupid's lies between 0.4 and 0.5 of the
// range, Defense's between 1.15 and 1.25. At 1.4, which is 0.7 of the range, Normal backs off
// while Attack does so only late in the match.
INSTANTIATE_TEST_SUITE_P(
    Table, EnemyReach,
    ::testing::Values(ReachCase{"StupidStandsAtOneMetre", AIPlayStyles::Stupid, false, 1.0f, false},
                      ReachCase{"StupidBacksOffInsideZeroPointNine", AIPlayStyles::Stupid, false, 0.8f, true},
                      ReachCase{"DefenseBacksOffAtTwoPointThree", AIPlayStyles::Defense, false, 2.3f, true},
                      ReachCase{"DefenseStandsAtTwoPointFive", AIPlayStyles::Defense, false, 2.5f, false},
                      ReachCase{"AttackEarlyStandsAtOnePointFour", AIPlayStyles::Attack, false, 1.4f, false},
                      ReachCase{"AttackLateBacksOffAtOnePointFour", AIPlayStyles::Attack, true, 1.4f, true},
                      ReachCase{"NormalBacksOffAtOnePointFour", AIPlayStyles::Normal, false, 1.4f, true}),
    testsupport::RowName());

TEST_F(HuntStatesTest, ARetreatHeadsForTheOriginAndEndsAfterNineTenthsOfTheRangeEvenIfFollowed) {
  AIStateMachine* bot = ActiveBot({20, 0, 0}, AIPlayStyles::Defense, Attack);
  engine::GameObject* enemy = Enemy({21, 0, 0}, 2);
  bot->AttackEnemyState()->UpdateLogic();
  // This must stop the test on failure, because the loop below would otherwise be skipped and the
  // later check for an ended retreat would pass for the wrong reason.
  ASSERT_TRUE(bot->AttackEnemyState()->_isMovingBack);
  const engine::Vector3 start = Position(bot);
  // The test runs the state once a frame itself; the enemy follows the bot all the way.
  bot->IsAIActive = false;
  // The limit of 300 frames, five seconds, turns a retreat that never ends into a failed check
  // instead of a hang.
  for (int i = 0; i < 300 && bot->AttackEnemyState()->_isMovingBack; ++i) {
    Run(1.0 / 60);
    // The enemy is put back one unit away after the bot has moved and before the state looks
    // again. The gap therefore never opens, and only the distance covered can end the retreat.
    enemy->GetTransform().SetPosition(Position(bot) + engine::Vector3{1, 0, 0});
    bot->AttackEnemyState()->UpdateLogic();
  }
  EXPECT_FALSE(bot->AttackEnemyState()->_isMovingBack);
  // The retreat must cover 4 * 0.9 = 3.6 units; the 0.3 on top allows for the last frame's step,
  // so the result has to lie between 3.6 and 3.9.
  const float moved = engine::Vector3::Distance(start, Position(bot));
  EXPECT_GT(moved, 4 * 0.9f);
  EXPECT_LT(moved, 4 * 0.9f + 0.3f);
  EXPECT_LT(Position(bot).x, start.x);
  // Ending the retreat must also drop the move input, or the bot would go on walking with no state
  // asking for it.
  EXPECT_FALSE(bot->PlayerStateMachine->HasMoveInput());
}

struct BossRuleCase {
  std::string Name;
  int TotalPlayed;
  float LifePercent;
  S Expected;
};

class EarlyMiniBoss : public HuntStatesTest, public ::testing::WithParamInterface<BossRuleCase> {};

TEST_P(EarlyMiniBoss, ANearlyBeatenMiniBossIsNoEnemyInTheFirstMatches) {
  const BossRuleCase& c = GetParam();
  Rules.TotalPlayed = c.TotalPlayed;
  // An area has to exist, as a bot that drops the boss goes on to TargetArea and needs somewhere
  // to head for.
  Rules.Areas = {{30, 0, 30}};
  AIStateMachine* bot = ActiveBot({0, 0, 0}, AIPlayStyles::Normal, Attack);
  Enemy({3, 0, 0}, 1, true, c.LifePercent, 100);
  bot->AttackEnemyState()->UpdateLogic();
  EXPECT_EQ(State(bot), c.Expected);
}

// Both conditions are needed: 30 % after one played match is let go, but 40 % after one match or
// 30 % after three is still fought. TotalPlayed counts finished matches, so 1 stands for the
// second match.
INSTANTIATE_TEST_SUITE_P(Table, EarlyMiniBoss,
                         ::testing::Values(BossRuleCase{"ThirtyPercentSecondMatch", 1, 30, S::TargetArea},
                                           BossRuleCase{"FortyPercentSecondMatch", 1, 40, S::AttackEnemy},
                                           BossRuleCase{"ThirtyPercentFourthMatch", 3, 30, S::AttackEnemy}),
                         testsupport::RowName());

struct HealCase {
  std::string Name;
  int LifePercent;
  S Expected;
};

class HealArea : public HuntStatesTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealArea, ABotLeavesTheHealAreaOnlyAboveEightyPercent) {
  const HealCase& c = GetParam();
  Rules.Areas = {{30, 0, 30}};
  // The heal area is created before the bot enters ReturnBase, because the state sets its
  // destination on entry, as the check right after ActiveBot shows.
  engine::GameObject::Create("HealArea")->GetTransform().SetPosition({5, 0, 5});
  AIStateMachine* bot = ActiveBot({5, 0, 5}, AIPlayStyles::Normal, ReturnBase);
  // The flag is raised by hand so that the last check can tell the two outcomes apart: leaving
  // must clear it, while waiting must keep it.
  bot->DoNotDisturb = true;
  EXPECT_NEAR(bot->DestPosition.x, 5.0f, 0.01f);
  SetLifePercent(bot->RelatedPlayer.Get(), c.LifePercent);
  bot->ReturnBaseState()->UpdateLogic();
  EXPECT_EQ(State(bot), c.Expected);
  EXPECT_EQ(bot->DoNotDisturb, c.Expected == S::ReturnBase);
}

// The limit itself still waits: 80 is not above 80, while 81 is.
INSTANTIATE_TEST_SUITE_P(Table, HealArea,
                         ::testing::Values(HealCase{"EightyPercentWaits", 80, S::ReturnBase},
                                           HealCase{"EightyOnePercentLeaves", 81, S::TargetArea}),
                         testsupport::RowName());

TEST_F(HuntStatesTest, AMissingHealAreaIsLoggedAndTheBotHeadsForTheOrigin) {
  // The capture has to start before ActiveBot, since the error is logged while the state is being
  // entered.
  engine::LogCapture log;
  AIStateMachine* bot = ActiveBot({10, 0, 10}, AIPlayStyles::Normal, ReturnBase);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not find heal area with name. Check scene"));
  EXPECT_EQ(bot->DestPosition.x, 0.0f);
  EXPECT_EQ(bot->DestPosition.z, 0.0f);
}

struct PatrolCase {
  std::string Name;
  int PlayerXP;
  S Expected;
};

class PatrolLead : public HuntStatesTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(PatrolLead, APatrollingBotWithAHundredXPRoamsAgainOncePassed) {
  const PatrolCase& c = GetParam();
  Rules.Areas = {{30, 0, 30}, {-30, 0, 30}};
  Player* local = SpawnHero({-20, 0, -20});
  Rules.Local = local;
  local->PlayerXPController()->PlayerGainedXP(c.PlayerXP, false);
  AIStateMachine* bot = ActiveBot({0, 0, 0}, AIPlayStyles::Normal, Patrol);
  // The bot's 100 XP is what the player's score is measured against. The assertion below confirms
  // that it counts as match XP before the comparison is tried.
  bot->RelatedPlayer->PlayerXPController()->PlayerGainedXP(100, false);
  ASSERT_EQ(bot->HeroMatchXP(), 100);
  EXPECT_TRUE(bot->DoNotDisturb);
  bot->PatrolState()->UpdateLogic();
  EXPECT_EQ(State(bot), c.Expected);
  EXPECT_EQ(bot->DoNotDisturb, c.Expected == S::Patrol);
}

// Patrol ends only when the player has more than 1.25 times the bot's XP: 100 * 1.25 = 125, so 125
// still patrols and 126 doesn't.
INSTANTIATE_TEST_SUITE_P(Table, PatrolLead,
                         ::testing::Values(PatrolCase{"PlayerAt124KeepsPatrol", 124, S::Patrol},
                                           PatrolCase{"PlayerAt125KeepsPatrol", 125, S::Patrol},
                                           PatrolCase{"PlayerAt126EndsPatrol", 126, S::TargetArea}),
                         testsupport::RowName());

TEST_F(HuntStatesTest, APatrolWithoutALocalHeroParksTheBotInNone) {
  Rules.Local = nullptr;
  AIStateMachine* bot = ActiveBot({0, 0, 0}, AIPlayStyles::Normal, Patrol);
  // Without a hero to compare XP with, the update must not read one; the bot goes to None and not
  // back to TargetArea.
  bot->PatrolState()->UpdateLogic();
  EXPECT_EQ(State(bot), S::None);
}

TEST_F(HuntStatesTest, AShadowEndsWithinFourOfThePlayer) {
  Rules.Areas = {{30, 0, 30}};
  Player* local = SpawnHero({12, 0, 0});
  Rules.Local = local;
  AIStateMachine* bot = ActiveBot({0, 0, 0}, AIPlayStyles::PlayerChallenger,
                                  [](AIStateMachine* m) -> AIBaseState* { return m->ShadowState(); });
  // The destination is the player's own position, set on entry. The state ends four units short of
  // it, so the bot isn't expected to arrive.
  EXPECT_NEAR(bot->DestPosition.x, 12.0f, 0.01f);
  for (int i = 0; i < 300 && State(bot) == S::Shadow; ++i) {
    Run(1.0 / 60);
    bot->ShadowState()->UpdateLogic();
  }
  EXPECT_EQ(State(bot), S::TargetArea);
  EXPECT_LT(engine::Vector3::Distance(Position(bot), local->PlayerTransform().GetPosition()), 4.0f);
}

TEST_F(HuntStatesTest, ACashPickupAsCustomTargetIsWalkedOntoNotStoodNear) {
  AIStateMachine* bot = ActiveBot({0, 0, 0}, AIPlayStyles::Normal,
                                  [](AIStateMachine* m) -> AIBaseState* { return m->FollowEnemyState(); });
  engine::GameObject* cash = engine::GameObject::Create("Cash");
  cash->GetTransform().SetPosition({3, 0, 0});
  // The target is given after FollowEnemy has been entered, so the state has to pick it up during
  // its updates.
  bot->CustomTarget = &cash->GetTransform();
  for (int i = 0; i < 120; ++i) {
    Run(1.0 / 60);
    bot->FollowEnemyState()->UpdateLogic();
  }
  // Arriving does not end the state while the pickup is still active; PickupErrand covers what
  // happens once it is gone.
  EXPECT_EQ(State(bot), S::FollowEnemy);
  EXPECT_LT(engine::Vector3::Distance(Position(bot), {3, 0, 0}), 0.6f);
}

struct PickupCase {
  std::string Name;
  S From;
};

class PickupErrand : public HuntStatesTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupErrand, ABotSentAfterAPickupLeavesFightingOrRoamingWalksOntoItAndRoamsOnceItIsGone) {
  const PickupCase& c = GetParam();
  Rules.Areas = {{30, 0, 30}};
  AIStateMachine* bot = SpawnBot({0, 0, 0}, AIPlayStyles::Normal);
  bot->TargetAreaState()->_isFirstAreaSearch = false;
  bot->IsAIActive = true;
  Enemy({2, 0, 0});
  // The two branches have different pointer types, so one is cast to the base class to give the
  // conditional a common type.
  bot->ChangeState(c.From == S::AttackEnemy ? static_cast<AIBaseState*>(bot->AttackEnemyState())
                                            : bot->TargetAreaState());
  engine::GameObject* cash = engine::GameObject::Create("Cash");
  // The cash lies along z and the enemy along x, so reaching the cash means really turning away
  // from a fight two units off.
  cash->GetTransform().SetPosition({0, 0, 6});
  bot->CustomTarget = &cash->GetTransform();
  ASSERT_TRUE(RunUntilNear(bot, {0, 0, 6}, 0.6f, 4));
  EXPECT_EQ(State(bot), S::FollowEnemy);
  // A pooled pickup is switched off, not destroyed, so CustomTarget still points at it. The bot
  // has to notice that it is inactive, and within a single frame.
  cash->SetActive(false);  // taken: back to its pool
  Run(1.0 / 60);
  EXPECT_EQ(State(bot), S::TargetArea);
}

INSTANTIATE_TEST_SUITE_P(Table, PickupErrand,
                         ::testing::Values(PickupCase{"WhileFighting", S::AttackEnemy},
                                           PickupCase{"WhileRoaming", S::TargetArea}),
                         testsupport::RowName());

}  // namespace
}  // namespace bottest
