/*
 * Keeps what an agent's owner asked for (destination, speed, size, leave to move) and hands it to
 * the crowd the agent is registered with. Setters store a value before pushing it, so an agent
 * without a seat keeps its settings until it is seated. A new destination only raises
 * _searchPending, which the crowd's next update turns into a path request, while halting acts at
 * once. The queries read the live crowd agent when _agentIndex is 0 or more and otherwise fall
 * back to the transform or a straight line.
 */
#include "platform/navigation/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/Navigation.h"

namespace nav {
namespace {
float Horizontal(const float* a, const float* b) {
  float dx = a[0] - b[0], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

NavAgent::NavAgent() : _filter(engine::Random::Range(1, NavCrowd::FilterCount)) {}

void NavAgent::OnEnable() { Navigation::Crowd().Register(this); }

void NavAgent::OnDisable() {
  // Unregister clears _crowd, so a second disable finds null and does nothing.
  if (_crowd) _crowd->Unregister(this);
}

void NavAgent::SetDestination(const engine::Vector3& destination) {
  // Setting the same point every frame costs no search; SearchPath is the way to force one.
  if (_hasDestination && destination == _destination) return;
  _destination = destination;
  _hasDestination = true;
  _searchPending = true;
}

void NavAgent::ClearDestination() {
  _hasDestination = false;
  _searchPending = false;
  _hasRequested = false;
  if (_crowd && _agentIndex >= 0) _crowd->Halt(this);
}

void NavAgent::SearchPath() {
  if (!_hasDestination) return;
  // Raised even when no request can go out now: a stopped or unseated agent then searches once it
  // is able to.
  _searchPending = true;
  if (_crowd && _agentIndex >= 0 && _canMove) _crowd->RequestPath(this);
}

void NavAgent::SetCanMove(bool canMove) {
  if (_canMove == canMove) return;
  _canMove = canMove;
  if (!_crowd || _agentIndex < 0) return;
  // Halt swaps the crowd's move target for a zero velocity, so the old path is gone and resuming
  // needs a new search.
  if (!canMove) {
    _crowd->Halt(this);
  } else if (_hasDestination) {
    // Where the object was moved while stopped, the crowd's next update seats it there again: the
    // last written position stays what the crowd compares against.
    _searchPending = true;
  }
}

void NavAgent::PushParams() {
  if (_crowd) _crowd->ApplyParams(this);
}

void NavAgent::SetMaxSpeed(float speed) {
  // NaN fails the comparison and infinity fails isfinite, so both end as 0, like negative speeds.
  _maxSpeed = speed > 0 && std::isfinite(speed) ? speed : 0;
  PushParams();
}
void NavAgent::SetRadius(float radius) {
  _radius = radius > 0 && std::isfinite(radius) ? radius : 0.01f;
  PushParams();
}
void NavAgent::SetHeight(float height) {
  _height = height > 0 && std::isfinite(height) ? height : 0.01f;
  PushParams();
}
void NavAgent::SetMaxAcceleration(float acceleration) {
  _maxAcceleration = acceleration > 0 && std::isfinite(acceleration) ? acceleration : 0;
  PushParams();
}
void NavAgent::SetAvoidance(bool on) {
  _avoidance = on;
  PushParams();
}
void NavAgent::SetCostFilter(int filter) {
  // Out of range values move to the nearest end: -3 becomes 0 and 20 becomes 15.
  _filter = filter < 0 ? 0 : (filter >= NavCrowd::FilterCount ? NavCrowd::FilterCount - 1 : filter);
  PushParams();
  // The current path was searched with the old costs.
  if (_hasDestination) _searchPending = true;
}

void NavAgent::Teleport(const engine::Vector3& position) {
  GetTransform().SetPosition(position);
  _written = position;
  if (!_crowd || !_crowd->Detour()) return;
  // Seat returns at once for an agent that has a seat, so the old one must go first. Seat also
  // marks a search as pending when there is a destination.
  _crowd->Unseat(this);
  _crowd->Seat(this);
  if (!_canMove) _crowd->Halt(this);
}

bool NavAgent::ReachedEndOfPath() const {
  if (!_crowd || _agentIndex < 0 || !_hasDestination || _searchPending) return false;
  const dtCrowdAgent* ag = _crowd->Detour()->getAgent(_agentIndex);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  return RemainingDistance() <= EndReachedDistance;
}

bool NavAgent::ReachedDestination() const {
  if (!_hasDestination) return false;
  engine::Vector3 p = Position();
  float dx = p.x - _destination.x, dz = p.z - _destination.z;
  return std::sqrt(dx * dx + dz * dz) <= EndReachedDistance;
}

float NavAgent::RemainingDistance() const {
  if (!_hasDestination) return 0;
  engine::Vector3 p = Position();
  float dx = p.x - _destination.x, dz = p.z - _destination.z;
  float straight = std::sqrt(dx * dx + dz * dz);
  if (!_crowd || _agentIndex < 0) return straight;
  const dtCrowdAgent* ag = _crowd->Detour()->getAgent(_agentIndex);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || _searchPending) return straight;
  // Along the corners the crowd steers by, then straight to where the path ends.
  float sum = 0;
  const float* from = ag->npos;
  bool ended = false;
  for (int i = 0; i < ag->ncorners; ++i) {
    const float* corner = &ag->cornerVerts[static_cast<ptrdiff_t>(i) * 3];
    sum += Horizontal(from, corner);
    from = corner;
    // Corners at (3, 4) and (3, 10) from an agent at (0, 0) add 5 and 6, giving 11 when the second
    // is flagged as the end.
    if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) ended = true;
  }
  // The crowd keeps just the next few corners, so on a long winding path this straight tail makes
  // the sum a lower bound.
  if (!ended) sum += Horizontal(from, ag->corridor.getTarget());
  return sum;
}

engine::Vector3 NavAgent::Velocity() const {
  if (!_crowd || _agentIndex < 0 || !_canMove) return {};
  const dtCrowdAgent* ag = _crowd->Detour()->getAgent(_agentIndex);
  return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

engine::Vector3 NavAgent::DesiredVelocity() const {
  if (!_crowd || _agentIndex < 0 || !_canMove) return {};
  const dtCrowdAgent* ag = _crowd->Detour()->getAgent(_agentIndex);
  return {ag->dvel[0], ag->dvel[1], ag->dvel[2]};
}

engine::Vector3 NavAgent::Position() const {
  if (!_crowd || _agentIndex < 0) return GetTransform().GetPosition();
  const dtCrowdAgent* ag = _crowd->Detour()->getAgent(_agentIndex);
  return {ag->npos[0], ag->npos[1], ag->npos[2]};
}

}  // namespace nav
