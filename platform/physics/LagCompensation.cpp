/*
 * Passes each query to the physics world and converts its hits to the network layer's type. The
 * list queries collect into a shared scratch vector and then copy into the caller's list, while
 * Raycast uses a local hit. The player argument is left unnamed because it does not affect the
 * answer.
 */
#include "platform/physics/LagCompensation.h"

#include "platform/physics/PhysicsWorld.h"

namespace physics {
namespace {

net::LagCompensatedHit ToNet(const Hit& h) {
  net::LagCompensatedHit out;
  out.GameObject = h.GameObject;
  out.Transform = h.Transform;
  out.Point = h.Point;
  out.Normal = h.Normal;
  out.Distance = h.Distance;
  return out;
}

// Replaces the contents of the target list and returns its new size, which the list queries hand
// on as their hit count.
int Convert(const std::vector<Hit>& from, std::vector<net::LagCompensatedHit>& to) {
  to.clear();
  to.reserve(from.size());
  for (const Hit& h : from) to.push_back(ToNet(h));
  return static_cast<int>(to.size());
}

// One vector per thread, whose capacity is kept between queries. Its contents last only until the
// next list query on the same thread, so they must be converted before another one starts.
std::vector<Hit>& Scratch() {
  static thread_local std::vector<Hit> hits;
  return hits;
}

}  // namespace

int LagCompensation::OverlapSphere(const engine::Vector3& center, float radius, net::PlayerRef,
                                   std::vector<net::LagCompensatedHit>& hits, int layerMask) {
  PhysicsWorld::Get().OverlapSphere(center, radius, Scratch(), layerMask);
  return Convert(Scratch(), hits);
}

int LagCompensation::OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                const engine::Quaternion& rotation, net::PlayerRef,
                                std::vector<net::LagCompensatedHit>& hits, int layerMask) {
  PhysicsWorld::Get().OverlapBox(center, halfExtents, rotation, Scratch(), layerMask);
  return Convert(Scratch(), hits);
}

bool LagCompensation::Raycast(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                              net::PlayerRef, net::LagCompensatedHit& hit, int layerMask) {
  Hit h;
  bool found = PhysicsWorld::Get().Raycast(origin, direction, length, h, layerMask);
  // A miss resets the caller's hit, so nothing from an earlier ray remains in it.
  hit = found ? ToNet(h) : net::LagCompensatedHit{};
  return found;
}

int LagCompensation::RaycastAll(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                                net::PlayerRef, std::vector<net::LagCompensatedHit>& hits, int layerMask) {
  PhysicsWorld::Get().RaycastAll(origin, direction, length, Scratch(), layerMask);
  return Convert(Scratch(), hits);
}

}  // namespace physics
