#pragma once
// The DetourCrowd of the active navmesh: one crowd agent per NavAgent component, moved in the
// engine's Update phase (before the components' own updates), with the frame's delta time.
//
// Cost control for hundreds of agents: avoidance samples few velocities (low quality), and each
// update gives the full crowd step (path upkeep, steering, avoidance, collisions, moving along the
// mesh) to one of `UpdateGroups` groups of agents in turn. The others coast one update on their
// velocity: they stay in place for the crowd's neighbour search, so the stepped agents still avoid
// them. Path shortcuts by visibility run every `OptimizeGroups`-th step of an agent.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgentParams;
struct dtCrowdAgent;

namespace nav {

class NavAgent;
class NavMesh;

class NavCrowd {
 public:
  struct Settings {
    int MaxAgents = 512;
    float MaxAgentRadius = 1.0f;
    // Neighbours and walls within this many agent radii are avoided (DetourCrowd keeps at most 6).
    float CollisionQueryRangeScale = 6.0f;
    float PathOptimizationRangeScale = 30.0f;
    float SeparationWeight = 2.0f;
    // Velocity planning: adaptive sampling, 1 + Divs x Rings samples per refinement, Depth refinements.
    int AvoidanceDivs = 5;
    int AvoidanceRings = 2;
    int AvoidanceDepth = 1;
    int UpdateGroups = 2;
    int OptimizeGroups = 4;
    // Cost filters for alternative paths: filter 0 is plain, the others weigh each area by
    // 1 + U[0, CostSpread].
    float CostSpread = 1.5f;
    uint32_t FilterSeed = 7;
  };

  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Applies to the next Attach; an engine reset restores the defaults.
  void Configure(const Settings& settings) { _settings = settings; }
  const Settings& GetSettings() const { return _settings; }

  // Sets the crowd up on a mesh and seats every registered agent on it.
  bool Attach(NavMesh* mesh);
  void Detach();
  NavMesh* Mesh() const { return _mesh; }

  void Register(NavAgent* agent);
  void Unregister(NavAgent* agent);
  void Update(float dt);

  size_t RegisteredCount() const { return _agents.size(); }
  int SeatedCount() const;
  static constexpr int FilterCount = 16;
  dtCrowd* Detour() const { return _crowd.get(); }

 private:
  friend class NavAgent;
  void Seat(NavAgent* agent);
  void Unseat(NavAgent* agent);
  void RequestPath(NavAgent* agent);
  void ApplyParams(NavAgent* agent);
  void Halt(NavAgent* agent);
  dtCrowdAgentParams MakeParams(const NavAgent* agent) const;
  bool SnapToMesh(const engine::Vector3& p, engine::Vector3& out, uint32_t& ref, int filter) const;

  Settings _settings;
  std::unique_ptr<dtCrowd> _crowd;
  NavMesh* _mesh = nullptr;
  std::vector<NavAgent*> _agents;
  std::vector<engine::Ref<NavAgent>> _snapshot;  // the agents at the start of an update, kept for its capacity
  std::vector<dtCrowdAgent*> _coasting;
  std::vector<dtCrowdAgent*> _parked;  // agents that may not move: seen by the others, not steered
  uint64_t _updateCount = 0;
};

}  // namespace nav
