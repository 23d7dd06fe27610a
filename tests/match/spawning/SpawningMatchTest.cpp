// Spawn areas in whole headless matches: placed after the clock, waves advancing by the clock or by
// clearing, each area's count always its living enemies plus those waiting behind an effect, the
// co-op coin pool, and the same event log from the same seed.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "../MatchFixture.h"
#include "AreaCounts.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "match/WaveHooks.h"
#include "match/spawning/ContinuousEnemySpawnArea.h"
#include "match/spawning/EnemyController.h"
#include "match/spawning/MiniBossController.h"
#include "tests/support/GameProcess.h"

namespace matchtest {
namespace {

using spawntest::CountIsWhole;
using spawntest::Living;
using spawntest::LivingEnemies;

// Base for the whole-match tests. It finds the local hero and the areas in the running match,
// kills enemies in a hero's name, and runs the match while comparing each area's count with what
// is really on the map.
class SpawningMatchTest : public MatchFixture {
 protected:
  // Can be null, for instance before the hero exists, so code that runs on each frame has to check
  // it.
  Player* LocalHero() const { return App()->GetPlayer(net::PlayerRef::None()); }
  std::vector<EnemySpawnAreaBase*> Areas() const { return EnemySpawnAreaBase::AllAreas(); }
  EnemySpawnAreaBase* Area(const std::string& name) const {
    for (EnemySpawnAreaBase* a : Areas())
      if (a->AreaName() == name) return a;
    return nullptr;
  }
  // The hero is passed as the source of the blow, so the kill is credited to him; a null hero
  // gives a blow without a source. Ten times the full life plus 1000 kills at any level.
  void KillBy(EnemyAI* enemy, Player* hero) {
    enemy->LifeController->RPC_EnemyDamaged(hero ? hero->Object() : nullptr,
                                            enemy->LifeController->EnemyMaxLife() * 10 + 1000, nullptr);
  }
  // Seconds on the match clock. The clock must already exist, so call this only once the match is
  // being set up with it.
  int Elapsed() const { return TimeManager::Instance()->ElapsedTime(); }
  // Runs the match, keeping the local hero alive (the heroes cannot fight back yet) and checking every
  // frame that each area's count is whole. False when the count broke.
  bool RunChecked(double seconds, const std::function<bool()>& stop = nullptr) {
    bool whole = true;
    RunUntil(
        [&] {
          // The heal runs on each frame before the counts are compared. A dead hero is left alone,
          // as healing is no revival.
          if (Player* hero = LocalHero())
            if (auto* life = hero->PlayerLifeController(); life && !hero->IsDead()) life->RPC_FullHealPlayer();
          for (EnemySpawnAreaBase* a : Areas())
            if (!CountIsWhole(a)) {
              // This records the failure without leaving the function. The flag set below then
              // stops the run, so a broken count is reported for one frame and not again for each
              // frame after it.
              ADD_FAILURE() << a->AreaName() << " counts " << a->CurrentEnemyCountOnArea() << ", living " << Living(a)
                            << ", pending " << a->PendingSpawnCount() << " at " << Elapsed() << " s";
              whole = false;
            }
          return !whole || (stop && stop());
        },
        seconds);
    // Tells whether the counts held, not whether stop was met. A run that used up its time also
    // returns true, so callers who wait for something must check it themselves.
    return whole;
  }
};

struct AdvanceAt {
  int Elapsed;
  int Wave;
  // How many times the last wave was repeated, as the area itself counts it.
  int Level;
};

// The wave times are shares of the match length: of 150 s, 0.3 gives 45, 0.6 gives 90 and the
// whole gives 150. With three waves the first two advances reach index 2, and the one at 150 s can
// only raise the level.
TEST_F(SpawningMatchTest, HuntAreasReadTheMatchLengthAndAdvanceAtItsShares) {
  SetPlayer(true, 1, 1);  // the second match: 150 s
  bool clockFirst = false;
  int totalSeen = 0;
  // Subscribed before the match starts, since the areas are placed during the start. The length is
  // read inside the handler to show that it was already known when the areas were placed.
  engine::Subscription placed = EnemyController::OnSpawnAreasPlaced.Subscribe([&](EnemyController*) {
    TimeManager* clock = TimeManager::Instance();
    clockFirst = clock && clock->IsSpawned();
    totalSeen = clockFirst ? clock->TotalGameTime() : 0;
  });
  std::map<std::string, std::vector<AdvanceAt>> advances;
  engine::Subscription waves = EnemySpawnAreaBase::OnAreaWaveAdvanced.Subscribe([&](EnemySpawnAreaBase* a) {
    advances[a->AreaName()].push_back({Elapsed(), a->CurrentWave(), a->WaveAfterLastWave()});
  });
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  EXPECT_TRUE(clockFirst) << "the areas are placed once the clock is spawned";
  EXPECT_EQ(totalSeen, 150);
  ASSERT_EQ(Areas().size(), 4u);
  for (EnemySpawnAreaBase* a : Areas()) {
    auto* continuous = dynamic_cast<ContinuousEnemySpawnArea*>(a);
    ASSERT_NE(continuous, nullptr) << a->AreaName();
    EXPECT_TRUE(continuous->UsesRemoteWaveTimes()) << a->AreaName();
    ASSERT_EQ(continuous->WaveTimes().size(), 3u);
    EXPECT_EQ(static_cast<int>(continuous->WaveTimes()[0]), 45);
    EXPECT_EQ(static_cast<int>(continuous->WaveTimes()[1]), 90);
    EXPECT_EQ(static_cast<int>(continuous->WaveTimes()[2]), 150);
  }
  // Kills by the local hero reach the areas.
  Player* hero = LocalHero();
  // Twenty seconds give the areas time to fill and the bots time to make kills of their own, which
  // the baseline below then takes out.
  ASSERT_TRUE(RunChecked(20));
  // The bots hunt too: only the kills made here are counted on top of theirs.
  int before = 0;
  for (EnemySpawnAreaBase* a : Areas()) before += a->TotalKilledEnemiesOnArea();
  int killed = 0;
  // No frame runs between the baseline and the second sum, so the bots cannot add a kill in
  // between and the difference is exactly the kills made in this loop.
  for (EnemySpawnAreaBase* a : Areas())
    for (EnemyAI* e : LivingEnemies(a)) {
      KillBy(e, hero);
      ++killed;
    }
  ASSERT_GT(killed, 0);
  int reported = 0;
  for (EnemySpawnAreaBase* a : Areas()) reported += a->TotalKilledEnemiesOnArea();
  EXPECT_EQ(reported, before + killed);
  ASSERT_TRUE(RunChecked(200, [&] { return Ended(); }));
  // Needed next to the run above, which also returns true when its 200 s pass without the match
  // ending.
  ASSERT_TRUE(Ended());
  const std::vector<AdvanceAt> expected = {{45, 1, 0}, {90, 2, 0}, {150, 2, 1}};
  for (EnemySpawnAreaBase* a : Areas()) {
    const auto& got = advances[a->AreaName()];
    // Stops the test on a wrong number of advances, as the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(got.size(), expected.size()) << a->AreaName();
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(got[i].Elapsed, expected[i].Elapsed) << a->AreaName() << " advance " << i;
      EXPECT_EQ(got[i].Wave, expected[i].Wave) << a->AreaName() << " advance " << i;
      EXPECT_EQ(got[i].Level, expected[i].Level) << a->AreaName() << " advance " << i;
    }
    EXPECT_EQ(a->PendingSpawnCount(), 0) << "the end drops what waits behind an effect";
  }
}

// The survive batch area's timeline: (elapsed seconds of each hand-out, of each wave step).
struct SurviveCase {
  Enums::GameMode Mode;
  // Above zero, so the player counts as having played and the first batch does not wait for the
  // tutorial.
  int ModePlays;
  int RunUntilElapsed;
  std::vector<int> Batches;    // 0: the batch at the start
  std::vector<int> WaveSteps;  // the batch area's
  std::vector<int> RingSteps;  // the ring area's, by its own wave times
};

// Takes the parameter through WithParamInterface, because TestWithParam would bring in a second
// Test base next to the one from the match fixture.
class SurviveTimelineTest : public SpawningMatchTest, public ::testing::WithParamInterface<SurviveCase> {};

// Hand-outs are not announced by an event this test can use, so they are found by watching the
// batch area's running total on each clock tick. Wave steps come from events, and the ring's are
// recorded a second time on their own to tell the two areas apart.
TEST_P(SurviveTimelineTest, BatchesAndWaveStepsFollowTheModesClock) {
  const SurviveCase& c = GetParam();
  SetPlayer(true, 5, c.ModePlays);
  std::vector<int> wavesEnded;
  engine::Subscription ended = WaveHooks::OnSurviveWaveEnded.Subscribe([&](int w) { wavesEnded.push_back(w); });
  std::vector<int> steps;
  // Raised for the steps of both the batch area and the ring, so it is compared with the two
  // expected lists merged.
  engine::Subscription next = WaveHooks::OnSurviveNextWave.Subscribe([&](int) { steps.push_back(Elapsed()); });
  std::vector<int> ringSteps;
  engine::Subscription ring = EnemySpawnAreaBase::OnAreaWaveAdvanced.Subscribe([&](EnemySpawnAreaBase* a) {
    if (a->AreaName() == "Arena_Ring") ringSteps.push_back(Elapsed());
  });
  // The bounty's boss blocks the area nearest to it while it lives: it falls as it comes.
  std::vector<engine::Ref<EnemyAI>> bosses;
  engine::Subscription boss = MiniBossController::OnMiniBossSpawned.Subscribe([&](engine::Transform* t) {
    if (EnemyAI* e = t ? t->GetGameObject().GetComponent<EnemyAI>() : nullptr) bosses.emplace_back(e);
  });
  StartMatch(c.Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  // On each clock tick every boss still alive is struck down. The references are checked first,
  // because a boss from an earlier tick may have left the map since.
  engine::Subscription fell = TimeManager::OnRemainingTimeUpdate.Subscribe([&](int) {
    for (auto& b : bosses)
      if (EnemyAI* e = b.Get(); e && e->LifeController && !e->LifeController->IsKilled())
        e->LifeController->RPC_EnemyDamaged(LocalHero()->Object(), 100000000, nullptr);
  });
  EnemySpawnAreaBase* batches = Area("Arena_Waves");
  ASSERT_NE(batches, nullptr);
  // Enemies handed out so far. A death moves one from the current count to the killed total and
  // leaves the sum as it was, so the sum grows only when new enemies are handed out.
  auto handedOut = [batches] {
    return batches->CurrentEnemyCountOnArea() + batches->TotalKilledEnemiesOnArea() + batches->ReplacedEnemyCount();
  };
  std::vector<int> got;
  // The first batch went out during the start, before the tick handler below existed, so it is
  // entered by hand as second 0.
  if (handedOut() > 0) got.push_back(0);
  int last = handedOut();
  engine::Subscription clock = TimeManager::OnRemainingTimeUpdate.Subscribe([&](int) {
    if (handedOut() > last) got.push_back(Elapsed());
    last = handedOut();
  });
  // The extra half second makes sure the tick of the last expected second is inside the run.
  EXPECT_TRUE(RunChecked(c.RunUntilElapsed + 0.5));
  EXPECT_EQ(got, c.Batches);
  std::vector<int> all = c.WaveSteps;
  all.insert(all.end(), c.RingSteps.begin(), c.RingSteps.end());
  // The events arrive in time order, so the merged list must be sorted too. In the bounty hunt 25,
  // 50, 75, 100 and 52, 105 become 25, 50, 52, 75, 100, 105.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(steps, all);
  EXPECT_EQ(ringSteps, c.RingSteps);
  // Every batch after the first and every ring wave ends a survive wave.
  EXPECT_EQ(wavesEnded.size(), c.Batches.size() - 1 + c.RingSteps.size());
  EXPECT_GT(Area("Arena_Ring")->CurrentEnemyCountOnArea(), 0) << "the ring fills around the hero";
}

// SurvivorIO hands out a batch each 10 s up to 90 and then at 120, with a wave step on every third
// one at first. In the bounty hunt each batch after the first is also a wave step. Each run stops
// 5 s after its last expected event.
INSTANTIATE_TEST_SUITE_P(
    Modes, SurviveTimelineTest,
    ::testing::Values(
        SurviveCase{
            Enums::GameMode::SurvivorIO, 5, 125, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 120}, {30, 60, 90, 120}, {}},
        // The bounty hunt's 210 s: the ring moves on at 52 (0.25 x 210) and 105.
        SurviveCase{Enums::GameMode::BounterHunter, 5, 110, {0, 25, 50, 75, 100}, {25, 50, 75, 100}, {52, 105}}),
    [](const ::testing::TestParamInfo<SurviveCase>& info) { return testsupport::NameOf(info.param.Mode); });

TEST_F(SpawningMatchTest, CoopWaveIsPlacedAtOnceAndEndsWhenEveryAreaIsClear) {
  SetPlayer(true, 5, 5);
  std::vector<std::pair<int, int>> cleared;
  engine::Subscription sub =
      EnemyController::OnAreaCleared.Subscribe([&](int n, int of) { cleared.emplace_back(n, of); });
  int wavesEnded = 0;
  engine::Subscription allClear = WaveHooks::OnAllAreasCleared.Subscribe([&] { ++wavesEnded; });
  StartMatch(Enums::GameMode::Coop);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  ASSERT_EQ(Areas().size(), 4u);
  // A tenth of a second is far shorter than the effect, so the enemies counted next can only have
  // been placed at once.
  RunFor(0.1);
  const int firstWave[] = {3, 2, 2, 3};  // the wave-1 counts of the four areas
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Living(Areas()[i]), firstWave[i]) << Areas()[i]->AreaName();
  Player* hero = LocalHero();
  for (EnemySpawnAreaBase* a : Areas()) {
    for (EnemyAI* e : LivingEnemies(a)) KillBy(e, hero);
    // The clear moves this area to its next wave immediately, but its enemies are held back until
    // the other areas are clear as well.
    EXPECT_EQ(a->CurrentWave(), 1) << a->AreaName();
    ASSERT_TRUE(RunChecked(0.5));
  }
  const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(cleared, expected);
  EXPECT_EQ(wavesEnded, 1) << "the co-op wave ends on the last clear only";
  // The fourth clear ends the co-op wave and sets the tally back to zero, ready for the next one.
  EXPECT_EQ(EnemyController::Instance()->ClearedAreaCount(), 0);
  // The co-op manager's countdown places every area's next wave 3 s after the wave end, behind the
  // 2-s effect.
  ASSERT_TRUE(RunChecked(4.0));
  // The loop already ran 0.5 s after the last clear, so this is 4.5 s in: the countdown ended at 3
  // s and the enemies wait behind the effect until 5 s. One more second passes that mark.
  for (EnemySpawnAreaBase* a : Areas()) EXPECT_EQ(Living(a), 0);
  ASSERT_TRUE(RunChecked(1.0));
  const int secondWave[] = {4, 3, 3, 4};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Living(Areas()[i]), secondWave[i]) << Areas()[i]->AreaName();
}

TEST_F(SpawningMatchTest, TryAreaKeepsItsSetWholeAndTheTutorialAreasWait) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Try);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  EnemySpawnAreaBase* tryArea = Area("Training_Try");
  ASSERT_NE(tryArea, nullptr);
  RunFor(0.1);
  ASSERT_EQ(Living(tryArea), 4);
  KillBy(LivingEnemies(tryArea)[0], LocalHero());
  // Still 4 right after the kill, since the replacement is counted while it waits behind its
  // effect.
  EXPECT_EQ(tryArea->CurrentEnemyCountOnArea(), 4);
  ASSERT_TRUE(RunChecked(2.1));
  EXPECT_EQ(Living(tryArea), 4);
  ASSERT_TRUE(RunChecked(30));
  // By now more than 30 s have passed, so these areas are not merely late.
  EXPECT_EQ(Area("Training_North")->CurrentEnemyCountOnArea(), 0) << "held back for the tutorial";
  EXPECT_EQ(Area("Training_East")->CurrentEnemyCountOnArea(), 0);
}

// The co-op coin pool with two heroes: the test stands in for the co-op side (each dropped coin
// its own value times a factor, the heroes' coin boosters) through the wave hooks.
class TestCoop {
 public:
  // Both hooks are shared by the whole program and point back at this object, so one instance may
  // exist at a time and it has to stay where it is.
  TestCoop() {
    WaveHooks::CoinValueForWave = [this](int amount) { return amount * RewardFactor; };
    WaveHooks::CoinBoostersReader = [this](Player* hero) {
      auto it = Boosters.find(hero);
      return it == Boosters.end() ? 0 : it->second;
    };
  }
  // Clears the hooks before the object goes. Left in place, they would be called on a destroyed
  // object by the next coin dropped in any later test.
  ~TestCoop() {
    WaveHooks::CoinValueForWave = nullptr;
    WaveHooks::CoinBoostersReader = nullptr;
  }
  // A copy would not be the object the hooks point to, and destroying it would switch them off for
  // the first one.
  TestCoop(const TestCoop&) = delete;
  TestCoop& operator=(const TestCoop&) = delete;
  // A hero without an entry counts as having no boosters.
  std::map<Player*, int> Boosters;
  int RewardFactor = 1;
};

struct ShareCase {
  bool ADead, BDead;
  int BoostersA, BoostersB;
  // What each hero gains from the share alone, without the earlier pick-up.
  int GainA, GainB;
};

// With 40 left, two living heroes get 40 each and a lone survivor gets 80. Two boosters add 20 in
// both cases, giving 60 and 100, so the bonus does not grow with the doubled share. A dead hero
// gets nothing, boosters or not.
TEST_F(SpawningMatchTest, WaveEndShareByDeathsAndBoosters) {
  SetPlayer(true, 5, 5);
  // Held back before the start, so no enemies come from the areas and the pool moves only by what
  // the test reports.
  HoldBackSpawnAreas();
  StartMatch(Enums::GameMode::Coop);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  std::vector<Player*> heroes = Heroes();
  ASSERT_EQ(heroes.size(), 2u);
  EnemyController* pool = EnemyController::Instance();
  // Optional, so the hooks can be removed halfway through the test to see how a drop is counted
  // without them.
  std::optional<TestCoop> coop;
  coop.emplace();
  // 100 dropped, 60 picked up by the first hero: 40 left for the share.
  const std::vector<ShareCase> cases = {
      {false, false, 0, 0, 40, 40}, {true, false, 0, 0, 0, 80},  {false, true, 0, 0, 80, 0},
      {false, false, 2, 0, 60, 40}, {false, true, 2, 1, 100, 0}, {true, true, 0, 0, 0, 0},
  };
  int row = 0;
  for (const ShareCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(row++));
    Player* a = heroes[0];
    Player* b = heroes[1];
    // Both are revived first, as the row before may have left either one dead. The row's own
    // deaths are set only after the pick-up.
    a->SetIsDead(false);
    b->SetIsDead(false);
    pool->RPC_CoinSpawned(60);
    pool->RPC_CoinSpawned(40);
    pool->RPC_PlayerCollectedCoin(a->Object(), 60);
    EXPECT_EQ(pool->TotalSpawnedCoinOnWave(), 100);
    EXPECT_EQ(pool->CollectedCoinCountOnWave(), 60);
    coop->Boosters = {{a, c.BoostersA}, {b, c.BoostersB}};
    a->SetIsDead(c.ADead);
    b->SetIsDead(c.BDead);
    // Read after the pick-up, which pays both heroes, so the differences below hold nothing but
    // the share.
    const int coinsA = a->PlayerXPController()->GetPlayerCoin();
    const int coinsB = b->PlayerXPController()->GetPlayerCoin();
    pool->RPC_ShareRemainingCoins();
    EXPECT_EQ(a->PlayerXPController()->GetPlayerCoin() - coinsA, c.GainA);
    EXPECT_EQ(b->PlayerXPController()->GetPlayerCoin() - coinsB, c.GainB);
    // The share empties both totals, which lets the next row start again from zero.
    EXPECT_EQ(pool->TotalSpawnedCoinOnWave(), 0);
    EXPECT_EQ(pool->CollectedCoinCountOnWave(), 0);
  }
  heroes[0]->SetIsDead(false);
  heroes[1]->SetIsDead(false);
  // A pick-up by either hero gives its value to both.
  const int before0 = heroes[0]->PlayerXPController()->GetPlayerCoin();
  const int before1 = heroes[1]->PlayerXPController()->GetPlayerCoin();
  pool->RPC_PlayerCollectedCoin(heroes[1]->Object(), 5);
  EXPECT_EQ(heroes[0]->PlayerXPController()->GetPlayerCoin() - before0, 5);
  EXPECT_EQ(heroes[1]->PlayerXPController()->GetPlayerCoin() - before1, 5);
  // The manager's reward table decides what a drop adds.
  coop->RewardFactor = 3;
  // The last share left the total at zero and the pick-up of 5 did not touch it, so 7 times 3
  // gives 21. The next drop, with the hooks gone, adds a plain 7.
  pool->RPC_CoinSpawned(7);
  EXPECT_EQ(pool->TotalSpawnedCoinOnWave(), 21);
  coop.reset();
  // Without a manager a drop counts its own amount.
  pool->RPC_CoinSpawned(7);
  EXPECT_EQ(pool->TotalSpawnedCoinOnWave(), 28);
}

// A hunt has four heroes. Drops and pick-ups still move the pool's totals and the share still
// empties them, but no hero is paid.
TEST_F(SpawningMatchTest, CoinsNeedExactlyTwoHeroes) {
  SetPlayer(true, 5, 5);
  HoldBackSpawnAreas();
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  ASSERT_EQ(Heroes().size(), 4u);
  EnemyController* pool = EnemyController::Instance();
  std::vector<int> before;
  for (Player* h : Heroes()) before.push_back(h->PlayerXPController()->GetPlayerCoin());
  engine::LogCapture log;
  pool->RPC_CoinSpawned(50);
  pool->RPC_PlayerCollectedCoin(Heroes()[0]->Object(), 10);
  EXPECT_EQ(pool->CollectedCoinCountOnWave(), 10) << "the totals still change";
  pool->RPC_ShareRemainingCoins();
  EXPECT_EQ(pool->TotalSpawnedCoinOnWave(), 0);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Heroes()[i]->PlayerXPController()->GetPlayerCoin(), before[i]);
  // One message comes from the pick-up and one from the share; the drop logs none.
  EXPECT_EQ(log.Count("There is no 2 players in game. Check errors. This Shitty Algorithm only works for 2 players."),
            2);
}

// The event texts of `game match` from the match start to its end.
std::vector<std::string> MatchEvents(const std::string& output) {
  std::vector<std::string> out;
  // When the heading is missing, find returns npos and substr would throw on it. Capped at the
  // length of the output, it gives an empty text and so an empty list.
  std::istringstream in(output.substr(std::min(output.find("Events:"), output.size())));
  std::string line;
  bool started = false;
  while (std::getline(in, line)) {
    // An event line carries its time in front, as in "[12.0 s] OnGameStarted". Lines without both
    // marks are not events and are skipped.
    const size_t open = line.find('['), close = line.find(" s] ");
    if (open == std::string::npos || close == std::string::npos) continue;
    // Skips the four characters of the closing mark, which leaves the text without its time.
    const std::string text = line.substr(close + 4);
    if (text == "OnGameStarted") started = true;
    // Events before the start are left out; the start itself is kept as the first entry.
    if (!started) continue;
    out.push_back(text);
    if (text == "OnGameEnded") break;
  }
  return out;
}

TEST(SpawningGameRunTest, TwoHuntMatchesWithTheSameSeedPrintTheSameEventLog) {
  std::vector<std::vector<std::string>> logs;  // texts only: the frames' phase follows the start-up's wall time
  for (int run = 0; run < 2; ++run) {
    // Each run gets a new data folder, so nothing saved by the first can change the second.
    const auto dir = std::filesystem::temp_directory_path() / ("spawning-run-" + engine::NewGuid());
    testsupport::GameRun r = testsupport::RunGame(
        {"match", "--mode", "Hunt", "--seed", "11", "--played", "5", "--data-dir", dir.string()}, {}, 120);
    std::error_code ec;
    // Removed before the checks, because a failing ASSERT leaves the test at once. With the error
    // code a failed removal does not throw.
    std::filesystem::remove_all(dir, ec);
    ASSERT_TRUE(r.Started) << "the game program is missing: " << testsupport::GameProgram();
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    logs.push_back(MatchEvents(r.Output));
    ASSERT_NE(r.Output.find("placed at"), std::string::npos) << "the areas placed enemies\n" << r.Output;
    ASSERT_NE(r.Output.find("wave 2 of 3"), std::string::npos) << r.Output;
    // Two empty or nearly empty logs would also be equal, so each must hold a real match's worth
    // of events before the comparison means anything.
    ASSERT_GT(logs.back().size(), 20u) << r.Output;
  }
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace matchtest
