/*
 * Checks how bodies and colliders keep up with their objects, and what queries see as a result.
 * Moved transforms reach the physics world at the next step, or at once through SyncTransform or
 * Teleport; for dynamic bodies the step works the other way and writes the result back to the
 * transform. The tests build a small scene, step the engine and probe with small spheres or rays
 * at points worked out by hand. Later ones cover bad transforms and sizes, lag-compensated queries
 * and walls made from map data.
 */
#include <cmath>

#include "PhysicsTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/navigation/MapGeometry.h"
#include "platform/navigation/MapPlacement.h"
#include "platform/net/ILagCompensation.h"
#include "platform/physics/LagCompensation.h"
#include "platform/physics/MapColliders.h"

using engine::Engine;
using engine::Quaternion;
using engine::Vector3;
using physics::Hit;
using physics::LayerMask;
using physics::Physics;
using physics::Rigidbody;

namespace {

class BodyTest : public PhysicsTest {
 protected:
  // A hero: a dynamic circle driven by its velocity.
  static Rigidbody* Hero(const Vector3& at) {
    auto* c = Sphere("hero", at, 0.5f, LayerMask::Player);
    return c->GetGameObject().AddComponent<Rigidbody>();
  }
  // Sets the velocity before every frame, as the hero's tick does.
  static void Drive(Rigidbody* rb, const Vector3& v, double seconds) {
    double end = engine::Time::UnscaledTime() + seconds;
    while (engine::Time::UnscaledTime() < end) {
      // Set again on each frame because a contact takes velocity away: after one push against a
      // wall the body would otherwise stop pressing.
      rb->SetVelocity(v);
      Engine::Step();
    }
  }
};

TEST_F(BodyTest, BodiesFollowTheirTransformEachFrameAndTeleportAtOnce) {
  auto* enemy = Sphere("enemy", {0, 0, 0}, 0.5f);
  enemy->GetTransform().SetPosition({5, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f, _hits), 1);  // the body is still where it was
  Engine::Step();
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f, _hits), 0);
  EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.2f, _hits), 1);
  // Placed by code that must be seen in the same tick.
  enemy->GetTransform().SetPosition({-5, 0, 0});
  Physics::SyncTransform(enemy->GetGameObject());
  EXPECT_EQ(Physics::OverlapSphere({-5, 0, 0}, 0.2f, _hits), 1);
  auto* rb = enemy->GetGameObject().AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  rb->Teleport({0, 0, 7});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 7}, 0.2f, _hits), 1);
  EXPECT_EQ(enemy->GetTransform().GetPosition(), (Vector3{0, 0, 7}));
  // Children move with their parent.
  auto* parent = engine::GameObject::Create("parent");
  auto* child = Sphere("child", {1, 0, 0}, 0.3f);
  child->GetTransform().SetParent(&parent->GetTransform());
  parent->GetTransform().SetPosition({20, 0, 0});
  // Synchronising the parent also has to reach the colliders below it: the child sits 1 from the
  // parent, so it is found at 20 + 1 = 21.
  Physics::SyncTransform(*parent);
  Physics::OverlapSphere({21, 0, 0}, 0.1f, _hits);
  EXPECT_EQ(Names(_hits), std::vector<std::string>{"child"});
}

TEST_F(BodyTest, DynamicBodyIsStoppedByAWallAndSlidesAlongIt) {
  Box("wall", {3, 1, 0}, {1, 2, 20});  // its face at x = 2.5
  auto* rb = Hero({0, 0.5f, 0});
  Drive(rb, {5, 0, 0}, 1.0);
  Vector3 p = rb->GetTransform().GetPosition();
  EXPECT_NEAR(p.x, 2.0f, 0.03f);  // one radius off the face
  EXPECT_FLOAT_EQ(p.y, 0.5f);     // the height stays on the transform
  EXPECT_NEAR(rb->GetVelocity().x, 0, 0.05f);
  // The wall blocks the x part of the velocity while z goes on freely, so one second at 3 gives z
  // near 3 with x still at 2.
  Drive(rb, {3, 0, 3}, 1.0);
  p = rb->GetTransform().GetPosition();
  EXPECT_NEAR(p.x, 2.0f, 0.03f);
  EXPECT_NEAR(p.z, 3.0f, 0.1f);
  // The query sees the body where the step left it.
  Physics::OverlapSphere({2, 0.5f, 3}, 0.1f, _hits, LayerMask::GetMask("Player"));
  EXPECT_EQ(_hits.size(), 1u);
}

TEST_F(BodyTest, KinematicBodiesFollowTheTransformNotTheVelocity) {
  auto* rb = Hero({0, 0, 0});
  rb->SetIsKinematic(true);  // a dead hero
  Drive(rb, {5, 0, 0}, 0.5);
  // Compared exactly, because a kinematic body must not be moved by its velocity at all.
  EXPECT_EQ(rb->GetTransform().GetPosition(), (Vector3{0, 0, 0}));
  rb->SetIsKinematic(false);
  Drive(rb, {5, 0, 0}, 0.5);
  // Dynamic again, the same velocity now counts: 5 x 0.5 s = 2.5.
  EXPECT_NEAR(rb->GetTransform().GetPosition().x, 2.5f, 0.1f);
}

TEST_F(BodyTest, ARigidbodyTakesItsObjectsCollidersAndGivesThemBack) {
  auto* c = Sphere("hero", {0, 0, 0}, 0.5f, LayerMask::Player);
  EXPECT_EQ(c->GetAttachedRigidbody(), nullptr);
  auto* rb = c->GetGameObject().AddComponent<Rigidbody>();
  EXPECT_EQ(c->GetAttachedRigidbody(), rb);
  // The collider and the Rigidbody share one body; attaching must not leave a second one in the
  // world.
  EXPECT_EQ(physics::PhysicsWorld::Get().BodyCount(), 1u);
  rb->SetEnabled(false);
  EXPECT_EQ(c->GetAttachedRigidbody(), nullptr);
  // Without its Rigidbody the collider still stands in the world and is found by queries.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, _hits), 1);
  // Destroyed on the spot, so the counts can be checked without a step; both must fall to zero, or
  // bodies would pile up.
  engine::World::DestroyImmediate(&c->GetGameObject());
  EXPECT_EQ(physics::PhysicsWorld::Get().BodyCount(), 0u);
  EXPECT_EQ(physics::PhysicsWorld::Get().ColliderCount(), 0u);
}

TEST_F(BodyTest, ScaleAndCentreShapeTheCollider) {
  auto* box = Box("crate", {0, 0, 0}, {1, 1, 1}, 0, LayerMask::Collectable);
  box->SetCenter({2, 0, 0});
  // A new centre takes effect without a step, unlike the turn and the scale below.
  EXPECT_EQ(Physics::OverlapSphere({2, 0, 0}, 0.1f, _hits), 1);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, _hits), 0);
  // The centre turns with the object.
  box->GetTransform().SetYaw(90);
  Engine::Step();
  // A yaw of 90 degrees carries the centre from (2, 0, 0) to (0, 0, -2).
  EXPECT_EQ(Physics::OverlapSphere({0, 0, -2}, 0.1f, _hits), 1);
  // Scale reaches the shape at the next synchronisation.
  box->GetTransform().SetLocalScale({4, 1, 4});
  Engine::Step();
  EXPECT_EQ(Physics::OverlapSphere({0, 0, -9.5f}, 0.1f, _hits), 1);  // centre 2 x 4 away, half size 2
  auto* ball = Sphere("ball", {20, 0, 0}, 0.5f);
  ball->GetTransform().SetLocalScale({1, 3, 1});
  Engine::Step();
  // The largest axis scale sets the radius, here the 3 on y. The sphere then reaches x = 21.5,
  // which covers the probe at 21.4.
  EXPECT_EQ(Physics::OverlapSphere({21.4f, 0, 0}, 0.1f, _hits), 1);  // radius 0.5 x 3
}

TEST_F(BodyTest, NonFiniteTransformIsLoggedAndTheBodyStays) {
  auto* c = Sphere("lost", {1, 0, 1}, 0.5f);
  engine::LogCapture log;
  c->GetTransform().SetPosition({NAN, 0, 0});
  Engine::Step();
  Engine::Step();
  // Two steps with the same bad position log one message, so a lost object does not flood the log.
  EXPECT_EQ(log.Count("non-finite transform"), 1);
  // The body keeps the last pose that was finite.
  EXPECT_EQ(Physics::OverlapSphere({1, 0, 1}, 0.1f, _hits), 1);
}

TEST_F(BodyTest, ZeroSizedBoxIsWidenedNotFatal) {
  engine::LogCapture log;
  // Width and depth are both zero, which leaves no footprint on the ground plane; the height of 1
  // does not help.
  Box("flat", {0, 0, 0}, {0, 1, 0});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no area on the ground"));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f, _hits), 1);
}

TEST_F(BodyTest, LagCompensatedQueriesAnswerFromThePhysicsWorld) {
  net::ILagCompensation* lag = net::GetLagCompensationProvider();
  ASSERT_NE(lag, nullptr);
  EXPECT_EQ(lag, &physics::PhysicsWorld::Get().LagCompensation());
  auto* enemy = Sphere("enemy", {2, 0.5f, 0}, 0.5f);
  Box("wall", {6, 1, 0}, {1, 2, 4});
  // The list starts with three entries on purpose: each query has to replace the contents, so one
  // that finds nothing leaves it empty.
  std::vector<net::LagCompensatedHit> hits(3);
  net::PlayerRef player(1);
  ASSERT_EQ(lag->OverlapSphere({0, 0.5f, 0}, 3, player, hits, LayerMask::GetMask("Enemy")), 1);
  EXPECT_EQ(hits[0].GameObject.Get(), &enemy->GetGameObject());
  EXPECT_EQ(hits[0].Transform.Get(), &enemy->GetTransform());
  // Measured from the query's centre to the enemy's position, not to its surface, which would be
  // 1.5.
  EXPECT_FLOAT_EQ(hits[0].Distance, 2);
  // The box ends at x = 1 at most, and the enemy's sphere begins at 1.5.
  EXPECT_EQ(lag->OverlapBox({0, 0.5f, 0}, {1, 1, 1}, Quaternion::Identity(), player, hits), 0);
  EXPECT_TRUE(hits.empty());
  net::LagCompensatedHit hit;
  // The mask lets the ray pass through the enemy in front; the wall's near face is at 6 - 0.5 =
  // 5.5.
  ASSERT_TRUE(lag->Raycast({0, 0.5f, 0}, {1, 0, 0}, 10, player, hit, LayerMask::GetMask("Wall")));
  EXPECT_NEAR(hit.Point.x, 5.5f, 1e-4f);
  EXPECT_EQ(lag->RaycastAll({0, 0.5f, 0}, {1, 0, 0}, 10, player, hits), 2);
  // Without a mask both are hit, and the nearer one comes first.
  EXPECT_EQ(hits[0].GameObject->GetName(), "enemy");
}

TEST_F(BodyTest, MapWallsTurnWithTheMapAndBlockSight) {
  nav::MapGeometry map;
  map.Walls.push_back({{0, 1, 5}, {10, 2, 1}, 0});
  nav::MapPlacement placement = nav::MapPlacement::MatchSpawn();
  auto* root = engine::GameObject::Create("Map");
  // No step or synchronisation follows before the rays, so the root needs its pose before the
  // walls are created under it.
  root->GetTransform().SetPositionAndRotation(placement.Position, placement.Rotation());
  physics::MapColliders::SpawnWalls(map, root->GetTransform());
  Hit hit;
  // The ray is laid out in map coordinates and then converted, so it meets the wall whatever the
  // placement. Subtracting the two points cancels the offset and leaves a pure direction.
  Vector3 from = placement.ToWorld({0, 1, 0}), toward = placement.ToWorld({0, 1, 10}) - from;
  ASSERT_TRUE(Physics::Raycast(from, toward, 20, hit, LayerMask::GetMask("Wall")));
  EXPECT_EQ(hit.GameObject->GetName(), "Wall 0");
  // The wall's centre is 5 along the ray and it is 1 thick, so its near face is at 4.5.
  EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
  // Unturned, the wall would stand across this ray; turned with the map it is not there.
  EXPECT_FALSE(Physics::Raycast({4, 1, 0}, {0, 0, 1}, 20, hit, LayerMask::GetMask("Wall")));
}

}  // namespace
