// In-match cash pickups in a real Hunt match: due at interval x (n + 1) in single precision, warned
// when that minus 4 is the elapsed second exactly, placed next to a living enemy (the enemy chosen
// first; with none, tried again the next second), worth MinRewardAmount. A SpawnInterval of 0 or
// less places none. The bots' race table, rolled on every tick.
#include <algorithm>
#include <cmath>
#include <optional>

#include "MatchFixture.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "common/GameContext.h"
#include "heroes/PlayerXPController.h"
#include "heroes/XPStar.h"
#include "match/spawning/AICashRewardController.h"
#include "match/spawning/InGameCashRewardManager.h"

namespace matchtest {
namespace {

// Records warnings and pickups with the match second at which they came. Pickups and BesideEnemy
// grow together, so equal indices belong to the same pickup; Values gets an entry just for a
// pickup that carries an XPStar.
class CashRewardTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    _watch += InGameCashRewardManager::OnIncomingCashReward.Subscribe([this](int seconds) {
      Warnings.push_back({Elapsed(), seconds});
    });
    _watch += InGameCashRewardManager::OnCashRewardSpawned.Subscribe([this](engine::Transform* t) {
      Pickups.push_back(Elapsed());
      // How far it lies from the nearest enemy, on the ground plane.
      float nearest = 1e9f;
      // With no enemy on the map the distance stays at 1e9, which fails the distance checks of the
      // tests.
      for (EnemyAI* e : engine::FindObjectsOfType<EnemyAI>()) {
        const engine::Vector3 d = t->GetPosition() - e->GetTransform().GetPosition();
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
      }
      BesideEnemy.push_back(nearest);
      if (auto* star = t ? t->GetGameObject().GetComponent<XPStar>() : nullptr) Values.push_back(star->USDAmount);
      // The pickup is only marked here. RunToElapsed raises the collection later, outside the
      // event that is still announcing the spawn.
      PendingTake = TakeAtOnce;
    });
  }
  void TearDown() override {
    _watch.Clear();
    // The reader is static, so a fixed dice left in place would carry over into later tests.
    AICashRewardController::DiceReader = nullptr;
    MatchFixture::TearDown();
  }
  // Gives -1 while there is no TimeManager, which keeps RunToElapsed waiting for any second from 0
  // up.
  int Elapsed() const { return TimeManager::Instance() ? TimeManager::Instance()->ElapsedTime() : -1; }
  // The remote cash values are written before the match starts. The spawn areas are held back, so
  // tests bring in their enemy with PlaceEnemy.
  void Play(int finishedMatches, float interval) {
    auto& cash = RemoteConfigDataManager::Instance()->GameCashRewardData;
    cash.SpawnInterval = interval;
    cash.MinRewardAmount = 0.005f;
    HoldBackSpawnAreas();
    SetPlayer(true, finishedMatches, 5);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  // Each step is skipped when the one before it gave nothing, so the result can be null. The life
  // is raised after RPC_Init.
  EnemyAI* PlaceEnemy(const engine::Vector3& at) {
    net::NetworkObject* obj = App()->NetworkRunner()->Spawn("Enemy_Jelly", at);
    EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    if (enemy) enemy->RPC_Init(nullptr, at, 0);
    // The bots hunt it; it outlives the match.
    if (enemy && enemy->LifeController) enemy->LifeController->SetRemoteLife(100000000);
    return enemy;
  }
  // The local hero takes each pickup the frame after it was placed (when TakeAtOnce).
  void RunToElapsed(int e) {
    // The end of the match also ends the wait, so callers must check what was recorded rather than
    // assume that second e was reached.
    ASSERT_TRUE(RunUntil(
        [&] {
          if (PendingTake) {
            // Cleared before the event is raised, so one pickup is collected once.
            PendingTake = false;
            PlayerXPController::OnCashRewardCollected.Raise(App()->GetPlayer(net::PlayerRef::None())->Object(), 0.005f);
          }
          return Elapsed() >= e || Ended();
        },
        e + 5));
  }

  // Read at the moment a pickup spawns, so a test has to change it before the first one is due.
  bool TakeAtOnce = true;
  bool PendingTake = false;
  // The match second of the warning, then the number of seconds it announced.
  std::vector<std::pair<int, int>> Warnings;
  std::vector<int> Pickups;
  std::vector<float> BesideEnemy;
  std::vector<float> Values;
  engine::Subscriptions _watch;
};

struct CashCase {
  const char* Name;
  int FinishedMatches;  // 0: a 90-s match, 1: 150 s
  float Interval;
  int RunTo;
  std::vector<int> Warnings, Pickups;
};

class CashScheduleTest : public CashRewardTest, public ::testing::WithParamInterface<CashCase> {};

TEST_P(CashScheduleTest, PickupsComeOnTheirSecondsWarnedWhenTheWarningIsAWholeSecond) {
  const CashCase& c = GetParam();
  Play(c.FinishedMatches, c.Interval);
  PlaceEnemy({20, 0, 20});
  RunToElapsed(c.RunTo);
  std::vector<int> warned;
  for (const auto& [at, seconds] : Warnings) {
    warned.push_back(at);
    // The event announces 3, although the pickup lies 4 seconds after the warning, as with 21 and
    // 25.
    EXPECT_EQ(seconds, 3);
  }
  EXPECT_EQ(warned, c.Warnings);
  EXPECT_EQ(Pickups, c.Pickups);
  for (float v : Values) EXPECT_FLOAT_EQ(v, 0.005f);
  for (float d : BesideEnemy) EXPECT_LE(d, 2.13f);
}

// With an interval of 22.5 the first pickup is due at 22.5 and appears in second 23; its warning
// would fall on 18.5, which no whole second equals, so there is none. The second is due at 45 and
// warned at 41. Hence every other pickup in that row has a warning: 45, 90 and 135.
INSTANTIATE_TEST_SUITE_P(
    Intervals, CashScheduleTest,
    ::testing::Values(CashCase{"Every25In90", 0, 25, 89, {21, 46, 71}, {25, 50, 75}},
                      CashCase{"Every22And5In150", 1, 22.5f, 140, {41, 86, 131}, {23, 45, 68, 90, 113, 135}},
                      CashCase{"Every30In150", 1, 30, 140, {26, 56, 86, 116}, {30, 60, 90, 120}},
                      CashCase{"NoIntervalNoPickups", 1, 0, 60, {}, {}},
                      CashCase{"NegativeIntervalNoPickups", 1, -5, 60, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Further pickups would be due at 50 and 75, but by second 80 the one from 25 is still lying there
// and stays the only one.
TEST_F(CashRewardTest, AnUntakenPickupHoldsTheNextOneBack) {
  TakeAtOnce = false;
  HoldBotsStill();  // a bot would take the first pickup and let the next ones come
  Play(1, 25);
  PlaceEnemy({20, 0, 20});
  RunToElapsed(80);
  EXPECT_EQ(Pickups, std::vector<int>{25});
}

// The pickup due at 25 is postponed, not dropped: nothing by 30, then one by 31 at the latest once
// an enemy stands there. The total of 1 shows that the vain attempts in between are not counted.
TEST_F(CashRewardTest, WithNoEnemyThePickupWaitsAndComesTheSecondAnEnemyIsThere) {
  Play(1, 25);
  RunToElapsed(30);
  EXPECT_TRUE(Pickups.empty());
  PlaceEnemy({-20, 0, 20});
  RunToElapsed(33);
  ASSERT_EQ(Pickups.size(), 1u);
  EXPECT_LE(Pickups[0], 31);
  EXPECT_LE(BesideEnemy[0], 2.13f);
  ASSERT_NE(InGameCashRewardManager::Instance(), nullptr);
  EXPECT_EQ(InGameCashRewardManager::Instance()->TotalSpawnedRewardCount(), 1);
}

// Dice is the value handed out if the table asks for one; Rolled tells whether it asks at all.
struct RaceCase {
  int Seconds;
  bool FirstMatches;
  float Dice;
  bool Sent;
  bool Rolled;
};

// Calls the decision directly, without a match. Paired rows mark each limit, which itself still
// sends: in first matches at second 1, 0.2 sends and 0.21 does not. Other rows have a fixed answer
// without a roll, such as second 5 outside the first matches, which sends even with 0.99.
TEST(BotCashRace, TheTableDecidesBySecondAndPlayCountRollingOnlyWhereItRolls) {
  const std::vector<RaceCase> rows = {
      {0, true, 0.0f, false, false},   {1, true, 0.2f, true, true},    {1, true, 0.21f, false, true},
      {1, false, 0.6f, true, true},    {1, false, 0.61f, false, true}, {5, true, 0.4f, true, true},
      {5, true, 0.41f, false, true},   {5, false, 0.99f, true, false}, {7, true, 0.7f, true, true},
      {7, true, 0.71f, false, true},   {7, false, 0.0f, false, false}, {11, true, 0.99f, true, false},
      {11, false, 0.0f, false, false}, {3, true, 0.0f, false, false},  {12, true, 0.0f, false, false},
  };
  for (const RaceCase& r : rows) {
    bool rolled = false;
    const bool sent = AICashRewardController::Decide(r.Seconds, r.FirstMatches, [&] {
      rolled = true;
      return r.Dice;
    });
    EXPECT_EQ(sent, r.Sent) << "d " << r.Seconds << " first " << r.FirstMatches << " dice " << r.Dice;
    EXPECT_EQ(rolled, r.Rolled) << "d " << r.Seconds << " first " << r.FirstMatches;
  }
}

// The pickup comes at 25, so the bot is due at 30 and the run to 32 leaves some room. No dice is
// set, because this case is decided without a roll.
TEST_F(CashRewardTest, WithFiveHuntMatchesPlayedABotIsSentAfterThePickup) {
  int sent = 0;
  _watch += AICashRewardController::OnBotSentForCash.Subscribe([&](engine::Transform*) { ++sent; });
  TakeAtOnce = false;
  HoldBotsStill();  // a bot would take the first pickup and let the next ones come
  Play(1, 25);
  PlaceEnemy({20, 0, 20});
  // Five or more Hunt matches played: a bot is always sent five seconds after the pickup.
  RunToElapsed(32);
  EXPECT_GT(sent, 0);
}

// The bots are not held still here, since one has to walk. The pickup comes at 25 and the bot is
// sent a second later, so by 27 the first living bot must have the pickup as its target. By 49,
// before the next one is due at 50, that same bot must have made the one collection.
TEST_F(CashRewardTest, TheBotSentAfterThePickupRunsForItAndTakesIt) {
  TakeAtOnce = false;
  AICashRewardController::DiceReader = [] { return 0.0f; };  // sent in the pickup's first second
  std::vector<engine::Transform*> sentFor;
  std::vector<std::pair<int, Player*>> takenBy;
  _watch += AICashRewardController::OnBotSentForCash.Subscribe([&](engine::Transform* t) { sentFor.push_back(t); });
  _watch += PlayerXPController::OnCashRewardCollected.Subscribe([&](net::NetworkObject* collector, float) {
    takenBy.push_back({Elapsed(), collector ? collector->GetGameObject().GetComponent<Player>() : nullptr});
  });
  Play(1, 25);
  PlaceEnemy({20, 0, 20});
  RunToElapsed(27);
  ASSERT_FALSE(sentFor.empty());
  ASSERT_FALSE(AIManager::Instance()->LivingBots().empty());
  Player* first = AIManager::Instance()->LivingBots().front().Get();
  AIStateMachine* machine = first->GetGameObject().GetComponent<AIStateMachine>();
  EXPECT_EQ(machine->CustomTarget.Get(), sentFor.front());
  RunToElapsed(49);
  ASSERT_EQ(takenBy.size(), 1u) << "taken before the next pickup is due";
  EXPECT_EQ(takenBy[0].second, first);
  EXPECT_GE(takenBy[0].first, 25);
  EXPECT_EQ(machine->CustomTarget.Get(), nullptr) << "a taken pickup is no target any more";
}

// A path graph with one walkable point in one area; with none, no hero stands on walkable ground.
class OnePointGraph : public IPathGraphQuery {
 public:
  std::optional<engine::Vector3> Point;
  // Ignores the position: with a point, any place belongs to area 0, and the query below then
  // moves any wanted place to that same point.
  std::optional<int> NearestNodeArea(const engine::Vector3&) override {
    return Point ? std::optional<int>(0) : std::nullopt;
  }
  std::optional<engine::Vector3> NearestPointInArea(const engine::Vector3&, int) override { return Point; }
};

class CashPlacementTest : public CashRewardTest {
 protected:
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so the real graph goes back before
    // the match is torn down and the member dies.
    if (_real) GameContext::PathGraph = _real;
    CashRewardTest::TearDown();
  }
  // Can be called again within a test: the real graph is saved the first time, as a later save
  // would take the test graph for the real one. Tests call it after Play, so the match starts on
  // its own graph.
  void UseGraph(std::optional<engine::Vector3> point) {
    if (!_real) _real = GameContext::PathGraph;
    Graph.Point = point;
    GameContext::PathGraph = &Graph;
  }
  engine::Vector3 PickupAt() const {
    InGameCashRewardManager* cash = InGameCashRewardManager::Instance();
    // Without a pickup the answer is a far-off place, which fails the position checks instead of
    // dereferencing null.
    return cash && cash->PickupOnMap() ? cash->PickupOnMap()->GetPosition() : engine::Vector3{-999, 0, -999};
  }
  OnePointGraph Graph;

 private:
  IPathGraphQuery* _real = nullptr;
};

// The enemy stands at (20, 0, 20) and the graph's one point is (5, 0, 5). A pickup at 5 was
// therefore moved to walkable ground and not left beside the enemy.
TEST_F(CashPlacementTest, APickupLiesOnTheWalkablePointTheHeroesCanReach) {
  TakeAtOnce = false;
  HoldBotsStill();
  Play(1, 25);
  PlaceEnemy({20, 0, 20});
  UseGraph(engine::Vector3{5, 0, 5});
  RunToElapsed(26);
  ASSERT_EQ(Pickups, std::vector<int>{25});
  EXPECT_NEAR(PickupAt().x, 5, 1e-4);
  EXPECT_NEAR(PickupAt().z, 5, 1e-4);
}

// From 25 to 28 the attempts find no walkable ground and add nothing to the total. Once a point
// exists, the next second's attempt succeeds, so the pickup appears at 29 and not at 50.
TEST_F(CashPlacementTest, WithNoHeroOnWalkableGroundNoPickupIsCountedAndTheScheduleGoesOn) {
  Play(1, 25);
  PlaceEnemy({20, 0, 20});
  UseGraph(std::nullopt);
  RunToElapsed(28);
  EXPECT_TRUE(Pickups.empty());
  EXPECT_EQ(InGameCashRewardManager::Instance()->TotalSpawnedRewardCount(), 0);
  UseGraph(engine::Vector3{5, 0, 5});
  RunToElapsed(30);
  EXPECT_EQ(Pickups, std::vector<int>{29});
}

// Nobody takes the first pickup, placed at 25 on the real graph. Then the reachable point moves to
// (-20, 0, -20), and one interval later, at 25 + 25 = 50, the old pickup gives way to a second one
// at the new point.
TEST_F(CashPlacementTest, APickupNoHeroCanReachIsTakenBackAfterAnIntervalAndTheNextComes) {
  TakeAtOnce = false;
  HoldBotsStill();
  Play(1, 25);
  PlaceEnemy({20, 0, 20});
  RunToElapsed(26);
  ASSERT_EQ(Pickups, std::vector<int>{25});
  // The heroes' ground no longer comes near it.
  UseGraph(engine::Vector3{-20, 0, -20});
  RunToElapsed(52);
  ASSERT_EQ(Pickups.size(), 2u);
  EXPECT_GE(Pickups[1], 50);
  EXPECT_NEAR(PickupAt().x, -20, 1e-4);
}

}  // namespace
}  // namespace matchtest
