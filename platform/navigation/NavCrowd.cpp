/*
 * Runs one DetourCrowd for the registered agents. Attach builds it on a mesh and seats the agents;
 * each Update then re-seats moved agents and requests paths, picks who takes a full step, runs the
 * crowd and copies positions and yaw back to the transforms. An agent without a seat has
 * _agentIndex -1 and is tried again at every update. The mesh is held by plain pointer, so Detach,
 * or an Attach to another mesh, must come before it is destroyed.
 */
#include "platform/navigation/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"

namespace nav {
namespace {

// Visibility shortcuts are left out because Update adds them on chosen steps; obstacle avoidance
// is added per agent.
constexpr unsigned char kBaseFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
// A transform this far from where the crowd last put it was moved by other code.
constexpr float kMovedThreshold = 1e-3f;

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavCrowd::NavCrowd() = default;
NavCrowd::~NavCrowd() = default;

bool NavCrowd::Attach(NavMesh* mesh) {
  // Agent indices belong to the old crowd, so they are dropped first. A refused mesh therefore
  // leaves the agents registered but unseated.
  Detach();
  if (!mesh || !mesh->IsValid()) return false;
  auto crowd = std::make_unique<dtCrowd>();
  if (!crowd->init(std::max(1, _settings.MaxAgents), _settings.MaxAgentRadius, mesh->Detour())) {
    engine::Debug::LogError("Navigation: the crowd could not be set up on the navmesh");
    return false;
  }
  // Starts from Detour's own values and replaces just the three sampling numbers. Set 0 is the one
  // MakeParams gives to the agents.
  dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
  p.adaptiveDivs = static_cast<unsigned char>(std::clamp(_settings.AvoidanceDivs, 1, 32));
  p.adaptiveRings = static_cast<unsigned char>(std::clamp(_settings.AvoidanceRings, 1, 4));
  p.adaptiveDepth = static_cast<unsigned char>(std::clamp(_settings.AvoidanceDepth, 1, 5));
  crowd->setObstacleAvoidanceParams(0, &p);

  // A fixed seed gives the same costs again when the crowd is attached anew. With CostSpread 1.5
  // the varied costs lie between 1 and 2.5; none falls below 1, which Detour's path search
  // heuristic relies on.
  std::mt19937 rng(_settings.FilterSeed);
  std::uniform_real_distribution<float> spread(0.0f, std::max(0.0f, _settings.CostSpread));
  for (int i = 0; i < FilterCount; ++i) {
    dtQueryFilter* f = crowd->getEditableFilter(i);
    f->setIncludeFlags(NavMesh::WalkFlag);
    f->setExcludeFlags(0);
    for (int a = 0; a < mesh->CostAreas(); ++a) f->setAreaCost(a, i == 0 ? 1.0f : 1.0f + spread(rng));
  }
  // Both members must be set before seating: Seat does nothing without _crowd, and SnapToMesh
  // fails without _mesh.
  _crowd = std::move(crowd);
  _mesh = mesh;
  for (NavAgent* a : _agents) Seat(a);
  return true;
}

void NavCrowd::Detach() {
  for (NavAgent* a : _agents) a->_agentIndex = -1;
  _crowd.reset();
  _mesh = nullptr;
}

void NavCrowd::Register(NavAgent* agent) {
  // An agent listed twice would be coasted and written back twice in one update.
  if (std::find(_agents.begin(), _agents.end(), agent) != _agents.end()) return;
  _agents.push_back(agent);
  agent->_crowd = this;
  Seat(agent);
}

void NavCrowd::Unregister(NavAgent* agent) {
  Unseat(agent);
  std::erase(_agents, agent);
  // Update compares this pointer with itself, which is how an agent unregistered by a search
  // notice is passed over in the same update.
  agent->_crowd = nullptr;
}

int NavCrowd::SeatedCount() const {
  return static_cast<int>(
      std::count_if(_agents.begin(), _agents.end(), [](NavAgent* a) { return a->_agentIndex >= 0; }));
}

bool NavCrowd::SnapToMesh(const engine::Vector3& p, engine::Vector3& out, uint32_t& ref, int) const {
  return _mesh && _mesh->NearestPoint(p, out, &ref);
}

// Acceleration is multiplied by the group count to make up for the skipped steps: 20 with 2 groups
// becomes 40, so speed builds up at about the same rate over time.
dtCrowdAgentParams NavCrowd::MakeParams(const NavAgent* agent) const {
  dtCrowdAgentParams p{};
  p.radius = agent->_radius;
  p.height = agent->_height;
  // Velocity changes only on an agent's own steps.
  p.maxAcceleration = agent->_maxAcceleration * static_cast<float>(std::max(1, _settings.UpdateGroups));
  p.maxSpeed = agent->_maxSpeed;
  // Both ranges scale with the radius: at 0.5 the defaults give 3 for collisions and 15 for path
  // shortcuts.
  p.collisionQueryRange = agent->_radius * _settings.CollisionQueryRangeScale;
  p.pathOptimizationRange = agent->_radius * _settings.PathOptimizationRangeScale;
  p.separationWeight = _settings.SeparationWeight;
  p.updateFlags = kBaseFlags | (agent->_avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(std::clamp(agent->_filter, 0, FilterCount - 1));
  p.userData = const_cast<NavAgent*>(agent);
  return p;
}

void NavCrowd::ApplyParams(NavAgent* agent) {
  if (!_crowd || agent->_agentIndex < 0) return;
  dtCrowdAgentParams p = MakeParams(agent);
  _crowd->updateAgentParameters(agent->_agentIndex, &p);
}

void NavCrowd::Seat(NavAgent* agent) {
  if (!_crowd || agent->_agentIndex >= 0) return;
  engine::Vector3 pos = agent->GetTransform().GetPosition();
  engine::Vector3 on;
  uint32_t ref = 0;
  // Failure leaves _agentIndex at -1, so Update tries again. _seatWarned is shared by both
  // messages and cleared by a successful seating, so each spell without a seat logs once.
  if (!SnapToMesh(pos, on, ref, agent->_filter)) {
    if (!agent->_seatWarned)
      engine::Debug::LogWarning("Navigation: '{0}' has no navmesh to stand on", agent->GetGameObject().GetName());
    agent->_seatWarned = true;
    return;
  }
  dtCrowdAgentParams p = MakeParams(agent);
  float at[3] = {on.x, on.y, on.z};
  int idx = _crowd->addAgent(at, &p);
  if (idx < 0) {
    // Retried every update; said once.
    if (!agent->_seatWarned)
      engine::Debug::LogError("Navigation: the crowd is full ({0} agents); '{1}' does not move", _settings.MaxAgents,
                              agent->GetGameObject().GetName());
    agent->_seatWarned = true;
    return;
  }
  agent->_seatWarned = false;
  agent->_agentIndex = idx;
  // The transform's own position is stored, not the snapped one. Otherwise a stopped agent
  // standing off the mesh would look moved at every update and be re-seated each time.
  agent->_written = pos;
  // The new crowd agent has no target yet, so an earlier request no longer counts.
  agent->_hasRequested = false;
  if (agent->_hasDestination) agent->_searchPending = true;
}

void NavCrowd::Unseat(NavAgent* agent) {
  if (_crowd && agent->_agentIndex >= 0) _crowd->removeAgent(agent->_agentIndex);
  agent->_agentIndex = -1;
}

void NavCrowd::Halt(NavAgent* agent) {
  if (!_crowd || agent->_agentIndex < 0) return;
  float zero[3] = {0, 0, 0};
  _crowd->requestMoveVelocity(agent->_agentIndex, zero);
  dtCrowdAgent* ag = _crowd->getEditableAgent(agent->_agentIndex);
  // The velocities are cleared by hand because a parked agent gets no step in which to slow down,
  // and its neighbours read them when they avoid it.
  std::fill(ag->vel, ag->vel + 3, 0.0f);
  std::fill(ag->nvel, ag->nvel + 3, 0.0f);
  std::fill(ag->dvel, ag->dvel + 3, 0.0f);
}

void NavCrowd::RequestPath(NavAgent* agent) {
  // Restarted before the notice, so the wait begins anew even if no request follows.
  agent->_repathTimer = agent->RepathRate;
  // The handler may destroy the agent; the Ref shows that afterwards, where the raw pointer could
  // not.
  engine::Ref<NavAgent> alive(agent);
  agent->OnBeforePathSearch.Raise();
  // The notice may have stopped, moved or removed the agent.
  if (!alive || agent->_agentIndex < 0 || !agent->_hasDestination || !agent->_canMove) return;
  const dtCrowdAgent* ag = _crowd->getAgent(agent->_agentIndex);
  // Halt leaves the target in the velocity state, so a halted agent counts as having no path and
  // is searched for again.
  bool failed = ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY;
  bool changed = !agent->_hasRequested || agent->_searchPending ||
                 engine::Vector3::Distance(agent->_destination, agent->_requested) > 1e-3f;
  if (!failed && !changed) return;
  engine::Vector3 on;
  uint32_t ref = 0;
  // A pending flag stays raised here, so the next update tries again; it is lowered only once a
  // request has gone out.
  if (!SnapToMesh(agent->_destination, on, ref, agent->_filter)) return;
  float at[3] = {on.x, on.y, on.z};
  _crowd->requestMoveTarget(agent->_agentIndex, ref, at);
  agent->_requested = agent->_destination;
  agent->_hasRequested = true;
  agent->_searchPending = false;
}

void NavCrowd::Update(float dt) {
  // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
  if (!_crowd || !(dt > 0) || !std::isfinite(dt)) return;
  ++_updateCount;
  // Search notices raised in this loop may register, remove or destroy agents, which would upset
  // iteration over _agents itself.
  _snapshot.assign(_agents.begin(), _agents.end());
  for (auto& ref : _snapshot) {
    NavAgent* a = ref.Get();
    if (!a || a->_crowd != this) continue;
    if (a->_agentIndex < 0) {
      Seat(a);
      if (a->_agentIndex < 0) continue;
    }
    engine::Vector3 pos = a->GetTransform().GetPosition();
    // Only x and z count, so other code may change the height without causing a new seat.
    if (HorizontalDistance(pos, a->_written) > kMovedThreshold) {
      Unseat(a);
      Seat(a);
      if (a->_agentIndex < 0) continue;
      if (!a->_canMove) Halt(a);
    }
    if (!a->_canMove || !a->_hasDestination) continue;
    a->_repathTimer -= dt;
    if (a->_searchPending || a->_repathTimer <= 0) RequestPath(a);
  }

  // Round-robin: which agents get the full step this update, and which of those shorten their path.
  const uint64_t groups = static_cast<uint64_t>(std::max(1, _settings.UpdateGroups));
  const uint64_t optGroups = static_cast<uint64_t>(std::max(1, _settings.OptimizeGroups));
  _coasting.clear();
  _parked.clear();
  for (NavAgent* a : _agents) {
    if (a->_agentIndex < 0) continue;
    dtCrowdAgent* ag = _crowd->getEditableAgent(a->_agentIndex);
    if (!a->_canMove) {
      // A stopped agent (an enemy that strikes, a paused one) costs the crowd nothing but stays in
      // its neighbour grid, so the others still steer around it.
      if (ag->state == DT_CROWDAGENT_STATE_WALKING) {
        ag->state = DT_CROWDAGENT_STATE_OFFMESH;
        _parked.push_back(ag);
      }
      continue;
    }
    // With 2 groups, agent 3 has slot 8 in update 5 and takes the full step, then slot 9 in update
    // 6 and coasts. With 4 optimize groups, (8 / 2) % 4 is 0, so that step also shortens the path;
    // the next to do so is slot 16, four steps later.
    uint64_t slot = static_cast<uint64_t>(a->_agentIndex) + _updateCount;
    if (slot % groups != 0 && ag->state == DT_CROWDAGENT_STATE_WALKING) {
      // The crowd skips agents that are not walking but keeps them in its neighbour grid.
      ag->state = DT_CROWDAGENT_STATE_OFFMESH;
      _coasting.push_back(ag);
      continue;
    }
    unsigned char flags = kBaseFlags;
    if (a->_avoidance) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if ((slot / groups) % optGroups == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
    ag->params.updateFlags = flags;
  }

  _crowd->update(dt, nullptr);

  // The off-mesh state is only a marker for the call above. Left in place, it would keep these
  // agents from being stepped again.
  for (dtCrowdAgent* ag : _parked) ag->state = DT_CROWDAGENT_STATE_WALKING;
  for (dtCrowdAgent* ag : _coasting) {
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // Plain extrapolation: speed 3 over 0.02 seconds moves the agent 0.06. Height and mesh borders
    // are left to its next full step.
    ag->npos[0] += ag->vel[0] * dt;
    ag->npos[2] += ag->vel[2] * dt;
  }

  // Stopped agents are not written back, so other code can move them; the next update notices the
  // difference from _written.
  for (NavAgent* a : _agents) {
    if (a->_agentIndex < 0 || !a->_canMove) continue;
    const dtCrowdAgent* ag = _crowd->getAgent(a->_agentIndex);
    engine::Transform& t = a->GetTransform();
    engine::Vector3 cur = t.GetPosition();
    engine::Vector3 next{ag->npos[0], cur.y, ag->npos[2]};
    if (next != cur) t.SetPosition(next);
    a->_written = next;
    if (a->EnableRotation) {
      float vx = ag->vel[0], vz = ag->vel[2];
      // Below a speed of 0.05 (0.0025 squared) the yaw is held, since the direction of so small a
      // velocity is mostly noise. atan2(vx, vz) gives 0 degrees along +z and 90 along +x.
      if (vx * vx + vz * vz > 0.0025f) {
        engine::Quaternion target = engine::Quaternion::Euler(0, std::atan2(vx, vz) * engine::Mathf::Rad2Deg, 0);
        t.SetRotation(engine::Quaternion::RotateTowards(t.GetRotation(), target, a->RotationSpeed * dt));
      }
    }
  }
}

}  // namespace nav
