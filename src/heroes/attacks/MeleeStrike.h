#pragma once
// What melee strikes share (the Barbarian, the Dragon Knight; Blitz and Migmar too): the target is
// the hit nearest the hero (no sight test) and must still be a valid networked object, the splash
// goes to every other hit, optionally only those in front of the hero, and the running strike is a
// routine that movement cancels: only the latest one started, earlier ones run on.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkObject.h"

class MeleeStrike {
 public:
  using HitList = std::vector<net::LagCompensatedHit>;

  // The hit nearest to `from`, or null.
  static engine::Transform* NearestTarget(const engine::Transform& from, const HitList& hits);
  // The networked object of a target while the simulation holds it, else null.
  static net::NetworkObject* ValidTarget(const engine::Transform* target);
  // The direction from the hero to the point, normalised, against the hero's normalised forward:
  // the dot product above 0 (a zero-length direction counts as 0: not in front).
  static bool IsTargetInFront(const engine::Transform& hero, const engine::Vector3& point);
  // Every live hit whose transform is not the target's, in the query's order.
  static std::vector<engine::Transform*> Others(const HitList& hits, const engine::Transform* target);

  // Starts the strike routine on its component and remembers it as the latest.
  void Start(engine::Component& owner, engine::Routine routine);
  // Stops the latest routine when the move direction has a non-zero x or z; true when it did.
  bool StopOnMove(const engine::Vector3& moveDirection);
  bool IsLatestRunning() const { return _latest.IsRunning(); }

 private:
  engine::RoutineHandle _latest;
};
