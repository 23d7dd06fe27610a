// The spawn areas' shared rules and each kind's refill, on single areas in a small world.
#include <gtest/gtest.h>

#include "SpawnAreaWorld.h"
#include "match/MatchRecords.h"
#include "match/spawning/ContKillEnemySpawnArea.h"
#include "match/spawning/ContinuousEnemySpawnArea.h"
#include "match/spawning/SurvivorContSpawnArea.h"
#include "match/spawning/SurvivorEnemySpawnArea.h"
#include "match/spawning/TDEnemySpawnArea.h"
#include "match/spawning/TryEnemySpawnArea.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/Joystick.h"
#include "records/PlayerStatsCloudDataController.h"

namespace spawntest {
namespace {

// An area whose kind does nothing by itself, so each test drives the shared operations; it counts
// its clear-outs.
class PlainArea : public EnemySpawnAreaBase {
 public:
  const char* KindName() const override { return "PlainArea"; }
  // The base runs this from the death report whenever the count is at zero or below. It neither
  // refills nor advances the wave, so counts here change only through what a test calls.
  void AllEnemiesKilledInArea() override { ++Cleared; }
  int Cleared = 0;
};

class SpawnAreaTest : public SpawnAreaWorld {};

// The weighted roll: the first entry after whose rate the running sum is above r.
struct RollCase {
  // One rate per wave entry, in roll order. They need not add up to 1: a lower sum leaves draws
  // that pick nothing, a higher one leaves entries that no draw up to 1 can reach.
  std::vector<float> Rates;
  float R;
  int Expected;  // entry index, -1 for none
};

TEST_F(SpawnAreaTest, RollTakesTheFirstEntryWhoseRunningSumIsAboveTheDraw) {
  const Enums::EnemyName kinds[] = {Enums::EnemyName::Puffo, Enums::EnemyName::Birdy, Enums::EnemyName::Wendy};
  const std::vector<RollCase> cases = {
      {{0.3f, 0.3f}, 0.0f, 0},       {{0.3f, 0.3f}, 0.29f, 0}, {{0.3f, 0.3f}, 0.3f, 1},  {{0.3f, 0.3f}, 0.59f, 1},
      {{0.3f, 0.3f}, 0.6f, -1},      {{0.3f, 0.3f}, 1.0f, -1}, {{0.7f, 0.7f}, 0.69f, 0}, {{0.7f, 0.7f}, 0.8f, 1},
      {{0.6f, 0.6f, 0.6f}, 1.0f, 1}, {{1.0f}, 0.999f, 0},      {{1.0f}, 1.0f, -1},       {{}, 0.5f, -1},
  };
  for (const RollCase& c : cases) {
    std::vector<Entry> entries;
    // Each entry gets a different kind, so the returned record tells which index was picked. The
    // kinds array therefore limits a row to three rates.
    for (size_t i = 0; i < c.Rates.size(); ++i) entries.push_back({kinds[i], c.Rates[i], 0});
    const SingleWaveData wave = Wave(entries);
    const SingleEnemyData* got = EnemySpawnAreaBase::SelectEnemyByRoll(wave, c.R);
    // The records are compared by address: the roll has to hand back the record held by the enemy
    // data, or null when the row expects no pick.
    const SingleEnemyData* want = c.Expected < 0 ? nullptr : Data->GetEnemyData(kinds[c.Expected]);
    EXPECT_EQ(got, want) << "rates " << c.Rates.size() << " r " << c.R;
  }
}

TEST_F(SpawnAreaTest, FreePointIsDrawnAmongUnoccupiedPointsOnly) {
  auto* area = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1, 3}})}, Points(3));
  // No match start is raised in this test, so the area is activated by hand; otherwise
  // SpawnEnemies would place nothing.
  area->IsActive = true;
  area->SpawnEnemies(2);
  ASSERT_EQ(area->CurrentEnemyCountOnArea(), 2);
  EnemySpawnPos* free = nullptr;
  for (EnemySpawnPos* p : area->SpawnPositions())
    if (!p->IsOccupied()) free = p;
  ASSERT_NE(free, nullptr);
  // Two of the three points are taken, so a draw that ignored occupancy would miss the free one
  // two times in three. Twenty correct draws in a row cannot reasonably be luck.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(area->GetAvailableSpawnPos(), free);
  // This is no longer the area's first placing, so the enemy waits behind its effect. Its point
  // already counts as occupied during the wait, which is why the next draw finds none.
  area->SpawnEnemies(1);
  EXPECT_EQ(area->GetAvailableSpawnPos(), nullptr);
  area->SpawnEnemies(3);  // every point taken: nothing placed, nothing counted
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 3);
}

enum class Op { All, Enemies, Enemy, Survive, AroundPlayer };
// Idle is an active area after BlockSpawning, Inactive has IsActive off, First is an active area
// that has placed nothing yet, and Later has its initial enemies already marked as spawned.
enum class When { Idle, Inactive, First, Later };
struct PlaceCase {
  Op Operation;
  When State;
  // Enemies on the map as soon as the call returns, before any frame runs.
  int PlacedAtOnce;
  // Spawns counted by the area and still waiting for their effect to finish.
  int BehindEffect;
};

// Idle stops all five operations. Being inactive stops three of them: a survive spawn is still
// handed over and the ring still places its enemies. The first call of the ordinary operations
// places at once and later ones go behind the effect, while survive spawns use the effect and ring
// spawns skip it in both states.
TEST_F(SpawnAreaTest, PlacingOperationsByIdleInactiveFirstAndLaterCall) {
  const std::vector<PlaceCase> cases = {
      {Op::All, When::Idle, 0, 0},           {Op::Enemies, When::Idle, 0, 0},
      {Op::Enemy, When::Idle, 0, 0},         {Op::Survive, When::Idle, 0, 0},
      {Op::AroundPlayer, When::Idle, 0, 0},  {Op::All, When::Inactive, 0, 0},
      {Op::Enemies, When::Inactive, 0, 0},   {Op::Enemy, When::Inactive, 0, 0},
      {Op::Survive, When::Inactive, 0, 1},   {Op::AroundPlayer, When::Inactive, 2, 0},
      {Op::All, When::First, 3, 0},          {Op::Enemies, When::First, 2, 0},
      {Op::Enemy, When::First, 1, 0},        {Op::Survive, When::First, 0, 1},
      {Op::AroundPlayer, When::First, 2, 0}, {Op::All, When::Later, 0, 3},
      {Op::Enemies, When::Later, 0, 2},      {Op::Enemy, When::Later, 0, 1},
      {Op::Survive, When::Later, 0, 1},      {Op::AroundPlayer, When::Later, 2, 0},
  };
  Rules.Local = SpawnHero({0, 0, -10});
  const SingleEnemyData* puffo = Data->GetEnemyData(Enums::EnemyName::Puffo);
  int row = 0;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(row++));
    auto* area = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1, 3}})}, Points(6));
    area->IsActive = c.State != When::Inactive;
    if (c.State == When::Idle) area->BlockSpawning();
    // The flag is set directly instead of spawning a first batch, so the row starts with no
    // enemies, no pending spawns and a count of zero.
    if (c.State == When::Later) area->IsInitialEnemiesSpawned = true;
    // The list belongs to the fixture and would otherwise carry the enemies of earlier rows into
    // this one's totals.
    Placed.clear();
    switch (c.Operation) {
      case Op::All:
        area->SpawnAllEnemies();
        break;
      case Op::Enemies:
        area->SpawnEnemies(2);
        break;
      case Op::Enemy:
        area->SpawnEnemy(puffo);
        break;
      case Op::Survive:
        area->SpawnSurviveEnemy(puffo, 7);
        break;
      case Op::AroundPlayer:
        area->SpawnEnemyAroundPlayer(2);
        break;
    }
    EXPECT_EQ(static_cast<int>(Placed.size()), c.PlacedAtOnce);
    EXPECT_EQ(area->PendingSpawnCount(), c.BehindEffect);
    EXPECT_EQ(area->CurrentEnemyCountOnArea(), c.PlacedAtOnce + c.BehindEffect);
    // Outside the idle state, each operation but SpawnAllEnemies leaves this flag set, even when
    // the inactive area placed nothing. SpawnAllEnemies leaves it off in the inactive row. In the
    // idle rows it stays off, because the call is refused before it gets that far.
    EXPECT_EQ(area->IsInitialEnemiesSpawned, c.State != When::Idle && c.Operation != Op::All
                                                 ? true
                                                 : c.State == When::First || c.State == When::Later);
    // On the ring, 5 from the hero at height 0.5, before they move.
    if (c.Operation == Op::AroundPlayer)
      for (const PlacedEnemy& p : Placed) {
        const engine::Vector3 d = p.Enemy->GetTransform().GetPosition() - Rules.Local->GetTransform().GetPosition();
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 5.0f, 0.01f);
        EXPECT_NEAR(p.Enemy->GetTransform().GetPosition().y, 0.5f, 0.01f);
      }
    Run(1.0);
    EXPECT_EQ(static_cast<int>(Placed.size()), c.PlacedAtOnce) << "the effect lasts 2 s";
    Run(1.1);
    // The inactive survive spawn outlives its 2 s without being placed. It stays pending and
    // counted, so the sum of living and pending below still matches the area's count.
    const int expectedLater = c.State == When::Inactive ? 0 : c.BehindEffect;
    EXPECT_EQ(static_cast<int>(Placed.size()), c.PlacedAtOnce + expectedLater);
    EXPECT_EQ(area->CurrentEnemyCountOnArea(), Living(area) + area->PendingSpawnCount());
    if (c.Operation == Op::Survive && c.BehindEffect > 0) {
      // Point 7 mod 6.
      EnemySpawnPos* point = area->SpawnPositions()[1];
      EXPECT_TRUE(point->IsOccupied());
    }
    // The end drops a spawn that is still waiting, as in the inactive survive row, before the area
    // is removed and the next row builds its own.
    End();
    Runner->Despawn(area->Object());
  }
}

// The wave index stops at the last wave, here 2. The first two advances move it from 0 to 2, and
// each of the next three adds one level instead, so five advances end at wave 2, level 3.
TEST_F(SpawnAreaTest, PastTheLastWaveTheWaveRepeatsAndItsEnemiesLevelUp) {
  auto* area = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1, 1}}), Wave({{Enums::EnemyName::Puffo, 1, 1}}),
                                     Wave({{Enums::EnemyName::Birdy, 1, 1}})},
                                    Points(4));
  area->IsActive = true;
  const int expectedWave[] = {1, 2, 2, 2, 2};
  const int expectedLevel[] = {0, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    area->IncreaseCurrentWave();
    EXPECT_EQ(area->CurrentWave(), expectedWave[i]) << "advance " << i + 1;
    EXPECT_EQ(area->WaveAfterLastWave(), expectedLevel[i]) << "advance " << i + 1;
  }
  // As the area's first placing this is immediate, so the enemy can be read without running a
  // frame. Its kind shows which wave was used and its level shows the repeats.
  area->SpawnEnemies(1);
  ASSERT_EQ(Placed.size(), 1u);
  EXPECT_EQ(Placed[0].Enemy->EnemyLevel, 3);
  EXPECT_EQ(Placed[0].Enemy->EnemyData().EnemyType, Enums::EnemyName::Birdy);
}

TEST_F(SpawnAreaTest, DeathReportsFreeThePointAndRunTheClearOutEachTimeTheCountReachesZero) {
  auto* area = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1, 2}})}, Points(2));
  area->IsActive = true;
  area->SpawnAllEnemies();
  ASSERT_EQ(Living(area), 2);
  std::vector<EnemyAI*> enemies = LivingEnemies(area);
  // The kill reaches the area before the call returns: the count, the wave's kills and the point
  // are all updated without running a frame.
  Kill(enemies[0]);
  EXPECT_EQ(area->Cleared, 0);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 1);
  EXPECT_EQ(area->EnemiesKilledOnCurrentWave(), 1);
  Kill(enemies[1]);
  EXPECT_EQ(area->Cleared, 1);
  for (EnemySpawnPos* p : area->SpawnPositions()) EXPECT_FALSE(p->IsOccupied());
  // A report below zero clears it again.
  area->RPC_EnemyKilledInArea();
  // The count is not held at zero. An extra report takes it from 0 to -1, adds to the total of
  // kills, and runs the clear-out again.
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), -1);
  EXPECT_EQ(area->Cleared, 2);
  EXPECT_EQ(area->TotalKilledEnemiesOnArea(), 3);
}

TEST_F(SpawnAreaTest, AreaWithoutPointsOrWavesStaysInactiveAndPlacesNothing) {
  // The capture is opened before the areas are spawned, so their messages are caught whether they
  // come at spawning or at the start.
  engine::LogCapture log;
  auto* noPoints = SpawnArea<TryEnemySpawnArea>({Wave({{Enums::EnemyName::Puffo, 1, 2}})}, {});
  auto* noWaves = SpawnArea<TryEnemySpawnArea>({}, Points(2));
  Start();
  EXPECT_FALSE(noPoints->IsActive);
  EXPECT_FALSE(noWaves->IsActive);
  noPoints->SpawnEnemy(Data->GetEnemyData(Enums::EnemyName::Puffo));
  // An inactive area with points would accept this spawn. With no points there is nothing to wrap
  // the point number around, so the call has to refuse before it takes 3 modulo the number of
  // points.
  noPoints->SpawnSurviveEnemy(Data->GetEnemyData(Enums::EnemyName::Puffo), 3);
  noPoints->SpawnEnemyAroundPlayer(3);
  noWaves->SpawnEnemies(3);
  Pause(true);
  Pause(false);  // the end of a pause does not wake an area that cannot spawn
  EXPECT_FALSE(noPoints->IsActive);
  EXPECT_TRUE(Placed.empty());
  EXPECT_EQ(noPoints->CurrentEnemyCountOnArea() + noWaves->CurrentEnemyCountOnArea(), 0);
  EXPECT_TRUE(log.Contains("has no spawn points"));
  EXPECT_TRUE(log.Contains("has no waves"));
}

TEST_F(SpawnAreaTest, RingWithoutLocalHeroPlacesNothing) {
  auto* area = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1, 0}})}, Points(1));
  area->IsActive = true;
  // The ring is centred on the local hero, and none was set here. The refusal must come before the
  // counting, or the area would hold enemies that no death report can ever take off.
  area->SpawnEnemyAroundPlayer(3);
  EXPECT_TRUE(Placed.empty());
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 0);
}

// A spawn behind its effect while the area is paused waits and is placed on the resume; at the match
// end it is dropped and gives back the count and the point.
struct EffectCase {
  double PauseAt;  // seconds after the hand-over; negative: never
  // Negative means the pause is never lifted.
  double ResumeAt;
  // Raises the match end at PauseAt in place of the pause.
  bool EndInstead;
  int PlacedBy3s;
  int PlacedBy6s;
};

TEST_F(SpawnAreaTest, PauseDuringTheEffectKeepsTheSpawnAndTheEndDropsIt) {
  const std::vector<EffectCase> cases = {
      {-1, -1, false, 1, 1},    // no pause: placed at 2 s
      {1.0, 4.0, false, 0, 1},  // paused inside the wait, resumed at 4 s
      {2.5, 5.0, false, 1, 1},  // paused after the placing
      {1.0, -1, true, 0, 0},    // the match ends inside the wait
  };
  int row = 0;
  for (const EffectCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(row++));
    auto* area = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1, 1}})}, Points(1));
    area->IsActive = true;
    // Marks the initial enemies as done, so the single spawn goes behind the effect instead of
    // being placed at once.
    area->IsInitialEnemiesSpawned = true;
    Placed.clear();
    area->SpawnEnemies(1);
    ASSERT_EQ(area->PendingSpawnCount(), 1);
    double t = 0;
    // Runs the world up to a moment counted from the hand-over. A moment already passed runs
    // nothing, so the clock never goes back.
    auto until = [&](double when) {
      if (when > t) Run(when - t);
      t = std::max(t, when);
    };
    std::vector<std::pair<double, int>> stops = {{3.0, c.PlacedBy3s}, {6.0, c.PlacedBy6s}};
    for (auto [at, expected] : stops) {
      // An event is raised only in the stretch between the last stop and this one. In the second
      // row the pause at 1 s falls before the 3 s stop. At the 6 s stop t is already 3, so the
      // pause is not repeated and only the resume at 4 s is raised.
      if (c.PauseAt >= 0 && c.PauseAt < at && c.PauseAt >= t) {
        until(c.PauseAt);
        if (c.EndInstead)
          End();
        else
          Pause(true);
      }
      if (c.ResumeAt >= 0 && c.ResumeAt < at && c.ResumeAt >= t) {
        until(c.ResumeAt);
        Pause(false);
      }
      until(at);
      EXPECT_EQ(static_cast<int>(Placed.size()), expected) << "at " << at << " s";
      EXPECT_EQ(area->CurrentEnemyCountOnArea(), Living(area) + area->PendingSpawnCount()) << "at " << at << " s";
    }
    // A placed enemy holds the point, so it is taken in the three rows that go on. In the ended
    // row the dropped spawn has given it back.
    EXPECT_EQ(area->SpawnPositions()[0]->IsOccupied(), !c.EndInstead);
    End();
    Runner->Despawn(area->Object());
  }
}

TEST_F(SpawnAreaTest, TryAreaReplacesEachKilledEnemyAtItsPointBehindTheEffect) {
  auto* area = SpawnArea<TryEnemySpawnArea>({Wave({{Enums::EnemyName::Puffo, 1, 3}})}, Points(3),
                                            Enums::EnemyAISpawnAreaTypes::TryMode);
  Start();
  ASSERT_EQ(Living(area), 3);
  EnemyAI* victim = LivingEnemies(area)[0];
  // The point is read before the kill, while the victim is certain to be there and to know where
  // it came from.
  auto* home = dynamic_cast<EnemySpawnPos*>(victim->GetRelatedArea());
  Kill(victim);
  // The replacement is counted as soon as the victim dies, so the area's count never shows the
  // gap; only the number of living enemies drops to 2 until the effect is over.
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 3);
  EXPECT_TRUE(home->IsOccupied());
  EXPECT_EQ(home->PendingSpawnCount(), 1);
  Run(1.9);
  EXPECT_EQ(Living(area), 2);
  Run(0.2);
  EXPECT_EQ(Living(area), 3);
  EXPECT_EQ(home->SpawnedEnemy()->GetRelatedArea(), static_cast<IEnemySpawnPoint*>(home));
  EXPECT_EQ(area->TotalKilledEnemiesOnArea(), 0) << "a try area's deaths are not reported";
}

TEST_F(SpawnAreaTest, ContinuousAreaFillsToItsMinimumOnceThenAddsOnePerCheck) {
  auto* area = SpawnArea<ContinuousEnemySpawnArea>({Wave({{Enums::EnemyName::Puffo, 1, 0}}, 4, 7, 6)}, Points(6));
  Start();
  // The first check comes right at the start. The extra 0.1 s also keeps later checks just inside
  // each 6 s step, as they fall near 6, 12 and 18 s while the steps end at 6.1, 12.1 and 18.1 s.
  Run(0.1);
  ASSERT_EQ(Living(area), 4);
  std::vector<EnemyAI*> enemies = LivingEnemies(area);
  for (int i = 0; i < 3; ++i) Kill(enemies[static_cast<size_t>(i)]);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 1);
  // Checks every 6 s; each later one hands over one enemy, placed 2 s behind its effect.
  const int expected[] = {2, 3, 4, 4};
  // Starting from 1 survivor, the checks raise the count to 2, 3 and 4. The fourth finds the
  // minimum of 4 met and adds nothing. The count rises at the hand-over, when the new enemy is
  // still pending.
  for (int check = 0; check < 4; ++check) {
    Run(6.0);
    EXPECT_EQ(area->CurrentEnemyCountOnArea(), expected[check]) << "check " << check + 1;
    EXPECT_EQ(area->CurrentEnemyCountOnArea(), Living(area) + area->PendingSpawnCount());
  }
}

TEST_F(SpawnAreaTest, KillDrivenAreaAdvancesOnItsKillsThenCatchesUpWithTheFurthestArea) {
  auto* ahead = SpawnArea<PlainArea>({Wave({{Enums::EnemyName::Puffo, 1}}), Wave({{Enums::EnemyName::Puffo, 1}}),
                                      Wave({{Enums::EnemyName::Puffo, 1}})},
                                     Points(1));
  // Two advances put this area on wave 2. It does nothing else here and only serves as the
  // furthest area for the other one to catch up with.
  ahead->IncreaseCurrentWave();
  ahead->IncreaseCurrentWave();
  auto* area = SpawnArea<ContKillEnemySpawnArea>(
      {Wave({{Enums::EnemyName::Puffo, 1}}, 3, 2, 2), Wave({{Enums::EnemyName::Birdy, 1}}, 5, 2, 3),
       Wave({{Enums::EnemyName::Wendy, 1}}, 5, 2, 4)},
      Points(8));
  Start();
  Run(0.1);
  ASSERT_EQ(Living(area), 3) << "the first check fills to the minimum";
  std::vector<EnemyAI*> enemies = LivingEnemies(area);
  Kill(enemies[0]);
  Kill(enemies[1]);
  EXPECT_EQ(area->CurrentWave(), 0) << "the advance waits for the next check";
  // Two kills meet wave 0's requirement of 2. The check at 2 s first steps to wave 1, then jumps
  // to wave 2 because the other area is already there.
  Run(2.0);
  EXPECT_EQ(area->CurrentWave(), 2) << "one advance, then the furthest area's wave";
  EXPECT_EQ(ahead->CurrentWave(), 2);
  // The interval comes from the wave the area landed on: wave 2's 4 s, not the 3 s of the wave it
  // jumped over.
  EXPECT_FLOAT_EQ(area->CheckTreshold(), 4.0f);
  // That check still topped up towards wave 0's minimum of 3: 2 missing.
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 3);
  // Later checks use the new minimum of 5, at most two at a time.
  Run(4.0);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 5);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), Living(area) + area->PendingSpawnCount());
}

TEST_F(SpawnAreaTest, KillDrivenTopUpAddsAtMostTwoPerCheckAfterTheFirst) {
  // The kill requirement of 100 is out of reach for five kills, so the wave cannot change and only
  // the top-up moves the count.
  auto* area = SpawnArea<ContKillEnemySpawnArea>({Wave({{Enums::EnemyName::Puffo, 1}}, 5, 100, 2)}, Points(8));
  Start();
  Run(0.1);
  ASSERT_EQ(Living(area), 5);
  // The loop walks a list made before the first kill, so enemies leaving the map do not disturb
  // it.
  for (EnemyAI* e : LivingEnemies(area)) Kill(e);
  const int expected[] = {2, 4, 5, 5};
  // After the kills the count is 0. Two checks add two each, the third adds the single one still
  // missing from 5, and the fourth adds none.
  for (int check = 0; check < 4; ++check) {
    Run(2.0);
    EXPECT_EQ(area->CurrentEnemyCountOnArea(), expected[check]) << "check " << check + 1;
  }
}

TEST_F(SpawnAreaTest, RingPlacesThreeAroundTheHeroBelowFifteen) {
  // The ring area needs a joystick in the world: without one it logs and places nothing.
  engine::GameObject::Create("Joystick")->AddComponent<sdk::Joystick>();
  Rules.Local = SpawnHero({0, 0, 0});
  // One point is enough for any number of ring enemies, since they stand around the hero and do
  // not wait for a free point. The check interval is the ring's own, not the 6 s this wave carries
  // by default.
  auto* area = SpawnArea<SurvivorContSpawnArea>({Wave({{Enums::EnemyName::Puffo, 1}})}, Points(1));
  Start();
  Run(3.0);  // checks every 0.5 s: 3, 6, 9, 12, 15, then none
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 15);
  Run(1.0);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 15);
  Kill(LivingEnemies(area)[0]);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 14);
  Run(0.5);
  // The limit of 15 is tested before placing and does not trim the group: at 14 a full three are
  // added, which gives 17. All of them are alive at once, as the ring uses no effect.
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 17);
  EXPECT_EQ(Living(area), 17);
}

TEST_F(SpawnAreaTest, RingWithoutJoystickLogsAndPlacesNothing) {
  engine::LogCapture log;
  // The hero is present, so the missing joystick is the one thing that keeps the ring from
  // placing.
  Rules.Local = SpawnHero({0, 0, 0});
  auto* area = SpawnArea<SurvivorContSpawnArea>({Wave({{Enums::EnemyName::Puffo, 1}})}, Points(1));
  Start();
  Run(1.0);
  EXPECT_EQ(area->CurrentEnemyCountOnArea(), 0);
  // The message is matched letter for letter, so this text and the area's own have to change
  // together.
  EXPECT_TRUE(log.Contains("Player joystick null. There is something wtong"));
}

TEST_F(SpawnAreaTest, TDAreaReleasesItsWaveOneASecondAtItsFirstPoint) {
  auto* area = SpawnArea<TDEnemySpawnArea>({Wave({{Enums::EnemyName::Puffo, 1, 3}, {Enums::EnemyName::Birdy, 1, 2}}),
                                            Wave({{Enums::EnemyName::Wendy, 1, 1}})},
                                           Points(3));
  std::vector<double> placedAt;
  // Declared after the vector it writes to, so it is destroyed first and cannot write into a list
  // that is gone.
  auto sub = EnemySpawnAreaBase::OnAreaEnemySpawned.Subscribe(
      [&](EnemySpawnAreaBase*, EnemyAI*) { placedAt.push_back(engine::Time::GameTime()); });
  const double t0 = engine::Time::GameTime();
  Start();
  Run(7.0);
  ASSERT_EQ(placedAt.size(), 5u);
  const double expected[] = {0, 3, 4, 5, 6};  // first at once, then one a second, each 2 s behind its effect
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(placedAt[i] - t0, expected[i], 0.05) << "enemy " << i;
  // The five enemies share point 0 although the area has three, so in this kind an occupied point
  // does not stop the next release.
  for (const PlacedEnemy& p : Placed)
    EXPECT_EQ(p.Enemy->GetRelatedArea(), static_cast<IEnemySpawnPoint*>(area->SpawnPositions()[0]));
  std::vector<EnemyAI*> enemies = LivingEnemies(area);
  // Leaves the last enemy alive. Writing i + 1 on the left avoids size() - 1, which would wrap
  // around to a huge number on an empty list.
  for (size_t i = 0; i + 1 < enemies.size(); ++i) Kill(enemies[i]);
  Run(3.0);
  EXPECT_EQ(area->CurrentWave(), 0) << "one enemy still lives";
  Kill(enemies.back());
  // The last kill advances the wave at once, without waiting for a check.
  EXPECT_EQ(area->CurrentWave(), 1);
  // The next wave's enemies come behind the effect: the area placed its first ones long ago.
  Run(1.9);
  EXPECT_EQ(placedAt.size(), 5u);
  Run(0.2);
  EXPECT_EQ(placedAt.size(), 6u);
}

// A SurvivorIO player who never played it gets the tutorial, which forces the first wave; a forced
// wave skips the area's inactive guard, while each placing still respects the idle flag.
struct SurviveStartCase {
  Enums::GameMode Mode;
  // Matches already played in SurvivorIO, whichever mode the row itself runs.
  int Plays;
  int HandedAtStart;
};

TEST_F(SpawnAreaTest, SurviveBatchAreaWaitsForTheTutorialOnlyOnAFirstSurviveMatch) {
  const std::vector<SurviveStartCase> cases = {
      {Enums::GameMode::SurvivorIO, 0, 0}, {Enums::GameMode::SurvivorIO, 1, 3}, {Enums::GameMode::BounterHunter, 0, 3}};
  int row = 0;
  for (const SurviveStartCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(row++));
    Mode = c.Mode;
    // The play count is written to the SurvivorIO record in each row. The third row therefore has
    // no SurvivorIO plays either and still starts at once, because its mode is another one.
    Hub->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(Enums::GameMode::SurvivorIO)).Play = c.Plays;
    auto* area = SpawnArea<SurvivorEnemySpawnArea>(
        {Wave({{Enums::EnemyName::Puffo, 1, 2}, {Enums::EnemyName::Birdy, 1, 1}})}, Points(2));
    Start();
    // The whole wave is handed over in one go: 2 of the first kind and 1 of the second. Even this
    // first batch goes behind the effect.
    EXPECT_EQ(area->PendingSpawnCount(), c.HandedAtStart);
    if (c.HandedAtStart > 0) {
      // Spread over the points in turn: 0, 1, 0.
      EXPECT_EQ(area->SpawnPositions()[0]->PendingSpawnCount(), 2);
      EXPECT_EQ(area->SpawnPositions()[1]->PendingSpawnCount(), 1);
    }
    End();
    Runner->Despawn(area->Object());
  }
  // No match start is raised for this area, so it stays inactive, and the calls below show the
  // inactive guard apart from the idle flag.
  auto* area = SpawnArea<SurvivorEnemySpawnArea>({Wave({{Enums::EnemyName::Puffo, 1, 2}})}, Points(2));
  area->SpawnNewWave(false);
  EXPECT_EQ(area->PendingSpawnCount(), 0) << "inactive: nothing unless forced";
  area->BlockSpawning();
  area->SpawnNewWave(true);
  EXPECT_EQ(area->PendingSpawnCount(), 0) << "idle: each placing refuses";
  area->UnblockSpawning();
  area->SpawnNewWave(true);
  EXPECT_EQ(area->PendingSpawnCount(), 2);
}

}  // namespace
}  // namespace spawntest
