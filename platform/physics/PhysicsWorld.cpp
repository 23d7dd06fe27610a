/*
 * Keeps a Box2D world in step with the scene and answers overlap, ray and sphere queries from it.
 * World x and z become Box2D's x and y, while height is kept beside it as a cached bottom and top
 * per collider. Each body has a BodySlot joining object, optional Rigidbody and colliders.
 * Transforms flow into slots through SyncSlot, then into the collider caches that queries read;
 * Simulate also writes dynamic bodies back. Queries see poses as of the last sync, so moved
 * objects must be synced first.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BodySlot.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LagCompensation.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

// Debian's Box2D 2.4.1 logs nothing of its own (world dumps go to a file, and only on request), and
// its asserts are plain assert() calls that end the process: they cannot be routed to the engine log
// without replacing the C library's assert handler for everything. So the world checks whatever
// could trip one (sizes, lengths, non-finite values, changes during a step) and logs instead.
namespace physics {
namespace {

using detail::BodySlot;
using engine::Vector3;

// Box2D asserts on polygons with (almost) no area.
constexpr float kMinHalfExtent = 0.005f;

// Guards every input that reaches Box2D or a cache: one NaN would spread through later sums and
// make comparisons false.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <class F>
struct QueryFn final : b2QueryCallback {
  explicit QueryFn(F f) : Fn(std::move(f)) {}
  // Box2D reports fixtures whose enlarged bounds overlap the query box, so these are candidates
  // only and Fn must do the exact test. Returning true keeps the search going.
  bool ReportFixture(b2Fixture* fixture) override {
    Fn(reinterpret_cast<Collider*>(fixture->GetUserData().pointer));
    return true;
  }
  F Fn;
};

template <class F>
struct RayFn final : b2RayCastCallback {
  explicit RayFn(F f) : Fn(std::move(f)) {}
  // The returned number steers Box2D's ray: -1 skips this fixture, 1 goes on at full length, and a
  // fraction cuts the ray off at that point for the rest of the search.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return Fn(reinterpret_cast<Collider*>(fixture->GetUserData().pointer), point, normal, fraction);
  }
  F Fn;
};

// Entry time in [0, 1] of the segment o + v t into an axis-aligned rectangle, or -1.
float SegmentRect(float ox, float oz, float vx, float vz, float minX, float maxX, float minZ, float maxZ) {
  // Each slab narrows the shared interval [t0, t1], and the segment hits if something is left
  // after both. With o = -2, v = 4 and a slab from -1 to 1, a is 0.25 and b is 0.75. A start
  // inside the rectangle gives 0.
  float t0 = 0, t1 = 1;
  auto slab = [&](float o, float v, float lo, float hi) {
    // Motion parallel to a slab would divide by almost zero, so here it only matters whether the
    // start lies between the two sides.
    if (std::fabs(v) < 1e-12f) return o >= lo && o <= hi;
    float a = (lo - o) / v, b = (hi - o) / v;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!slab(ox, vx, minX, maxX) || !slab(oz, vz, minZ, maxZ)) return -1;
  return t0;
}

// Entry time in [0, 1] of the segment o + v t into a circle, or -1 (also when it starts inside).
float SegmentCircle(float ox, float oz, float vx, float vz, float cx, float cz, float r) {
  // Solves |s + v t| = r with b as half the usual linear term. From (-3, 0) moving (4, 0) towards
  // a unit circle at the origin, a = 16, b = -12 and c = 8, so disc = 16 and t = (12 - 4) / 16 =
  // 0.5. The smaller root is the entry.
  float sx = ox - cx, sz = oz - cz;
  float a = vx * vx + vz * vz;
  float b = sx * vx + sz * vz;
  float c = sx * sx + sz * sz - r * r;
  if (c < 0 || a < 1e-12f) return -1;
  float disc = b * b - a * c;
  if (disc < 0) return -1;
  float t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1 ? t : -1;
}

// Distance from a point on the plane to the collider's shape (0 inside), and the closest point.
float DistanceToShape(const Collider& c, float px, float pz, float& qx, float& qz);

}  // namespace

// Geometry helpers need the cached shape; they are members' friends by way of this accessor.
struct ShapeView {
  static bool IsBox(const Collider& c) { return c._size.IsBox; }
  static float Radius(const Collider& c) { return c._size.Radius; }
  static float HalfX(const Collider& c) { return c._size.HalfX; }
  static float HalfZ(const Collider& c) { return c._size.HalfZ; }
  static float Cx(const Collider& c) { return c._cx; }
  static float Cz(const Collider& c) { return c._cz; }
  static float Cos(const Collider& c) { return c._c; }
  static float Sin(const Collider& c) { return c._s; }
};

namespace {

float DistanceToShape(const Collider& c, float px, float pz, float& qx, float& qz) {
  float dx = px - ShapeView::Cx(c), dz = pz - ShapeView::Cz(c);
  if (!ShapeView::IsBox(c)) {
    // The d <= r case also covers a point exactly on the centre, which keeps the divisions by d
    // below away from zero.
    float d = std::sqrt(dx * dx + dz * dz);
    float r = ShapeView::Radius(c);
    if (d <= r) {
      qx = px;
      qz = pz;
      return 0;
    }
    qx = ShapeView::Cx(c) + dx / d * r;
    qz = ShapeView::Cz(c) + dz / d * r;
    return d - r;
  }
  float cs = ShapeView::Cos(c), sn = ShapeView::Sin(c);
  // Turns the offset into the box's own axes, where the closest point is a clamp on each side.
  // With half extents of 1 and a local point (3, 0), the clamp gives (1, 0) and the distance is 2.
  // The closest point is then turned back into world axes.
  float lx = cs * dx + sn * dz, lz = -sn * dx + cs * dz;
  float hx = ShapeView::HalfX(c), hz = ShapeView::HalfZ(c);
  float cx = std::clamp(lx, -hx, hx), cz = std::clamp(lz, -hz, hz);
  qx = ShapeView::Cx(c) + cs * cx - sn * cz;
  qz = ShapeView::Cz(c) + sn * cx + cs * cz;
  float ex = lx - cx, ez = lz - cz;
  return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders may outlive static destruction order at exit.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

// Created at start-up so the lag-compensation provider is installed before any runner asks.
[[maybe_unused]] static const bool kWorldCreated = (PhysicsWorld::Get(), true);

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0, 0))), _lagCompensation(std::make_unique<physics::LagCompensation>()) {
  // An already installed provider is left in place. Only the raw pointer is handed out; this world
  // keeps ownership.
  if (!net::GetLagCompensationProvider()) net::SetLagCompensationProvider(_lagCompensation.get());
  engine::GameObject::LayerChanged = [](engine::GameObject& object, int) { Get().ObjectLayerChanged(object); };
  // With automatic simulation on, the step runs in the Input phase using that frame's delta time.
  // With it off, someone has to call Simulate.
  engine::Engine::AddPhaseHook(engine::Phase::Input, [this] {
    if (_autoSimulation) Simulate(engine::Time::DeltaTime());
  });
  engine::Engine::AddResetHook([this] { Reset(); });
}

PhysicsWorld::~PhysicsWorld() {
  // Withdraws the provider only if it is this world's own, so no pointer to a destroyed object
  // stays behind and another provider is not removed.
  if (net::GetLagCompensationProvider() == _lagCompensation.get()) net::SetLagCompensationProvider(nullptr);
}

void PhysicsWorld::Reset() {
  // The engine destroyed every object (and so every collider) before calling this.
  if (!_slots.empty()) engine::Debug::LogWarning("Physics: {0} bodies outlived their objects; dropped", _slots.size());
  // The slots go before the world that owns their bodies; replacing the b2World then frees any
  // bodies left. Hooks and the lag-compensation provider stay installed, as they belong to the
  // world object and not to one session.
  _slots.clear();
  for (auto& bucket : _byLayer) bucket.clear();
  _world = std::make_unique<b2World>(b2Vec2(0, 0));
  _colliderCount = 0;
  // Serials decide the order of hits and ties, so restarting them gives a new session the same
  // numbering as the first.
  _serialCounter = 0;
  _queriesHitTriggers = true;
  _autoSimulation = true;
}

// ---- bodies and fixtures ----

void PhysicsWorld::ReadPose(BodySlot* slot) {
  const engine::Transform& t = slot->Object->GetTransform();
  Vector3 pos = t.GetPosition();
  Vector3 f = t.GetRotation() * Vector3::Forward();
  Vector3 scale = t.GetLossyScale();
  // The slot's last good pose is left untouched, so callers comparing old and new values see no
  // change. The flag limits the log to one message per slot.
  if (!Finite(pos) || !Finite(f) || !Finite(scale)) {
    if (!slot->WarnedNonFinite) {
      engine::Debug::LogError("Physics: '{0}' has a non-finite transform; its body stays where it was",
                              slot->Object->GetName());
      slot->WarnedNonFinite = true;
    }
    return;
  }
  slot->Pos = pos;
  // Only the yaw survives on the plane. C and S are the cosine and sine of the Box2D angle: facing
  // +X, f = (1, 0, 0) gives C = 0 and S = -1, which turns local (0, 1) into (1, 0). An object
  // facing straight up or down has no heading and counts as unturned.
  float len = std::sqrt(f.x * f.x + f.z * f.z);
  if (len > 1e-6f) {
    slot->C = f.z / len;
    slot->S = -f.x / len;
  } else {
    slot->C = 1;
    slot->S = 0;
  }
  slot->Scale = scale;
}

// A null rb makes a static body. The caller must store the returned slot in the Rigidbody or
// attach a collider to it. The pointer stays valid while _slots grows or is reordered, because the
// vector holds owning pointers and not the slots themselves.
BodySlot* PhysicsWorld::CreateSlot(engine::GameObject* object, Rigidbody* rb) {
  auto slot = std::make_unique<BodySlot>();
  slot->Object = object;
  slot->Rb = rb;
  ReadPose(slot.get());
  b2BodyDef def;
  def.type = !rb ? b2_staticBody : (rb->IsKinematic() ? b2_kinematicBody : b2_dynamicBody);
  def.position.Set(slot->Pos.x, slot->Pos.z);
  def.angle = std::atan2(slot->S, slot->C);
  def.fixedRotation = true;  // the transform owns the yaw
  def.gravityScale = 0;
  slot->Body = _world->CreateBody(&def);
  // The slot knows its own place in _slots, so DestroySlot can find it without a search.
  slot->Index = _slots.size();
  BodySlot* raw = slot.get();
  _slots.push_back(std::move(slot));
  return raw;
}

// Destroying a body also destroys its fixtures, so colliders must be detached first or they would
// keep dangling pointers. The last slot fills the gap: removing index 1 of 5 moves slot 4 to index
// 1 and rewrites its Index. The order of _slots therefore carries no meaning.
void PhysicsWorld::DestroySlot(BodySlot* slot) {
  _world->DestroyBody(slot->Body);
  size_t i = slot->Index;
  if (i + 1 != _slots.size()) {
    std::swap(_slots[i], _slots.back());
    _slots[i]->Index = i;
  }
  _slots.pop_back();
}

// Builds the fixture from the collider's present size, centre and trigger flag, using the slot's
// pose and scale. The slot must be up to date and the collider detached; a later change to those
// settings needs RebuildCollider.
void PhysicsWorld::AttachFixture(Collider* c, BodySlot* slot) {
  Collider::ShapeSize size = c->WorldSize(slot->Scale);
  if (size.IsBox) {
    // Written as a negated comparison so that NaN is caught as well as a size that is too small.
    if (!(size.HalfX >= kMinHalfExtent) || !(size.HalfZ >= kMinHalfExtent)) {
      engine::Debug::LogWarning("Physics: box collider on '{0}' has no area on the ground; widened to {1}",
                                c->GetGameObject().GetName(), kMinHalfExtent * 2);
      size.HalfX = std::isfinite(size.HalfX) ? std::max(size.HalfX, kMinHalfExtent) : kMinHalfExtent;
      size.HalfZ = std::isfinite(size.HalfZ) ? std::max(size.HalfZ, kMinHalfExtent) : kMinHalfExtent;
    }
  } else if (!(size.Radius >= 0) || !std::isfinite(size.Radius)) {
    engine::Debug::LogWarning("Physics: collider on '{0}' has an invalid radius; 0 used", c->GetGameObject().GetName());
    size.Radius = 0;
  }
  if (!std::isfinite(size.HalfHeight) || size.HalfHeight < 0) size.HalfHeight = 0;
  c->_size = size;
  // A body left unturned while it held only centred circles takes its turn before another shape joins.
  if (const float angle = std::atan2(slot->S, slot->C); slot->Body->GetAngle() != angle)
    slot->Body->SetTransform(slot->Body->GetPosition(), angle);

  const Vector3& center = c->GetCenter();
  // A zero centre is stored as exact zeros, without rounding from TransformPoint. SyncSlot tests
  // these offsets against 0 to see whether a turn can move the shape.
  if (center == Vector3{}) {
    c->_offX = c->_offZ = c->_offY = 0;
  } else {
    // The centre goes to world space, which applies scale and rotation, and is then turned back by
    // the body's yaw. Facing +X (C = 0, S = -1) with a world offset of dx = 2, dz = 0, it becomes
    // _offX = 0 and _offZ = 2, straight ahead of the body.
    Vector3 wc = slot->Object->GetTransform().TransformPoint(center);
    float dx = wc.x - slot->Pos.x, dz = wc.z - slot->Pos.z;
    c->_offX = slot->C * dx + slot->S * dz;
    c->_offZ = -slot->S * dx + slot->C * dz;
    c->_offY = wc.y - slot->Pos.y;
  }

  b2FixtureDef def;
  // A sensor is found by queries but pushes nothing. Zero friction and restitution let bodies
  // slide along walls without sticking or bouncing.
  def.isSensor = c->IsTrigger();
  def.density = 1;
  def.friction = 0;
  def.restitution = 0;
  // The query callbacks cast this back to a Collider, so a fixture must not outlive its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  // Both shapes live outside the branches because def.shape points at one of them until
  // CreateFixture, which makes its own copy.
  b2CircleShape circle;
  b2PolygonShape box;
  if (size.IsBox) {
    box.SetAsBox(size.HalfX, size.HalfZ, b2Vec2(c->_offX, c->_offZ), 0);
    def.shape = &box;
  } else {
    circle.m_p.Set(c->_offX, c->_offZ);
    circle.m_radius = size.Radius;
    def.shape = &circle;
  }
  c->_fixture = slot->Body->CreateFixture(&def);
  c->_slot = slot;
  File(c, c->GetGameObject().GetLayer());
  slot->Colliders.push_back(c);
  ++_colliderCount;
  // Comes last because it walks slot->Colliders, which must already contain this collider, and
  // uses the size and offsets set above.
  UpdateCaches(slot);
}

// Leaves the slot in place even when it becomes empty; destroying it is up to the caller. It also
// erases from slot->Colliders, so loops that detach must run over a copy of that list. A collider
// without a slot is ignored.
void PhysicsWorld::DetachFixture(Collider* c) {
  BodySlot* slot = c->_slot;
  if (!slot) return;
  slot->Body->DestroyFixture(static_cast<b2Fixture*>(c->_fixture));
  Unfile(c);
  std::erase(slot->Colliders, c);
  c->_slot = nullptr;
  c->_fixture = nullptr;
  --_colliderCount;
}

// Recomputes what the queries read after a pose change. A body at (10, 5) facing +X with offsets
// (0, 2) puts the centre at _cx = 10 - (-1 * 2) = 12 and _cz = 5.
void PhysicsWorld::UpdateCaches(BodySlot* slot) {
  for (Collider* c : slot->Colliders) {
    c->_c = slot->C;
    c->_s = slot->S;
    c->_cx = slot->Pos.x + slot->C * c->_offX - slot->S * c->_offZ;
    c->_cz = slot->Pos.z + slot->S * c->_offX + slot->C * c->_offZ;
    c->_cy = slot->Pos.y + c->_offY;
    // An explicit height range is measured from the body's position and replaces the one derived
    // from the shape's centre and half height.
    if (c->_hasHeightRange) {
      c->_yMin = slot->Pos.y + c->_rangeBottom;
      c->_yMax = slot->Pos.y + c->_rangeTop;
    } else {
      c->_yMin = c->_cy - c->_size.HalfHeight;
      c->_yMax = c->_cy + c->_size.HalfHeight;
    }
  }
}

// Joins the body of a registered Rigidbody on the same object, or else gets a static body of its
// own. An attached collider is left alone, and nothing is added during a step, when Box2D forbids
// changes to the world.
void PhysicsWorld::AddCollider(Collider* c) {
  if (c->_slot || _stepping) return;
  Rigidbody* rb = c->GetComponent<Rigidbody>();
  BodySlot* slot = rb && rb->_slot ? rb->_slot : nullptr;
  // The existing body may lag behind its transform, and AttachFixture takes pose and scale from
  // the slot, so it is synced first.
  if (slot)
    SyncSlot(slot);
  else
    slot = CreateSlot(&c->GetGameObject(), nullptr);
  AttachFixture(c, slot);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  BodySlot* slot = c->_slot;
  if (!slot) return;
  DetachFixture(c);
  // A static body exists only for its collider and goes with it. A Rigidbody's body stays, even
  // without shapes, until RemoveRigidbody.
  if (!slot->Rb && slot->Colliders.empty()) DestroySlot(slot);
}

void PhysicsWorld::RebuildCollider(Collider* c) {
  BodySlot* slot = c->_slot;
  if (!slot) return;
  // Detaching first keeps this collider out of SyncSlot's own rebuild after a scale change, so its
  // fixture is made once, at the fresh pose.
  DetachFixture(c);
  SyncSlot(slot);
  AttachFixture(c, slot);
}

// Creates the body and takes over colliders of this object that were attached before the Rigidbody
// came, since AddCollider gave them static bodies. Unattached colliders are skipped and find this
// slot when they are added.
void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  if (rb->_slot) return;
  engine::GameObject* object = &rb->GetGameObject();
  BodySlot* slot = CreateSlot(object, rb);
  rb->_slot = slot;
  for (Collider* c : object->GetComponents<Collider>()) {
    if (!c->_slot || c->_slot == slot) continue;
    // RemoveCollider also destroys the old static body, which would otherwise stay behind as an
    // empty slot.
    RemoveCollider(c);
    AttachFixture(c, slot);
  }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  BodySlot* slot = rb->_slot;
  if (!slot) return;
  // A copy, because DetachFixture erases from the slot's list and the colliders are needed again
  // after the slot is gone.
  std::vector<Collider*> colliders = slot->Colliders;
  for (Collider* c : colliders) DetachFixture(c);
  // Must be cleared before AddCollider runs below, which looks up the Rigidbody on the object and
  // would otherwise attach to the destroyed slot.
  rb->_slot = nullptr;
  DestroySlot(slot);
  // Colliders that stay in the scene go back to static bodies of their own.
  if (rb->GetGameObject().IsDestroyRequested()) return;
  for (Collider* c : colliders)
    if (c->IsActiveAndEnabled()) AddCollider(c);
}

void PhysicsWorld::UpdateBodyType(Rigidbody* rb) {
  if (!rb->_slot) return;
  rb->_slot->Body->SetType(rb->IsKinematic() ? b2_kinematicBody : b2_dynamicBody);
  // Simulate sets velocities only on dynamic bodies, so a body turned kinematic would keep
  // drifting with its old one. A body turned dynamic gets its velocity from the Rigidbody at the
  // next Simulate.
  rb->_slot->Body->SetLinearVelocity(b2Vec2(0, 0));
}

// ---- colliders filed by layer ----

void PhysicsWorld::File(Collider* c, int layer) {
  // A layer outside the table is not filed, so _bucketLayer keeps its value and Unfile relies on a
  // negative one to skip the collider.
  if (layer < 0 || layer >= static_cast<int>(_byLayer.size())) return;
  auto& bucket = _byLayer[static_cast<size_t>(layer)];
  c->_bucketLayer = layer;
  c->_bucketIndex = bucket.size();
  bucket.push_back(c);
}

void PhysicsWorld::Unfile(Collider* c) {
  if (c->_bucketLayer < 0) return;
  auto& bucket = _byLayer[static_cast<size_t>(c->_bucketLayer)];
  // Removes in constant time by moving the last collider into the gap and correcting its stored
  // index. If the collider is itself last, the pop alone is enough.
  if (c->_bucketIndex + 1 != bucket.size()) {
    bucket[c->_bucketIndex] = bucket.back();
    bucket[c->_bucketIndex]->_bucketIndex = c->_bucketIndex;
  }
  bucket.pop_back();
  c->_bucketLayer = -1;
}

// Only the buckets change; the fixture stays as it is, because queries filter on the object's
// layer in Passes and not through Box2D.
void PhysicsWorld::ObjectLayerChanged(engine::GameObject& object) {
  for (Collider* c : object.GetComponents<Collider>()) {
    if (!c->_slot) continue;
    Unfile(c);
    File(c, object.GetLayer());
  }
}

// Runs test on each collider filed under the mask's layers if there are at most 48, which spares a
// walk through Box2D's tree. True means the search is complete; false means nothing was tested and
// the caller must query the tree. With 30 and 10 colliders in two chosen layers, the total of 40
// is scanned directly. A mask with no filed colliders also returns true.
template <class F>
bool PhysicsWorld::ScanSmallLayers(int layerMask, F test) {
  constexpr size_t kSmall = 48;
  if (layerMask == LayerMask::Everything) return false;
  size_t total = 0;
  for (size_t l = 0; l < _byLayer.size(); ++l)
    if (LayerMask::Contains(layerMask, static_cast<int>(l))) total += _byLayer[l].size();
  if (total > kSmall) return false;
  for (size_t l = 0; l < _byLayer.size(); ++l)
    if (LayerMask::Contains(layerMask, static_cast<int>(l)))
      for (Collider* c : _byLayer[l]) test(c);
  return true;
}

// ---- synchronisation and stepping ----

namespace {
// A root object's pose is its local pose: the same values as at the last read need no new one.
bool PoseUnchanged(BodySlot* slot) {
  const engine::Transform& t = slot->Object->GetTransform();
  // A parent can move the object without changing its local values, so a child is always read
  // again. Clearing the flag stops an old root pose from matching after the object is detached
  // from its parent.
  if (t.GetParent()) {
    slot->RootPoseKept = false;
    return false;
  }
  const Vector3 p = t.GetLocalPosition(), s = t.GetLocalScale();
  const engine::Quaternion q = t.GetLocalRotation();
  if (slot->RootPoseKept && p == slot->RootPosition && q == slot->RootRotation && s == slot->RootScale) return true;
  slot->RootPoseKept = true;
  slot->RootPosition = p;
  slot->RootRotation = q;
  slot->RootScale = s;
  return false;
}
}  // namespace

void PhysicsWorld::SyncSlot(BodySlot* slot) {
  // Most bodies (walls, waiting pickups, units standing still) did not move since the last step.
  if (PoseUnchanged(slot)) return;
  // The old values are kept because the comparisons below decide how much work is needed: none,
  // caches only, a body move, or new fixtures.
  Vector3 oldPos = slot->Pos, oldScale = slot->Scale;
  float oldC = slot->C, oldS = slot->S;
  ReadPose(slot);
  // Fixture shapes have the scale built in, so a change means making them anew. The body is moved
  // while it is empty, then each collider is attached with the new scale; AttachFixture refreshes
  // the caches, hence the early return.
  if (slot->Scale != oldScale) {
    std::vector<Collider*> colliders = slot->Colliders;
    for (Collider* c : colliders) DetachFixture(c);
    slot->Body->SetTransform(b2Vec2(slot->Pos.x, slot->Pos.z), std::atan2(slot->S, slot->C));
    for (Collider* c : colliders) AttachFixture(c, slot);
    return;
  }
  if (slot->Pos == oldPos && slot->C == oldC && slot->S == oldS) return;
  const bool moved = slot->Pos.x != oldPos.x || slot->Pos.z != oldPos.z;
  // A turn alone moves no fixture of a body that is not simulated and holds only circles on its
  // centre (a spinning pickup): its shapes, bounds and contacts stay as they are.
  const bool turnMovesFixtures = (slot->Rb && !slot->Rb->IsKinematic()) ||
                                 std::any_of(slot->Colliders.begin(), slot->Colliders.end(), [](const Collider* c) {
                                   return c->_size.IsBox || c->_offX != 0 || c->_offZ != 0;
                                 });
  // A change of height alone skips SetTransform, because Box2D knows no height, but UpdateCaches
  // still shifts the colliders' bottom and top.
  if (moved || ((slot->C != oldC || slot->S != oldS) && turnMovesFixtures))
    slot->Body->SetTransform(b2Vec2(slot->Pos.x, slot->Pos.z), std::atan2(slot->S, slot->C));
  UpdateCaches(slot);
}

void PhysicsWorld::SyncTransforms() {
  if (_stepping) return;
  for (size_t i = 0; i < _slots.size(); ++i) SyncSlot(_slots[i].get());
}

void PhysicsWorld::SyncTransform(engine::GameObject& object) {
  if (_stepping) return;
  // Colliders sharing a body sync it more than once; the later passes find no change and return
  // early.
  for (Collider* c : object.GetComponentsInChildren<Collider>(true))
    if (c->_slot) SyncSlot(c->_slot);
  // Covers a Rigidbody with no colliders, which the loop above cannot reach.
  if (auto* rb = object.GetComponent<Rigidbody>(); rb && rb->_slot) SyncSlot(rb->_slot);
}

// Transforms lead before the step and Box2D leads after it: poses and velocities go in, the world
// steps, and the results of dynamic bodies are written back. Transforms are synced even when no
// step follows.
void PhysicsWorld::Simulate(float dt) {
  if (_stepping) return;
  SyncTransforms();
  bool anyDynamic = false;
  for (auto& slot : _slots) {
    if (!slot->Rb || slot->Rb->IsKinematic()) continue;
    Vector3 v = slot->Rb->GetVelocity();
    if (!Finite(v)) v = Vector3{};
    slot->Body->SetLinearVelocity(b2Vec2(v.x, v.z));
    anyDynamic = true;
  }
  // Static and kinematic bodies are given no velocity here, so without a dynamic body a step would
  // move nothing. The negated comparison also rejects a NaN dt.
  if (!anyDynamic || !(dt > 0) || !std::isfinite(dt)) return;
  // While this is set, AddCollider, the sync methods and a nested Simulate return at once, since
  // Box2D's world is locked during Step.
  _stepping = true;
  // The 8 and 3 are Box2D's velocity and position iterations: more of them resolve contacts more
  // exactly but cost more time.
  _world->Step(dt, 8, 3);
  _stepping = false;
  for (auto& slot : _slots) {
    if (!slot->Rb || slot->Rb->IsKinematic()) continue;
    b2Vec2 p = slot->Body->GetPosition();
    b2Vec2 v = slot->Body->GetLinearVelocity();
    // Box2D's y is world z, and the height is carried over from before the step. Storing the
    // result in slot->Pos as well lets the next sync see that the body is already there.
    Vector3 pos{p.x, slot->Pos.y, p.y};
    if (pos != slot->Pos) {
      slot->Object->GetTransform().SetPosition(pos);
      slot->Pos = pos;
      UpdateCaches(slot.get());
    }
    // Contacts may have changed the velocity on the plane, so that part is copied back; the
    // vertical part is unknown to Box2D and stays.
    Vector3 old = slot->Rb->GetVelocity();
    slot->Rb->SetVelocity({v.x, old.y, v.y});
  }
}

// ---- queries ----

bool PhysicsWorld::Passes(const Collider* c, int layerMask) const {
  if (c->_isTrigger && !_queriesHitTriggers) return false;
  return LayerMask::Contains(layerMask, c->GetGameObject().GetLayer());
}

// Sorting by serial makes the result independent of whether the buckets or the tree supplied the
// colliders. Point is the body's position, not the nearest surface point, so Distance can exceed
// the query radius: a sphere of 4.5 touches a circle of radius 1 whose body is 5 away. Entries are
// appended, so callers clear hits first.
void PhysicsWorld::FillHits(std::vector<Hit>& hits, const Vector3& center) {
  std::sort(_found.begin(), _found.end(), [](const Collider* a, const Collider* b) { return a->_serial < b->_serial; });
  for (Collider* c : _found) {
    Hit& h = hits.emplace_back();
    h.Collider = c;
    h.GameObject = &c->GetGameObject();
    h.Transform = &c->GetTransform();
    h.Point = c->_slot->Pos;
    h.Distance = Vector3::Distance(center, h.Point);
  }
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Hit>& hits, int layerMask) {
  hits.clear();
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    engine::Debug::LogWarning("Physics: sphere overlap with an invalid centre or radius; no hits");
    return 0;
  }
  // Both overlap queries share this scratch list, so one must not start while another is still
  // collecting.
  _found.clear();
  // Height is tested as a plain interval and the plane with the full radius, so the volume is an
  // upright cylinder. At radius 2, a collider 2 away on the plane whose bottom is 1.9 above the
  // centre still counts. Touching is a hit.
  const float px = center.x, pz = center.z, bottom = center.y - radius, top = center.y + radius;
  auto test = [&](Collider* c) {
    if (top < c->_yMin || bottom > c->_yMax || !Passes(c, layerMask)) return;
    float dx = px - c->_cx, dz = pz - c->_cz;
    if (!c->_size.IsBox) {
      float rr = radius + c->_size.Radius;
      if (dx * dx + dz * dz > rr * rr) return;
    } else {
      // In the box's own axes the clamp leaves only the part outside the box. With half extents 1
      // and 2 and a local point (4, 1), ex = 3 and ez = 0, so a radius of 3 just touches.
      float lx = c->_c * dx + c->_s * dz, lz = -c->_s * dx + c->_c * dz;
      float ex = lx - std::clamp(lx, -c->_size.HalfX, c->_size.HalfX);
      float ez = lz - std::clamp(lz, -c->_size.HalfZ, c->_size.HalfZ);
      if (ex * ex + ez * ez > radius * radius) return;
    }
    _found.push_back(c);
  };
  // The same test serves both paths, so the tree only narrows down the candidates and cannot
  // change the answer.
  if (!ScanSmallLayers(layerMask, test)) {
    QueryFn cb(test);
    b2AABB aabb;
    aabb.lowerBound.Set(px - radius, pz - radius);
    aabb.upperBound.Set(px + radius, pz + radius);
    _world->QueryAABB(&cb, aabb);
  }
  FillHits(hits, center);
  return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const engine::Quaternion& rotation,
                             std::vector<Hit>& hits, int layerMask) {
  hits.clear();
  if (!Finite(center) || !Finite(halfExtents)) {
    engine::Debug::LogWarning("Physics: box overlap with an invalid centre or size; no hits");
    return 0;
  }
  _found.clear();
  const float ax = std::fabs(halfExtents.x), az = std::fabs(halfExtents.z), ay = std::fabs(halfExtents.y);
  Vector3 f = rotation * Vector3::Forward();
  float len = std::sqrt(f.x * f.x + f.z * f.z);
  // Takes the query's yaw by the same convention as ReadPose, dropping pitch and roll; without a
  // heading the box counts as unturned.
  const float qc = len > 1e-6f ? f.z / len : 1.0f, qs = len > 1e-6f ? -f.x / len : 0.0f;
  const float bottom = center.y - ay, top = center.y + ay;
  auto test = [&](Collider* c) {
    if (top < c->_yMin || bottom > c->_yMax || !Passes(c, layerMask)) return;
    float dx = c->_cx - center.x, dz = c->_cz - center.z;
    if (!c->_size.IsBox) {
      float lx = qc * dx + qs * dz, lz = -qs * dx + qc * dz;
      float ex = lx - std::clamp(lx, -ax, ax), ez = lz - std::clamp(lz, -az, az);
      if (ex * ex + ez * ez > c->_size.Radius * c->_size.Radius) return;
    } else {
      // Separating axes: the two axes of each box.
      const float axes[4][2] = {{qc, qs}, {-qs, qc}, {c->_c, c->_s}, {-c->_s, c->_c}};
      for (auto& u : axes) {
        // Each box's reach along the axis is compared with the distance between centres, and one
        // axis with a gap proves the boxes apart. For unturned boxes of half width 1 and 2, a dx
        // of 3.5 exceeds 1 + 2 and separates them, while exactly 3 still touches.
        float ra = ax * std::fabs(u[0] * qc + u[1] * qs) + az * std::fabs(-u[0] * qs + u[1] * qc);
        float rb = c->_size.HalfX * std::fabs(u[0] * c->_c + u[1] * c->_s) +
                   c->_size.HalfZ * std::fabs(-u[0] * c->_s + u[1] * c->_c);
        if (std::fabs(u[0] * dx + u[1] * dz) > ra + rb) return;
      }
    }
    _found.push_back(c);
  };
  if (!ScanSmallLayers(layerMask, test)) {
    QueryFn cb(test);
    // The upright rectangle around the turned box: at a quarter turn ex becomes az and ez becomes
    // ax.
    float ex = std::fabs(qc) * ax + std::fabs(qs) * az, ez = std::fabs(qs) * ax + std::fabs(qc) * az;
    b2AABB aabb;
    aabb.lowerBound.Set(center.x - ex, center.z - ez);
    aabb.upperBound.Set(center.x + ex, center.z + ez);
    _world->QueryAABB(&cb, aabb);
  }
  FillHits(hits, center);
  return static_cast<int>(hits.size());
}

namespace {
// Fraction runs from 0 at the origin to 1 at the end of the ray, so callers multiply it by
// maxDistance.
struct RayHitRecord {
  Collider* C;
  float Fraction;
  Vector3 Normal;
};
}  // namespace

// Shared by Raycast and RaycastAll: every collider the ray enters, with its fraction along the ray.
// `first` keeps only the nearest (ties to the earlier collider) and clips the search as it goes.
static void CastRay(b2World& world, const Vector3& origin, const Vector3& end, bool first,
                    const std::function<bool(const Collider*)>& passes, std::vector<RayHitRecord>& out) {
  out.clear();
  b2Vec2 p1(origin.x, origin.z), p2(end.x, end.z);
  // Box2D asserts on a ray of zero length, and a vertical ray is just that on the plane, so it is
  // answered from the heights instead.
  if (b2DistanceSquared(p1, p2) < 1e-12f) {
    // Straight up or down: the colliders under the origin, entered through their bottom or top.
    QueryFn cb([&](Collider* c) {
      if (!passes(c)) return;
      float qx, qz;
      if (DistanceToShape(*c, origin.x, origin.z, qx, qz) > 0) return;
      float lo = std::min(origin.y, end.y), hi = std::max(origin.y, end.y);
      if (origin.y >= c->WorldBottom() && origin.y <= c->WorldTop()) return;  // starts inside
      float entry = end.y > origin.y ? c->WorldBottom() : c->WorldTop();
      if (entry < lo || entry > hi) return;
      float span = hi - lo;
      // From height 10 down to 0, a collider with its top at 4 is entered at |4 - 10| / 10 = 0.6.
      float fraction = span > 0 ? std::fabs(entry - origin.y) / span : 0;
      RayHitRecord r{c, fraction, Vector3{0, end.y > origin.y ? -1.0f : 1.0f, 0}};
      // Here and in the slanted case, equal fractions go to the lower serial, so the winner does
      // not depend on the order in which Box2D reports fixtures.
      if (!first)
        out.push_back(r);
      else if (out.empty() || fraction < out[0].Fraction ||
               (fraction == out[0].Fraction && c->Serial() < out[0].C->Serial()))
        out.assign(1, r);
    });
    // A tiny square gives the query some area around the point; the zero-distance test above then
    // decides exactly.
    b2AABB aabb;
    aabb.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
    aabb.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&cb, aabb);
  } else {
    RayFn cb([&](Collider* c, const b2Vec2&, const b2Vec2& normal, float fraction) -> float {
      if (!passes(c)) return -1;
      // Box2D works on the plane only, so the ray's height is worked out where it crosses the
      // collider's outline and compared with its bottom and top there. Going from height 2 to 0, a
      // fraction of 0.5 means height 1. Outside that range the fixture is skipped with -1 and the
      // ray goes on.
      float y = origin.y + (end.y - origin.y) * fraction;
      if (y < c->WorldBottom() || y > c->WorldTop()) return -1;
      RayHitRecord r{c, fraction, Vector3{normal.x, 0, normal.y}};
      if (!first) {
        out.push_back(r);
        return 1;
      }
      if (out.empty() || fraction < out[0].Fraction ||
          (fraction == out[0].Fraction && c->Serial() < out[0].C->Serial()))
        out.assign(1, r);
      // Cuts the ray at the nearest hit so far, so farther fixtures need no visit.
      return out[0].Fraction;
    });
    world.RayCast(&cb, p1, p2);
  }
  std::sort(out.begin(), out.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.Fraction != b.Fraction ? a.Fraction < b.Fraction : a.C->Serial() < b.C->Serial();
  });
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, Hit& hit,
                           int layerMask) {
  // Reset before the checks, so a miss or invalid input leaves an empty Hit and not the previous
  // result.
  hit = Hit{};
  // Kept per thread between calls to reuse its memory; CastRay clears it.
  static thread_local std::vector<RayHitRecord> records;
  Vector3 d = direction.Normalized();
  if (!Finite(origin) || !Finite(d) || d == Vector3{} || !(maxDistance > 0) || !std::isfinite(maxDistance))
    return false;
  Vector3 end = origin + d * maxDistance;
  CastRay(
      *_world, origin, end, true, [&](const Collider* c) { return Passes(c, layerMask); }, records);
  if (records.empty()) return false;
  const RayHitRecord& r = records[0];
  hit.Collider = r.C;
  hit.GameObject = &r.C->GetGameObject();
  hit.Transform = &r.C->GetTransform();
  // d has length 1, so the fraction scales directly to a distance in space: 0.25 of a 20-unit ray
  // is 5.
  hit.Distance = r.Fraction * maxDistance;
  hit.Point = origin + d * hit.Distance;
  hit.Normal = r.Normal;
  return true;
}

// Hits come out from near to far, with equal distances in serial order, because CastRay sorts its
// records. A collider that contains the origin is not among them.
int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::vector<Hit>& hits,
                             int layerMask) {
  hits.clear();
  static thread_local std::vector<RayHitRecord> records;
  Vector3 d = direction.Normalized();
  if (!Finite(origin) || !Finite(d) || d == Vector3{} || !(maxDistance > 0) || !std::isfinite(maxDistance)) return 0;
  Vector3 end = origin + d * maxDistance;
  CastRay(
      *_world, origin, end, false, [&](const Collider* c) { return Passes(c, layerMask); }, records);
  for (const RayHitRecord& r : records) {
    Hit& h = hits.emplace_back();
    h.Collider = r.C;
    h.GameObject = &r.C->GetGameObject();
    h.Transform = &r.C->GetTransform();
    h.Distance = r.Fraction * maxDistance;
    h.Point = origin + d * h.Distance;
    h.Normal = r.Normal;
  }
  return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              Hit& hit, int layerMask) {
  hit = Hit{};
  Vector3 d = direction.Normalized();
  if (!Finite(origin) || !Finite(d) || d == Vector3{} || !(maxDistance > 0) || !std::isfinite(maxDistance) ||
      !(radius >= 0) || !std::isfinite(radius))
    return false;
  Vector3 end = origin + d * maxDistance;
  const float vx = end.x - origin.x, vz = end.z - origin.z;
  if (vx * vx + vz * vz < 1e-12f) return false;  // a vertical cast moves nothing across the plane
  Collider* best = nullptr;
  // Real entry times are at most 1, so the first collider hit always beats this.
  float bestT = 2;
  QueryFn cb([&](Collider* c) {
    if (!Passes(c, layerMask)) return;
    float qx, qz;
    if (DistanceToShape(*c, origin.x, origin.z, qx, qz) <= radius) return;  // touching or overlapping at the start
    float t;
    if (!c->_size.IsBox) {
      // Sweeping a sphere against a circle equals moving a point against a circle grown by the
      // sphere's radius.
      t = SegmentCircle(origin.x, origin.z, vx, vz, c->_cx, c->_cz, c->_size.Radius + radius);
    } else {
      float ox = origin.x - c->_cx, oz = origin.z - c->_cz;
      float lx = c->_c * ox + c->_s * oz, lz = -c->_s * ox + c->_c * oz;
      float lvx = c->_c * vx + c->_s * vz, lvz = -c->_s * vx + c->_c * vz;
      float hx = c->_size.HalfX, hz = c->_size.HalfZ;
      t = -1;
      auto take = [&](float tt) {
        if (tt >= 0 && (t < 0 || tt < t)) t = tt;
      };
      // A box grown by the radius is a rounded rectangle, built here from two rectangles and four
      // corner circles, of which the earliest entry counts. With half extents 1 and radius 0.5, a
      // cast from (-4, 1.2) moving 10 along x misses the first rectangle, enters the second at 0.3
      // and the corner circle at about 0.254, so the corner wins.
      take(SegmentRect(lx, lz, lvx, lvz, -hx - radius, hx + radius, -hz, hz));
      take(SegmentRect(lx, lz, lvx, lvz, -hx, hx, -hz - radius, hz + radius));
      for (float sx : {-hx, hx})
        for (float sz : {-hz, hz}) take(SegmentCircle(lx, lz, lvx, lvz, sx, sz, radius));
    }
    if (t < 0) return;
    // Height is checked at the moment of contact on the plane, with the radius added above and
    // below.
    float y = origin.y + (end.y - origin.y) * t;
    if (y + radius < c->_yMin || y - radius > c->_yMax) return;
    if (t < bestT || (t == bestT && best && c->_serial < best->_serial)) {
      bestT = t;
      best = c;
    }
  });
  // Bounds of the whole sweep, widened by the radius so that colliders beside the path are found
  // too.
  b2AABB aabb;
  aabb.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.z, end.z) - radius);
  aabb.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.z, end.z) + radius);
  _world->QueryAABB(&cb, aabb);
  if (!best) return false;
  // The sphere's centre at contact. The closest point on the collider gives the hit point, and the
  // direction from there to the centre gives the normal.
  float sx = origin.x + vx * bestT, sz = origin.z + vz * bestT;
  float qx, qz;
  DistanceToShape(*best, sx, sz, qx, qz);
  float nx = sx - qx, nz = sz - qz;
  float nl = std::sqrt(nx * nx + nz * nz);
  hit.Collider = best;
  hit.GameObject = &best->GetGameObject();
  hit.Transform = &best->GetTransform();
  hit.Distance = bestT * maxDistance;
  hit.Point = Vector3{qx, origin.y + (end.y - origin.y) * bestT, qz};
  // With a radius of 0 the centre lies on the surface and gives no direction, so the normal points
  // back against the cast. The vertical-cast check above ensures that d has a part on the plane.
  hit.Normal = nl > 1e-6f ? Vector3{nx / nl, 0, nz / nl} : Vector3{-d.x, 0, -d.z}.Normalized();
  return true;
}

}  // namespace physics
