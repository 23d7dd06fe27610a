#include <cmath>
#include <cstdlib>

#include "PhysicsTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

using engine::Quaternion;
using engine::Vector3;
using physics::Hit;
using physics::LayerMask;
using physics::Physics;

namespace {

class QueryTest : public PhysicsTest {};

using Strings = std::vector<std::string>;

TEST_F(QueryTest, LayersResolveByName) {
  const std::pair<const char*, int> names[] = {{"Default", 0},  {"Dead", 1},         {"Player", 2},
                                               {"Enemy", 3},    {"Wall", 4},         {"XPStar", 5},
                                               {"HealArea", 6}, {"PowerupPoint", 7}, {"Collectable", 8}};
  for (auto& [name, layer] : names) {
    EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("player"), -1);
  EXPECT_EQ(LayerMask::LayerToName(20), "");
  EXPECT_EQ(LayerMask::GetMask("Player", "Enemy"), (1 << 2) | (1 << 3));
  engine::LogCapture log;
  EXPECT_EQ(LayerMask::GetMask("Enemy", "Enemies"), 1 << 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Enemies' does not exist"));
}

TEST_F(QueryTest, LayerMasksFilterEveryQuery) {
  Sphere("enemy", {0, 0, 0}, 0.5f, LayerMask::Enemy);
  Sphere("hero", {1, 0, 0}, 0.5f, LayerMask::Player);
  Sphere("waiting enemy", {-1, 0, 0}, 0.5f, LayerMask::Default);
  Sphere("dead enemy", {0, 0, 1}, 0.5f, LayerMask::Dead);
  const int enemies = LayerMask::GetMask("Enemy");
  Physics::OverlapSphere({0, 0, 0}, 3, _hits, enemies);
  EXPECT_EQ(Names(_hits), Strings{"enemy"});
  Physics::OverlapSphere({0, 0, 0}, 3, _hits, LayerMask::GetMask("Enemy", "Player"));
  EXPECT_EQ(Names(_hits), (Strings{"enemy", "hero"}));
  Physics::OverlapSphere({0, 0, 0}, 3, _hits);
  EXPECT_EQ(_hits.size(), 4u);
  Physics::OverlapBox({0, 0, 0}, {3, 1, 3}, Quaternion::Identity(), _hits, LayerMask::GetMask("Player"));
  EXPECT_EQ(Names(_hits), Strings{"hero"});
  Hit hit;
  EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10, hit, enemies));
  EXPECT_EQ(hit.GameObject->GetName(), "enemy");  // the waiting enemy in front is on layer 0
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10, hit, LayerMask::Nothing));
  // A layer change is seen at once: an enemy dying mid-tick drops out of the next search.
  _hits.clear();
  engine::FindObjectByName("enemy")->SetLayer(LayerMask::Dead);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, _hits, enemies), 0);
}

TEST_F(QueryTest, HitsCarryObjectTransformPointAndDistanceAndClearTheList) {
  auto* star = Sphere("star", {3, 0.5f, 4}, 0.3f, LayerMask::XPStar);
  _hits.resize(5);  // left over from an earlier query
  ASSERT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 5, _hits), 1);
  const Hit& h = _hits[0];
  EXPECT_EQ(h.GameObject.Get(), &star->GetGameObject());
  EXPECT_EQ(h.Transform.Get(), &star->GetTransform());
  EXPECT_EQ(h.Collider.Get(), star);
  EXPECT_EQ(h.Point, (Vector3{3, 0.5f, 4}));
  EXPECT_FLOAT_EQ(h.Distance, 5);
  // Nothing found empties the list too.
  EXPECT_EQ(Physics::OverlapSphere({50, 0, 50}, 1, _hits), 0);
  EXPECT_TRUE(_hits.empty());
  // A hit whose object is destroyed reads as none.
  Physics::OverlapSphere({0, 0.5f, 0}, 5, _hits);
  engine::World::DestroyImmediate(&star->GetGameObject());
  EXPECT_FALSE(_hits[0].GameObject);
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 5, _hits), 0);
}

TEST_F(QueryTest, OverlapListsHitsInCreationOrder) {
  // Created far from where they end up, so the broad phase's own order differs.
  Sphere("c", {2, 0, 0}, 0.5f);
  Sphere("a", {-2, 0, 0}, 0.5f);
  Sphere("b", {0, 0, 2}, 0.5f);
  Physics::OverlapSphere({0, 0, 0}, 3, _hits);
  EXPECT_EQ(Names(_hits), (Strings{"c", "a", "b"}));
}

struct OverlapCase {
  const char* Name;
  Vector3 Center;
  float Radius;
  bool Hit;
};

TEST_F(QueryTest, SphereOverlapAgainstCirclesAndYawedBoxes) {
  Sphere("circle", {0, 0, 0}, 1);
  // 6 long (local x) and 1 wide, turned 45 degrees: its long axis runs from (-x, +z) to (+x, -z)
  // in the world, since yaw turns local x toward -z.
  Box("beam", {10, 0, 0}, {6, 2, 1}, 45);
  const OverlapCase cases[] = {
      {"circles overlap", {1.9f, 0, 0}, 1, true},
      {"circles just apart", {2.1f, 0, 0}, 1, false},
      {"along the turned long axis", {12, 0, -2}, 0.2f, true},
      {"where the long axis would be unturned", {12.5f, 0, 0}, 0.2f, false},
      {"across the turned axis", {12, 0, 2}, 0.2f, false},
      // 0.85 and 0.75 out from the long axis, across the beam's 0.5 half width.
      {"just clear of the beam's side", {10 + 0.85f * 0.7071f, 0, 0.85f * 0.7071f}, 0.3f, false},
      {"just into the beam's side", {10 + 0.75f * 0.7071f, 0, 0.75f * 0.7071f}, 0.3f, true},
      {"far above the circle", {0, 5, 0}, 1, false},
      {"within the circle's height", {0, 1.5f, 0}, 1, true},
  };
  for (const auto& c : cases) {
    Physics::OverlapSphere(c.Center, c.Radius, _hits);
    EXPECT_EQ(!_hits.empty(), c.Hit) << c.Name;
  }
}

TEST_F(QueryTest, BoxOverlapTurnsWithItsRotation) {
  Sphere("on the diagonal", {2.5f, 0, 2.5f}, 0.2f);
  Sphere("at the corner", {2.8f, 0, -2.8f}, 0.2f);
  Box("turned crate", {0, 0, 6}, {1, 1, 1}, 45);
  // Unturned, a 2 x 2 half-extent box holds neither point. Turned 45 degrees (local x along
  // (1, -1), local z along (1, 1)) a long thin box reaches one or the other.
  Physics::OverlapBox({0, 0, 0}, {2, 1, 2}, Quaternion::Identity(), _hits);
  EXPECT_EQ(Names(_hits), Strings{});
  Physics::OverlapBox({0, 0, 0}, {0.5f, 1, 4}, Quaternion::Euler(0, 45, 0), _hits);
  EXPECT_EQ(Names(_hits), Strings{"on the diagonal"});
  Physics::OverlapBox({0, 0, 0}, {4, 1, 0.5f}, Quaternion::Euler(0, 45, 0), _hits);
  EXPECT_EQ(Names(_hits), Strings{"at the corner"});
  // Box against turned box: separated along the crate's own axis, not along the world's.
  Physics::OverlapBox({1.15f, 0, 6 + 1.15f}, {0.5f, 1, 0.5f}, Quaternion::Identity(), _hits);
  EXPECT_EQ(Names(_hits), Strings{});
  Physics::OverlapBox({0.9f, 0, 6}, {0.5f, 1, 0.5f}, Quaternion::Identity(), _hits);
  EXPECT_EQ(Names(_hits), Strings{"turned crate"});
}

TEST_F(QueryTest, RaycastGivesTheNearestHitAndTheEarlierOnATie) {
  Box("far wall", {10, 1, 0}, {1, 2, 6});
  auto* second = Box("second twin", {5, 1, 1}, {1, 2, 1}, 0, LayerMask::Enemy);
  auto* first = Box("first twin", {5, 1, -1}, {1, 2, 1}, 0, LayerMask::Enemy);
  // Both twins' near faces lie at x = 4.5; the ray grazes the edge they share at z = -0.5 ... 0.5.
  second->GetTransform().SetPosition({5, 1, 0.5f});
  first->GetTransform().SetPosition({5, 1, -0.5f});
  Physics::SyncTransforms();
  Hit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 20, hit));
  EXPECT_EQ(hit.GameObject->GetName(), "second twin");  // created first
  EXPECT_NEAR(hit.Distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.Point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.Normal.x, -1, 1e-4f);
  // All hits, nearest first, the tie in creation order.
  Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 20, _hits);
  EXPECT_EQ(Names(_hits), (Strings{"second twin", "first twin", "far wall"}));
  EXPECT_NEAR(_hits[2].Distance, 9.5f, 1e-4f);
  // Too short to reach.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 4, hit));
  EXPECT_FALSE(hit.GameObject);
  Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 4, _hits);
  EXPECT_TRUE(_hits.empty());
}

TEST_F(QueryTest, RaysIgnoreTheColliderTheyStartIn) {
  Sphere("self", {0, 1, 0}, 0.5f, LayerMask::Player);
  Box("wall", {3, 1, 0}, {1, 2, 4});
  Hit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.GameObject->GetName(), "wall");
  Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 10, _hits);
  EXPECT_EQ(Names(_hits), Strings{"wall"});
}

TEST_F(QueryTest, RaysMeasureThreeDimensionalDistance) {
  Box("wall", {4, 1, 0}, {2, 2, 10});
  Hit hit;
  // Sloping down to the face at x = 3: the distance runs along the ray, not across the plane.
  ASSERT_TRUE(Physics::Raycast({0, 1.9f, 0}, {3, -0.2f, 0}, 10, hit));
  EXPECT_NEAR(hit.Point.x, 3, 1e-3f);
  EXPECT_NEAR(hit.Point.y, 1.7f, 1e-3f);
  EXPECT_NEAR(hit.Distance, std::sqrt(9.04f), 1e-3f);
  // Over the wall's top.
  EXPECT_FALSE(Physics::Raycast({0, 2.5f, 0}, {1, 0, 0}, 10, hit));
  // Straight down onto it from above.
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.Distance, 3, 1e-4f);
  EXPECT_EQ(hit.Normal, (Vector3{0, 1, 0}));
}

TEST_F(QueryTest, HeightRangeHidesObjectsBelowTheGround) {
  // Bones laid out under the ground and raised one by one.
  auto* bone = Sphere("bone", {2, -5, 0}, 0.3f, LayerMask::Default);
  bone->SetHeightRange(0, 0.6f);
  EXPECT_EQ(Physics::OverlapSphere({2, 0.5f, 0}, 1, _hits), 0);
  bone->GetTransform().SetPosition({2, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({2, 0.5f, 0}, 1, _hits), 0);  // not seen before the bodies follow
  engine::Engine::Step();
  EXPECT_EQ(Physics::OverlapSphere({2, 0.5f, 0}, 1, _hits), 1);
  EXPECT_FLOAT_EQ(bone->WorldBottom(), 0);
  EXPECT_FLOAT_EQ(bone->WorldTop(), 0.6f);
  // A tall query box reaches down to it from high up.
  bone->GetTransform().SetPosition({2, -5, 0});
  engine::Engine::Step();
  EXPECT_EQ(Physics::OverlapBox({2, 10, 0}, {0.5f, 20, 0.5f}, Quaternion::Identity(), _hits), 1);
  EXPECT_EQ(Physics::OverlapBox({2, 10, 0}, {0.5f, 5, 0.5f}, Quaternion::Identity(), _hits), 0);
}

TEST_F(QueryTest, CapsuleIsACircleAsTallAsItsHeight) {
  auto* go = engine::GameObject::Create("hero");
  go->SetLayer(LayerMask::Player);
  go->GetTransform().SetPosition({0, 1, 0});
  auto* capsule = go->AddComponent<physics::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(2);
  EXPECT_FLOAT_EQ(capsule->WorldBottom(), 0);
  EXPECT_FLOAT_EQ(capsule->WorldTop(), 2);
  EXPECT_EQ(Physics::OverlapSphere({0.7f, 1, 0}, 0.35f, _hits), 1);
  EXPECT_EQ(Physics::OverlapSphere({0.8f, 1, 0}, 0.35f, _hits), 0);
  EXPECT_EQ(Physics::OverlapSphere({0, 2.3f, 0}, 0.4f, _hits), 1);
  EXPECT_EQ(Physics::OverlapSphere({0, 2.5f, 0}, 0.4f, _hits), 0);
}

TEST_F(QueryTest, DisabledAndInactiveCollidersAreNotFound) {
  auto* c = Sphere("point", {0, 0, 0}, 0.5f, LayerMask::PowerupPoint);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, _hits), 1);
  c->SetEnabled(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, _hits), 0);
  Hit hit;
  EXPECT_FALSE(Physics::Raycast({-3, 0, 0}, {1, 0, 0}, 10, hit));
  c->SetEnabled(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, _hits), 1);
  c->GetGameObject().SetActive(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, _hits), 0);
  EXPECT_EQ(physics::PhysicsWorld::Get().ColliderCount(), 0u);
  c->GetGameObject().SetActive(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, _hits), 1);
  engine::World::DestroyImmediate(&c->GetGameObject());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, _hits), 0);
  EXPECT_EQ(physics::PhysicsWorld::Get().BodyCount(), 0u);
}

TEST_F(QueryTest, TriggersAreFoundUnlessTurnedOff) {
  auto* heal = Sphere("heal", {0, 0.35f, 0}, 1.5f, LayerMask::HealArea);
  heal->SetIsTrigger(true);
  EXPECT_EQ(Physics::OverlapSphere({1, 0.5f, 0}, 0.2f, _hits, LayerMask::GetMask("HealArea")), 1);
  physics::PhysicsWorld::Get().SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::OverlapSphere({1, 0.5f, 0}, 0.2f, _hits, LayerMask::GetMask("HealArea")), 0);
}

struct CastCase {
  const char* Name;
  Vector3 Origin;
  Vector3 Direction;
  bool Hit;
  float Distance;
};

TEST_F(QueryTest, SphereCastAlongAWall) {
  // A wall whose south face lies at z = 1, from x = -10 to 10.
  Box("wall", {0, 1, 1.5f}, {20, 2, 1});
  const CastCase cases[] = {
      {"parallel, clear of the face", {-5, 1, 0.45f}, {1, 0, 0}, false, 0},
      {"parallel, grazing the face", {-5, 1, 0.5f}, {1, 0, 0}, false, 0},
      {"starting inside the sweep's reach", {-5, 1, 0.6f}, {1, 0, 0}, false, 0},
      {"head on", {0, 1, -3}, {0, 0, 1}, true, 3.5f},
      {"slanting in", {-5, 1, -1}, {1, 0, 1}, true, std::sqrt(2.0f) * 1.5f},
      {"round the wall's end", {12, 1, -2}, {-0.5f, 0, 1}, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Hit hit;
    bool found = Physics::SphereCast(c.Origin, 0.5f, c.Direction, 10, hit);
    EXPECT_EQ(found, c.Hit);
    if (!found) continue;
    EXPECT_EQ(hit.GameObject->GetName(), "wall");
    if (c.Distance > 0) {
      EXPECT_NEAR(hit.Distance, c.Distance, 1e-3f);
    }
    // The contact lies on the wall, one radius from the sphere's centre at that moment.
    Vector3 center = c.Origin + c.Direction.Normalized() * hit.Distance;
    EXPECT_NEAR(Vector3::Distance(center, hit.Point), 0.5f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(center, hit.Point + hit.Normal * 0.5f), 0, 1e-3f);
  }
}

TEST_F(QueryTest, InvalidQueriesFindNothing) {
  Sphere("thing", {0, 0, 0}, 1);
  Hit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, 10, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 0, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, NAN, hit));
  EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, -1, {0, 0, 1}, 10, hit));
  engine::LogCapture log;
  EXPECT_EQ(Physics::OverlapSphere({NAN, 0, 0}, 1, _hits), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "invalid centre or radius"));
}

}  // namespace
