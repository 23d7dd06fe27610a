// The readers the shared rules use (wall layer, path graph, active season), as a running match
// installs them: nothing here sets a reader by hand.
#include "MatchFixture.h"
#include "common/Utilities.h"
#include "match/MapManager.h"
#include "platform/physics/BoxCollider.h"

namespace matchtest {
namespace {

// Each test begins inside a started Hunt, because the map and the heroes it looks at exist only
// there. If the match does not start within 10 seconds, the assertion in SetUp fails and the test
// body is skipped.
class SharedReadersTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    SetPlayer(true, 5, 5);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  // The first wall box of the spawned map.
  physics::BoxCollider* FirstWall() const {
    // Null when there is no manager, no spawned map or no box on the wall layer, so the caller
    // must check the result.
    Map* map = MapManager::Instance() ? MapManager::Instance()->SpawnedMap() : nullptr;
    if (!map) return nullptr;
    for (auto* box : map->GetGameObject().GetComponentsInChildren<physics::BoxCollider>())
      if (box->GetGameObject().GetLayer() == physics::LayerMask::NameToLayer("Wall")) return box;
    return nullptr;
  }
};

TEST_F(SharedReadersTest, AWallOfTheMapHidesWhatIsBehindIt) {
  EXPECT_EQ(GameContext::LayerFromName("Wall"), physics::LayerMask::Wall);
  physics::BoxCollider* wall = FirstWall();
  ASSERT_NE(wall, nullptr);
  const engine::Transform& t = wall->GetTransform();
  const engine::Vector3 size = wall->GetSize();
  // Across the wall's thin side, one unit clear of each face.
  const bool thinX = size.x < size.z;
  // The box's own axes are turned into world directions, so the points lie on the right sides of a
  // rotated wall too.
  const engine::Vector3 across = t.TransformDirection(thinX ? engine::Vector3::Right() : engine::Vector3::Forward());
  const engine::Vector3 along = t.TransformDirection(thinX ? engine::Vector3::Forward() : engine::Vector3::Right());
  // Measured from the wall's centre: a side of 1 gives 0.5 + 1 = 1.5.
  const float clear = (thinX ? size.x : size.z) / 2 + 1;
  const engine::Vector3 front = t.GetPosition() + across * clear;
  const engine::Vector3 behind = t.GetPosition() - across * clear;
  EXPECT_FALSE(Utilities::CheckIfEnemyVisible(front, behind));
  // The counter-check: two points on the same side, half a unit apart, must see each other, so a
  // reader that hides everything would fail here.
  EXPECT_TRUE(Utilities::CheckIfEnemyVisible(front, front + along * 0.5f));
}

TEST_F(SharedReadersTest, HeroesOnTheMapReachEachOtherAndNothingOffIt) {
  std::vector<Player*> heroes = Heroes();
  // With two or more heroes, front and back are different ones.
  ASSERT_GE(heroes.size(), 2u);
  const engine::Vector3 bot = heroes.front()->GetTransform().GetPosition();
  const engine::Vector3 local = heroes.back()->GetTransform().GetPosition();
  EXPECT_TRUE(Utilities::CheckIfTargetIsReachable(bot, local, 0.5f));
  EXPECT_TRUE(Utilities::CheckIfTargetIsReachable(local, bot, 0.5f));
  // 500 units along both x and z lies off the map, which shows that the path check can also say
  // no.
  EXPECT_FALSE(Utilities::CheckIfTargetIsReachable(local, local + engine::Vector3{500, 0, 500}, 0.5f));
}

TEST_F(SharedReadersTest, TheCurrentSeasonIsTheRemoteCalendarsActiveOne) {
  const int active = RemoteConfigDataManager::Instance()->GetActiveSeasonId();
  // Without this, two readers that both answered 0 would agree and the test would prove nothing.
  ASSERT_GT(active, 0) << "the authored calendar has a running season";
  EXPECT_EQ(GameContext::ActiveSeasonId(), active);
  const SeasonData* season = GameDataManager::Instance()->GetCurrentSeason();
  ASSERT_NE(season, nullptr);
  EXPECT_EQ(season->SeasonId, active);
}

}  // namespace
}  // namespace matchtest
