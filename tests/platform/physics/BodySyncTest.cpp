// A body whose transform changed is at its new place in the first query after the next step,
// whichever way the transform changed; bodies that did not move are not read again, so a change
// back to an earlier pose must be seen as a change too.
#include <functional>

#include "PhysicsTest.h"
#include "tests/support/TestNames.h"

using engine::Engine;
using engine::Vector3;
using physics::Physics;

namespace {

struct MoveCase {
  std::string Name;
  std::function<void(engine::Transform& unit, engine::Transform& holder)> Move;
  Vector3 NowAt;  // a point the unit covers after the move
  Vector3 NotAt;  // a point it covered before, and no longer
};

// The unit: a 2 x 0.5 box at the origin, along x; the holder: an empty object at (20, 0, 0).
const std::vector<MoveCase> kCases = {
    {"Moved",
     [](engine::Transform& t, engine::Transform&) {
       t.SetPosition({5, 0, 0});
     },
     {5, 0, 0},
     {0, 0, 0}},
    {"MovedAndBackAgain",
     [](engine::Transform& t, engine::Transform&) {
       t.SetPosition({5, 0, 0});
       Engine::Step();
       t.SetPosition({0, 0, 0});
     },
     {0, 0, 0},
     {5, 0, 0}},
    {"Turned", [](engine::Transform& t, engine::Transform&) { t.SetYaw(90); }, {0, 0, 0.9f}, {0.9f, 0, 0}},
    {"Shrunk",
     [](engine::Transform& t, engine::Transform&) {
       t.SetLocalScale({0.5f, 1, 1});
     },
     {0.4f, 0, 0},
     {0.9f, 0, 0}},
    {"PutUnderAnotherObject",
     [](engine::Transform& t, engine::Transform& holder) { t.SetParent(&holder, false); },
     {20, 0, 0},
     {0, 0, 0}},
    {"CarriedByItsParent",
     [](engine::Transform& t, engine::Transform& holder) {
       t.SetParent(&holder, false);
       Engine::Step();
       holder.SetPosition({30, 0, 0});
     },
     {30, 0, 0},
     {20, 0, 0}},
    {"TakenOffItsParentThenMoved",
     [](engine::Transform& t, engine::Transform& holder) {
       t.SetParent(&holder, false);
       Engine::Step();
       t.SetParent(nullptr, true);
       Engine::Step();
       t.SetLocalPosition({-10, 0, 0});
     },
     {-10, 0, 0},
     {20, 0, 0}},
};

class BodySyncTest : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BodySyncTest, AMovedBodyIsAtItsNewPlaceInTheNextQuery) {
  const MoveCase& row = GetParam();
  physics::BoxCollider* unit = Box("unit", {0, 0, 0}, {2, 1, 0.5f}, 0, physics::LayerMask::Enemy);
  auto* holder = engine::GameObject::Create("holder");
  holder->GetTransform().SetPosition({20, 0, 0});
  Engine::Step();
  row.Move(unit->GetTransform(), holder->GetTransform());
  Engine::Step();
  Physics::OverlapSphere(row.NowAt, 0.05f, _hits);
  EXPECT_EQ(Names(_hits), std::vector<std::string>{"unit"});
  Physics::OverlapSphere(row.NotAt, 0.05f, _hits);
  EXPECT_TRUE(_hits.empty()) << "still found where it was";
}

INSTANTIATE_TEST_SUITE_P(Moves, BodySyncTest, ::testing::ValuesIn(kCases), testsupport::RowName());

}  // namespace
