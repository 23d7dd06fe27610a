// The co-op states: which booster the bot goes for, when it stands, retreats and ends a retreat,
// the route and holding its last point, booster visits with real purchases, the solid colliders of
// the points, and the fallbacks (no booster point, enemies destroyed in the same tick).
#include <string>
#include <vector>

#include "BotWorld.h"
#include "ai/bots/AIDefendState.h"
#include "ai/bots/AIHealBoosterState.h"
#include "ai/bots/AILevelUpBoosterState.h"
#include "ai/bots/IBotMap.h"
#include "common/MatchEvents.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "platform/engine/World.h"
#include "tests/support/TestNames.h"

namespace bottest {
namespace {

using S = Enums::PlayerAIStates;
using B = Enums::CoopBoosterTypes;

// A map of plain points: the route and the spawn position it hands out next.
class TestMap : public IBotMap {
 public:
  // Not owned: the points belong to objects in the engine's world. A bot walks them in this order.
  std::vector<engine::Transform*> Route;
  engine::Transform* NextSpawn = nullptr;
  const std::vector<engine::Transform*>& GetTachticalPoints() const override { return Route; }
  engine::Transform* PeekNextSpawnPos() const override { return NextSpawn; }
};

class CoopStatesTest : public BotWorld {
 protected:
  void SetUp() override {
    BotWorld::SetUp();
    // Set before a bot is spawned, because the mode decides where the match start sends it: Defend
    // in co-op, TargetArea in Hunt.
    Rules.GameMode = Enums::GameMode::Coop;
    Rules.Map = &Map;
    // Heal 30 each time, level-up 20, 40, 60...; a purchase spends the price when the hero has it.
    CoopSceneBoosterPoint::PriceReader = [this](B type, int n) { return type == B::Heal ? HealPrice : 20 * (n + 1); };
    // The price is read again at the moment of purchase, so a price raised while the bot is
    // walking applies. A hero short of coins gets false, and nothing is spent or recorded. With n
    // = 1 a level-up costs 20 * 2 = 40.
    CoopSceneBoosterPoint::PurchaseHandler = [this](Player* hero, B type, int n) {
      const int price = CoopSceneBoosterPoint::PriceReader(type, n);
      if (hero->PlayerXPController()->GetPlayerCoin() < price) return false;
      hero->PlayerXPController()->RPC_PlayerSpentCoin(price);
      Bought.push_back(type);
      return true;
    };
  }
  void TearDown() override {
    // Both functions capture this fixture, so they are cleared before it is destroyed; a later
    // call would otherwise reach a dead object.
    CoopSceneBoosterPoint::PriceReader = nullptr;
    CoopSceneBoosterPoint::PurchaseHandler = nullptr;
    BotWorld::TearDown();
  }
  engine::Transform* Point(const std::string& name, const engine::Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    return &go->GetTransform();
  }
  void SetRoute(const std::vector<engine::Vector3>& points, const engine::Vector3& spawn) {
    // Points are appended, so a second call in one test would lengthen the route, while the spawn
    // point would be replaced.
    for (const engine::Vector3& p : points) Map.Route.push_back(Point("TachticalPoint", p));
    Map.NextSpawn = Point("SpawnPos", spawn);
  }
  // A shop point as the co-op scene places it: a trigger on the power-up layer, and optionally the
  // solid box a scene may give it.
  CoopSceneBoosterPoint* Booster(B type, const engine::Vector3& at, bool solidBox = false) {
    engine::GameObject* go = engine::GameObject::Create("CoopSceneBoosterPoint");
    go->SetLayer(physics::LayerMask::PowerupPoint);
    go->GetTransform().SetPosition(at);
    auto* trigger = go->AddComponent<physics::SphereCollider>();
    // The trigger is what sells. It is a separate collider from the optional box, so the box can
    // be switched off without stopping a sale.
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.75f);
    if (solidBox) go->AddComponent<physics::BoxCollider>();
    auto* point = go->AddComponent<CoopSceneBoosterPoint>();
    point->BoosterType = type;
    return point;
  }
  // A co-op bot with `coins`, in Defend and thinking each frame; its booster-area component buys
  // (as it does once the match started).
  AIStateMachine* DefendBot(const engine::Vector3& at, int coins = 0) {
    AIStateMachine* bot = SpawnBot(at, AIPlayStyles::Normal);
    // Coins are granted before the match starts, so the bot's first decision in Defend can already
    // count on them.
    bot->RelatedPlayer->PlayerXPController()->PlayerGainedCoin(coins);
    MatchEvents::OnGameStarted.Raise();
    // This has to be EXPECT: a fatal assertion returns without a value and does not compile in a
    // function that returns a pointer.
    EXPECT_EQ(State(bot), S::Defend);
    return bot;
  }
  // The cast is unchecked and holds as long as the machine's DefendState member is an
  // AIDefendState.
  static AIDefendState* Defend(AIStateMachine* m) { return static_cast<AIDefendState*>(m->DefendState.get()); }
  static int Coins(AIStateMachine* m) { return m->RelatedPlayer->PlayerXPController()->GetPlayerCoin(); }
  static bool Walking(AIStateMachine* m) { return m->PlayerStateMachine->HasMoveInput(); }

  TestMap Map;
  // Read by PriceReader at each call, so a test can change the price while a bot is on its way.
  int HealPrice = 30;
  // Records successful purchases in order; refused ones leave no entry.
  std::vector<B> Bought;
};

// Coins are what the bot owns when it decides, to be set against a heal price of 30 and a first
// level-up price of 20.
struct ChoiceCase {
  std::string Name;
  int LifePercent;
  int Coins;
  S Expected;
};

class BoosterChoice : public CoopStatesTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BoosterChoice, HealFirstBelowHalfLifeThenLevelUpWhenAffordable) {
  const ChoiceCase& c = GetParam();
  SetRoute({{0, 0, 10}}, {0, 0, -10});
  // The points are placed before the bot is made, so they exist when it enters Defend. They lie on
  // opposite sides and away from the bot, so neither sells before the decision.
  Booster(B::Heal, {-10, 0, 0});
  Booster(B::Level, {10, 0, 0});
  AIStateMachine* bot = DefendBot({0, 0, 0}, c.Coins);
  // Life is lowered after the match start and just before the one Think that is under test.
  SetLifePercent(bot->RelatedPlayer.Get(), c.LifePercent);
  bot->Think();
  EXPECT_EQ(State(bot), c.Expected);
}

// At 49 percent with 100 coins both are affordable and the heal wins; at 51 percent it is not
// wanted. With 25 coins the heal at 30 is too dear, but the level-up at 20 is not. With 19 neither
// can be paid for. Exactly 50 percent is not covered.
INSTANTIATE_TEST_SUITE_P(
    Table, BoosterChoice,
    ::testing::Values(ChoiceCase{"FortyNinePercentBothAffordableHeals", 49, 100, S::HealBooster},
                      ChoiceCase{"FiftyOnePercentBothAffordableLevelsUp", 51, 100, S::LevelUpBooster},
                      ChoiceCase{"FortyNinePercentOnlyLevelUpAffordable", 49, 25, S::LevelUpBooster},
                      ChoiceCase{"FortyNinePercentNothingAffordable", 49, 19, S::Defend}),
    testsupport::RowName());

struct EnemyCase {
  std::string Name;
  // The enemy's distance in shares of the hero's Range (4); the search is a sphere overlap, so an
  // enemy's body (0.3) inside 1.2 Range is seen.
  float RangeShare;
  bool Retreats;
  bool Stands;
};

class EnemyDistance : public CoopStatesTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyDistance, ABotStandsWithinOnePointTwoRangeAndBacksOffInsideZeroPointSeven) {
  const EnemyCase& c = GetParam();
  SetRoute({{20, 0, 0}}, {-20, 0, 0});
  AIStateMachine* bot = DefendBot({0, 0, 0});
  // The bot must be walking its route first, otherwise the cleared flag in the standing rows would
  // prove nothing.
  ASSERT_TRUE(Defend(bot)->_isMovingDefendCenter);
  // With Range 4 the limits are 0.7 * 4 = 2.8 and 1.2 * 4 = 4.8. Row 0.69 puts the enemy at 2.76
  // and row 0.71 at 2.84. Row 1.3 puts it at 5.2, so its near edge is at 4.9 and stays unseen.
  engine::GameObject* enemy = Enemy({4 * c.RangeShare, 0, 0});
  Defend(bot)->UpdateLogic();
  // _isMoving stands for a retreat; walking the route is kept in _isMovingDefendCenter.
  EXPECT_EQ(Defend(bot)->_isMoving, c.Retreats);
  EXPECT_EQ(bot->EnemyInArea.Get() == &enemy->GetTransform(), c.Stands || c.Retreats);
  if (c.Retreats) {
    EXPECT_TRUE(Walking(bot));
    // The spawn point and the route lie on opposite sides, so the sign of x tells a retreat from
    // an advance.
    EXPECT_FLOAT_EQ(bot->DestPosition.x, -20.0f);
  } else if (c.Stands) {
    EXPECT_FALSE(Walking(bot));
    EXPECT_FALSE(Defend(bot)->_isMovingDefendCenter);
  } else {
    EXPECT_TRUE(Walking(bot));
    EXPECT_FLOAT_EQ(bot->DestPosition.x, 20.0f);
  }
  EXPECT_EQ(State(bot), S::Defend);
}

// In the 0.71 row the enemy's near edge, at 2.54, is already inside 2.8 and the bot still stands:
// the retreat goes by the distance to the centre, while the search goes by the body.
INSTANTIATE_TEST_SUITE_P(Table, EnemyDistance,
                         ::testing::Values(EnemyCase{"ZeroPointSixNineRetreats", 0.69f, true, false},
                                           EnemyCase{"ZeroPointSevenOneStands", 0.71f, false, true},
                                           EnemyCase{"OnePointOneNineStands", 1.19f, false, true},
                                           EnemyCase{"OnePointThreeWalksOn", 1.3f, false, false}),
                         testsupport::RowName());

struct RetreatEndCase {
  std::string Name;
  float Moved;
  bool StillRetreating;
};

class RetreatEnd : public CoopStatesTest, public ::testing::WithParamInterface<RetreatEndCase> {};

TEST_P(RetreatEnd, ARetreatEndsOnlyFartherThanHalfAMetreFromWhereItBegan) {
  const RetreatEndCase& c = GetParam();
  SetRoute({{20, 0, 0}}, {-20, 0, 0});
  AIStateMachine* bot = DefendBot({5, 0, 5});
  // One unit away, well inside the retreat limit of 2.8, so the next update starts a retreat.
  Enemy({6, 0, 5});
  AIDefendState* defend = Defend(bot);
  defend->UpdateLogic();
  ASSERT_TRUE(defend->_isMoving);
  // The bot is `Moved` from where the retreat began (which is exact at 0.5).
  defend->_currentPosOnMoveStart = Position(bot) + engine::Vector3{c.Moved, 0, 0};
  defend->UpdateLogic();
  EXPECT_EQ(defend->_isMoving, c.StillRetreating);
  // In the row that ends the retreat the enemy is still close, yet the bot stands for this update:
  // ending one step and starting the next do not fall together.
  EXPECT_EQ(Walking(bot), c.StillRetreating);
}

INSTANTIATE_TEST_SUITE_P(Table, RetreatEnd,
                         ::testing::Values(RetreatEndCase{"ExactlyHalfKeepsGoing", 0.5f, true},
                                           RetreatEndCase{"JustOverHalfStands", 0.51f, false}),
                         testsupport::RowName());

TEST_F(CoopStatesTest, ACloseEnemyPushesTheBotTowardItsSpawnPointInStepsOfJustOverHalfAMetre) {
  SetRoute({{20, 0, 0}}, {-20, 0, 0});
  AIStateMachine* bot = DefendBot({0, 0, 0});
  engine::GameObject* enemy = Enemy({1, 0, 0});
  std::vector<float> stops;
  float startX = 0;
  bool wasMoving = false;
  // The enemy keeps one metre behind the bot; each stand marks the end of a step.
  for (int i = 0; i < 240 && stops.size() < 3; ++i) {
    Run(1.0 / 60);
    // Moved after each frame so that the enemy stays inside the retreat limit; otherwise the bot
    // would walk clear and there would be no second step.
    enemy->GetTransform().SetPosition(Position(bot) + engine::Vector3{1, 0, 0});
    const bool moving = Defend(bot)->_isMoving;
    // The start is taken in the frame where a retreat begins, and the length in the frame where it
    // ends. The bot runs toward negative x, so start minus position is positive.
    if (moving && !wasMoving) startX = Defend(bot)->_currentPosOnMoveStart.x;
    if (!moving && wasMoving) stops.push_back(startX - Position(bot).x);
    wasMoving = moving;
  }
  ASSERT_EQ(stops.size(), 3u);
  for (float step : stops) {
    EXPECT_GT(step, 0.5f);
    // At speed 4 a frame covers 4 / 60, about 0.07, so the 0.2 allows roughly three frames of
    // overshoot past the half metre.
    EXPECT_LT(step, 0.5f + 0.2f);
  }
  // Three steps of more than 0.5 each add up to more than 1.5.
  EXPECT_LT(Position(bot).x, -1.5f);
}

TEST_F(CoopStatesTest, ABotAtItsSpawnPointStandsAndFightsInsteadOfRetreating) {
  // The spawn point is the bot's own position, so an enemy that would start a retreat elsewhere
  // leaves it nowhere to go.
  SetRoute({{20, 0, 0}}, {0, 0, 0});
  AIStateMachine* bot = DefendBot({0, 0, 0});
  Enemy({1, 0, 0});
  Run(0.5);
  EXPECT_FALSE(Defend(bot)->_isMoving);
  EXPECT_FALSE(Walking(bot));
}

TEST_F(CoopStatesTest, TheBotWalksItsRouteHoldsTheLastPointAndWalksItAgainFromTheFirstAfterAFight) {
  SetRoute({{0, 0, 8}, {8, 0, 8}}, {0, 0, -10});
  AIStateMachine* bot = DefendBot({0, 0, 0});
  EXPECT_FLOAT_EQ(bot->DestPosition.z, 8.0f);
  EXPECT_FLOAT_EQ(bot->DestPosition.x, 0.0f);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Defend(bot)->_isAtDefendBase; }, 10));
  // The index counts past the end: with two points it stands at 2, the size of the route, once the
  // last has been reached.
  EXPECT_EQ(Defend(bot)->currentDefendCenterIndex, 2);
  EXPECT_EQ(Defend(bot)->RoutePointsReached, 2);
  // Arrival has a tolerance, so the bot is near the last point and not exactly on it.
  EXPECT_LT(engine::Vector3::Distance(Position(bot), {8, 0, 8}), 1.5f);
  EXPECT_GT(Position(bot).x, 5.0f);  // it passed by the first point
  EXPECT_FALSE(Walking(bot));

  // Holding: an enemy whose body is outside 1.2 Range is not seen, one inside it is fought where the
  // bot stands.
  const engine::Vector3 held = Position(bot);
  // At 5.2 the enemy's near edge is 4.9 away, just outside the search radius of 4.8.
  engine::GameObject* enemy = Enemy(held + engine::Vector3{4 * 1.3f, 0, 0});
  Run(0.5);
  EXPECT_EQ(bot->EnemyInArea.Get(), nullptr);
  EXPECT_TRUE(Defend(bot)->_isAtDefendBase);
  // At 4.6 the enemy is inside the search radius but beyond the retreat limit of 2.8, so the bot
  // fights without giving up its hold.
  enemy->GetTransform().SetPosition(held + engine::Vector3{4 * 1.15f, 0, 0});
  Run(0.5);
  EXPECT_EQ(bot->EnemyInArea.Get(), &enemy->GetTransform());
  EXPECT_TRUE(Defend(bot)->_isAtDefendBase);
  EXPECT_LT(engine::Vector3::Distance(Position(bot), held), 0.1f);
  EXPECT_FALSE(Walking(bot));

  // Too close: the hold is given up for a retreat; once the area is clear the route starts over.
  enemy->GetTransform().SetPosition(held + engine::Vector3{1, 0, 0});
  Run(1.0 / 60);
  // The hold is dropped as soon as a retreat starts, and it is not picked up again afterwards.
  EXPECT_FALSE(Defend(bot)->_isAtDefendBase);
  engine::Destroy(enemy);
  Run(0.2);
  EXPECT_TRUE(Defend(bot)->_isMovingDefendCenter);
  // The index goes back to 0 although the bot is still close to the last point, so it walks back
  // to the first one.
  EXPECT_EQ(Defend(bot)->currentDefendCenterIndex, 0);
  EXPECT_FLOAT_EQ(bot->DestPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(bot->DestPosition.z, 8.0f);
}

TEST_F(CoopStatesTest, ABotThatCanAffordALevelUpAfterEachWaveLeavesItsRouteBuysAndRestartsTheRoute) {
  SetRoute({{0, 0, 8}, {8, 0, 8}}, {0, 0, -10});
  Booster(B::Level, {-6, 0, 0});
  AIStateMachine* bot = DefendBot({0, 0, 0});
  std::vector<std::pair<S, S>> changes;
  engine::Subscription sub = AIStateMachine::OnStateChanged.Subscribe([&](AIStateMachine*, S from, S to) {
    changes.push_back({from, to});
  });
  for (int wave = 0; wave < 2; ++wave) {
    // Well on its way along the route, the wave's coins come in: exactly the next level-up's price.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return Defend(bot)->currentDefendCenterIndex == 1; }, 10));
    // The price grows with the purchases made: 20 in the first round, 40 in the second. Paying
    // exactly that leaves 0 coins, so no further visit follows.
    bot->RelatedPlayer->PlayerXPController()->PlayerGainedCoin(20 * (wave + 1));
    Run(1.0 / 60);
    EXPECT_EQ(State(bot), S::LevelUpBooster) << "wave " << wave;
    EXPECT_FLOAT_EQ(bot->DestPosition.x, -6.0f);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return State(bot) == S::Defend; }, 10));
    // The machine is back in Defend only once the purchase has gone through, so the counts can be
    // checked straight after the wait.
    EXPECT_EQ(bot->PlayerSorroundings->LevelUpPurcaseCount(), wave + 1);
    EXPECT_EQ(Coins(bot), 0);
    EXPECT_EQ(Defend(bot)->currentDefendCenterIndex, 0);
    EXPECT_FLOAT_EQ(bot->DestPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(bot->DestPosition.z, 8.0f);
  }
  EXPECT_EQ(Bought, (std::vector<B>{B::Level, B::Level}));
  // The whole list is compared, so an extra hop between the states would fail the test even if the
  // purchases were right.
  const std::vector<std::pair<S, S>> expected = {{S::Defend, S::LevelUpBooster},
                                                 {S::LevelUpBooster, S::Defend},
                                                 {S::Defend, S::LevelUpBooster},
                                                 {S::LevelUpBooster, S::Defend}};
  EXPECT_EQ(changes, expected);
}

TEST_F(CoopStatesTest, CoinsForTwoLevelUpsBuyBothStepOffBetweenThemAndNeverFlickerOnThePoint) {
  SetRoute({{0, 0, 8}}, {0, 0, -10});
  Booster(B::Level, {-6, 0, 0});
  // 60 coins are exactly the first two prices, 20 + 40.
  AIStateMachine* bot = DefendBot({0, 0, 0}, 60);
  int changes = 0;
  engine::Subscription sub = AIStateMachine::OnStateChanged.Subscribe([&](AIStateMachine*, S, S) { ++changes; });
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return bot->PlayerSorroundings->LevelUpPurcaseCount() == 2; }, 15));
  // An extra second after the second purchase, so that late changes of state would still be
  // counted.
  Run(1.0);
  EXPECT_EQ(Coins(bot), 0);
  EXPECT_EQ(State(bot), S::Defend);
  // Defend -> LevelUp -> Defend, twice.
  EXPECT_EQ(changes, 4);
}

// HealPrice is the price put in force once the visit is under way, and LifeAfter is a share from 0
// to 1.
struct HealVisitCase {
  std::string Name;
  int HealPrice;
  bool FullBeforeArriving;
  int Purchases;
  float LifeAfter;
};

class HealVisit : public CoopStatesTest, public ::testing::WithParamInterface<HealVisitCase> {};

TEST_P(HealVisit, TheHealVisitEndsWhenHealedWhenFullOrWhenTheCoinsNoLongerReach) {
  const HealVisitCase& c = GetParam();
  SetRoute({{0, 0, 8}}, {0, 0, -10});
  Booster(B::Heal, {-8, 0, 0});
  // Exactly the starting heal price of 30, so the bot sets out but has nothing to spare.
  AIStateMachine* bot = DefendBot({0, 0, 0}, 30);
  // Below half life, which is what makes the heal wanted.
  SetLifePercent(bot->RelatedPlayer.Get(), 40);
  Run(1.0 / 60);
  ASSERT_EQ(State(bot), S::HealBooster);
  EXPECT_FLOAT_EQ(bot->DestPosition.x, -8.0f);
  // Changed after the bot has entered HealBooster. At 31 its 30 coins no longer reach, and the
  // visit has to end by itself instead of leaving the bot waiting at the point.
  HealPrice = c.HealPrice;
  if (c.FullBeforeArriving) SetLifePercent(bot->RelatedPlayer.Get(), 100);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return State(bot) == S::Defend; }, 10));
  EXPECT_EQ(bot->PlayerSorroundings->HealPurcaseCount(), c.Purchases);
  EXPECT_FLOAT_EQ(bot->HeroLifeFillRate(), c.LifeAfter);
}

// In the last row life stays at 0.4, still low enough to want a heal, so it is the price that
// sends the bot back to Defend.
INSTANTIATE_TEST_SUITE_P(Table, HealVisit,
                         ::testing::Values(HealVisitCase{"HealedOnThePoint", 30, false, 1, 1.0f},
                                           HealVisitCase{"FullBeforeArriving", 30, true, 0, 1.0f},
                                           HealVisitCase{"PriceRoseBeyondTheCoins", 31, false, 0, 0.4f}),
                         testsupport::RowName());

TEST_F(CoopStatesTest, OnlyThePointTheBotWalksToHasItsSolidColliderOffAndTheSellingTriggersStayOn) {
  SetRoute({{0, 0, 8}}, {0, 0, -10});
  CoopSceneBoosterPoint* heal = Booster(B::Heal, {-8, 0, 0}, true);
  CoopSceneBoosterPoint* level = Booster(B::Level, {8, 0, 0}, true);
  AIStateMachine* bot = DefendBot({0, 0, 0}, 100);
  auto solidOn = [](CoopSceneBoosterPoint* p) {
    return p->GetGameObject().GetComponent<physics::BoxCollider>()->IsEnabled();
  };
  auto triggerOn = [](CoopSceneBoosterPoint* p) {
    return p->GetGameObject().GetComponent<physics::SphereCollider>()->IsEnabled();
  };
  // The states are entered directly, with no frame run in between, so the colliders show what
  // entering and leaving a state does.
  bot->ChangeState(bot->HealBoosterState.get());
  EXPECT_FALSE(solidOn(heal));
  EXPECT_TRUE(solidOn(level));
  bot->ChangeState(bot->LevelUpBoosterState.get());
  // Leaving for the other booster turns this box back on, so at most one box is off at a time.
  EXPECT_TRUE(solidOn(heal));
  EXPECT_FALSE(solidOn(level));
  EXPECT_TRUE(triggerOn(heal) && triggerOn(level));
  bot->ChangeState(bot->DefendState.get());
  // Returning to Defend, which has no booster to walk to, leaves both boxes solid.
  EXPECT_TRUE(solidOn(heal) && solidOn(level));
}

TEST_F(CoopStatesTest, WithoutBoosterPointsTheBotSkipsThoseRulesLogsItOnceAndKeepsDefending) {
  SetRoute({{0, 0, 8}}, {0, 0, -10});
  // The capture starts before the bot is made, so messages from its first entry into Defend are
  // included.
  engine::LogCapture log;
  AIStateMachine* bot = DefendBot({0, 0, 0}, 1000);
  // With 1000 coins and 20 percent of life both booster rules would apply, so the missing points
  // are the one thing holding them back.
  SetLifePercent(bot->RelatedPlayer.Get(), 20);
  Run(0.5);
  EXPECT_EQ(State(bot), S::Defend);
  EXPECT_TRUE(Defend(bot)->_isMovingDefendCenter);
  // Entered again (as after a visit): the missing points are not logged a second time.
  bot->ChangeState(bot->NoneState());
  // The detour through None is needed because a change to the current state is refused, and Defend
  // would not be entered again.
  bot->ChangeState(bot->DefendState.get());
  EXPECT_EQ(log.Count("no Heal booster point"), 1);
  EXPECT_EQ(log.Count("no Level booster point"), 1);
  // A level point alone: level-ups are bought, heals still skipped.
  Booster(B::Level, {8, 0, 0});
  bot->ChangeState(bot->NoneState());
  bot->ChangeState(bot->DefendState.get());
  Run(1.0 / 60);
  // At 20 percent of life the heal rule would come first; without a heal point it is passed over
  // instead of blocking the level-up.
  EXPECT_EQ(State(bot), S::LevelUpBooster);
}

struct GoneCase {
  std::string Name;
  bool Destroyed;
  bool Dead;
};

class GoneEnemy : public CoopStatesTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneEnemy, AnEnemyDestroyedThisTickOrDeadIsNoEnemyNear) {
  const GoneCase& c = GetParam();
  SetRoute({{20, 0, 0}}, {-20, 0, 0});
  AIStateMachine* bot = DefendBot({0, 0, 0});
  // At one unit a live enemy would start a retreat, so a bot that walks on shows that the enemy
  // was ignored.
  engine::GameObject* enemy = Enemy({1, 0, 0});
  // The object and its collider stay in place, so the search still finds it and the rules' answer
  // has to rule it out.
  if (c.Dead) Rules.Enemies[enemy].IsValid = false;
  if (c.Destroyed) engine::Destroy(enemy);
  // No frame runs after the destroy call, so the update meets the enemy in the same tick in which
  // it was destroyed.
  Defend(bot)->UpdateLogic();
  EXPECT_EQ(bot->EnemyInArea.Get(), nullptr);
  EXPECT_FALSE(Defend(bot)->_isMoving);
  // The bot goes on with its route as if the area had been empty, without stopping for a frame.
  EXPECT_TRUE(Defend(bot)->_isMovingDefendCenter);
  EXPECT_TRUE(Walking(bot));
}

INSTANTIATE_TEST_SUITE_P(Table, GoneEnemy,
                         ::testing::Values(GoneCase{"DestroyedThisTick", true, false},
                                           GoneCase{"DeadButStillThere", false, true}),
                         testsupport::RowName());

}  // namespace
}  // namespace bottest
