/*
 * Checks which map a match gets, how it is placed and when it appears. The first table samples the
 * hunt map index directly, without booting the game. The other tests save a player's records,
 * start a match through the fixture and run the engine until the awaited state shows, giving up
 * after 5 seconds.
 */
#include <set>

#include "MatchFixture.h"
#include "match/MapManager.h"

namespace matchtest {
namespace {

struct HuntMapCase {
  int Play;
  // The exact set of indices that must turn up, since the test compares for equality: an index
  // that never comes fails the case just as an extra one does.
  std::set<int> Allowed;
};

std::string CaseName(const HuntMapCase& c) { return testsupport::JoinName("Play", c.Play); }

class HuntMapOrderTest : public ::testing::TestWithParam<HuntMapCase> {};

TEST_P(HuntMapOrderTest, NewPlayersMeetTheMapsInAFixedOrder) {
  const HuntMapCase& c = GetParam();
  std::set<int> seen;
  // The fixed seed makes the draws repeatable, and 200 of them leave room for each index of a
  // mixed case such as {0, 1, 2} to appear.
  engine::Random::InitState(7);
  for (int i = 0; i < 200; ++i) seen.insert(MapManager::HuntMapIndex(c.Play, 3));
  EXPECT_EQ(seen, c.Allowed) << "play count " << c.Play;
}

INSTANTIATE_TEST_SUITE_P(Table, HuntMapOrderTest,
                         ::testing::Values(HuntMapCase{0, {0}}, HuntMapCase{1, {0}}, HuntMapCase{2, {0}},
                                           HuntMapCase{3, {1}}, HuntMapCase{4, {0, 1}}, HuntMapCase{5, {0, 1}},
                                           HuntMapCase{6, {0, 1}}, HuntMapCase{7, {2}}, HuntMapCase{8, {0, 1, 2}},
                                           HuntMapCase{40, {0, 1, 2}}),
                         testsupport::RowName());

struct ModeMapCase {
  Enums::GameMode Mode;
  int Play;
  const char* Map;  // the map spawned
};

std::string CaseName(const ModeMapCase& c) { return testsupport::JoinName(c.Mode, "play", c.Play); }

// MatchFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ModeMapTest : public MatchFixture, public ::testing::WithParamInterface<ModeMapCase> {};

TEST_P(ModeMapTest, TheMatchSpawnsTheMapOfItsModeAndPlayCountTurnedAtTheOrigin) {
  const ModeMapCase& c = GetParam();
  // The total differs from the mode's own count so that mixing them up shows: for Hunt with 1 play
  // the total is 3, and choosing by it would give Canyon instead of Meadow.
  SetPlayer(true, c.Play + 2, c.Play);
  StartMatch(c.Mode);
  ASSERT_TRUE(RunUntil([&] { return MapManager::Instance() && MapManager::Instance()->SpawnedMap(); }, 5));
  Map* map = MapManager::Instance()->SpawnedMap();
  EXPECT_EQ(map->GetGameObject().GetName(), c.Map);
  EXPECT_EQ(map->GetTransform().GetPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_NEAR(engine::Vector3::Angle(map->GetTransform().Forward(),
                                     engine::Quaternion::Euler(0, -45, 0) * engine::Vector3::Forward()),
              0, 0.01f);
  EXPECT_EQ(IndexOf("MapSpawned " + map->MapName) >= 0, true);
}

INSTANTIATE_TEST_SUITE_P(Table, ModeMapTest,
                         ::testing::Values(ModeMapCase{Enums::GameMode::Hunt, 1, "Meadow"},
                                           ModeMapCase{Enums::GameMode::Hunt, 3, "Canyon"},
                                           ModeMapCase{Enums::GameMode::Hunt, 7, "Ruins"},
                                           ModeMapCase{Enums::GameMode::Coop, 5, "Fortress"},
                                           ModeMapCase{Enums::GameMode::SurvivorIO, 5, "Arena"},
                                           ModeMapCase{Enums::GameMode::BounterHunter, 5, "Arena"},
                                           ModeMapCase{Enums::GameMode::Try, 5, "Training"}),
                         testsupport::RowName());

TEST_F(MatchFixture, SpawnPositionsAreHandedOutRoundRobin) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  // Waits for all four heroes, because the index checked below counts the positions they have
  // taken.
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 4; }, 5));
  Map* map = MapManager::Instance()->SpawnedMap();
  const int count = map->SpawnPosCount();
  ASSERT_GT(count, 0);
  const int next = map->CurrentSpawnPosIndex();
  // With 3 positions, four heroes wrap round and leave index 1; with 8 they leave index 4.
  EXPECT_EQ(next, 4 % count);
  // The positions repeat from the first once every one was handed out.
  std::vector<engine::Transform*> taken;
  // One call more than there are positions: with 3 positions and next at 1, the order is 1, 2, 0,
  // 1.
  for (int i = 0; i < count + 1; ++i) taken.push_back(map->GetNextSpawnPos());
  EXPECT_EQ(taken.front(), taken.back());
  EXPECT_EQ(taken.front(), map->SpawnPositions()[next]);
}

TEST_F(MatchFixture, AModeWithoutMapsSpawnsNoMapAndItsHeroStaysAtTheOrigin) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::AdvancedTry);
  // The hero is the signal to wait for here; checking for a null map any earlier could pass merely
  // because nothing had spawned yet.
  ASSERT_TRUE(RunUntil([&] { return Heroes().size() == 1; }, 5));
  EXPECT_EQ(MapManager::Instance()->SpawnedMap(), nullptr);
  EXPECT_EQ(Heroes().front()->PlayerTransform().GetPosition(), (engine::Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace matchtest

namespace matchtest {
namespace {

// The spawn areas on a map read the match length when they are spawned; the clock must have set it.
TEST_F(MatchFixture, TheClockHasItsLengthBeforeTheMapIsSpawned) {
  SetPlayer(true, 1, 1);
  // Stays -1 both while no map has spawned and when the clock was not ready at that moment, so
  // either case ends in the timeout below.
  int lengthAtMapSpawn = -1;
  engine::Subscription s = GameManager::OnMapSpawned.Subscribe([&](Map*) {
    // Read inside the event, since a clock set up just after the map would look correct by the
    // time the wait returns.
    TimeManager* clock = TimeManager::Instance();
    lengthAtMapSpawn = clock && clock->IsSpawned() ? clock->TotalGameTime() : -1;
  });
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return lengthAtMapSpawn != -1; }, 5));
  EXPECT_EQ(lengthAtMapSpawn, 150);
}

}  // namespace
}  // namespace matchtest
