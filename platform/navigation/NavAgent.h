#pragma once
// A path-following agent: one DetourCrowd agent for a hero, enemy or summon. The crowd moves it in
// the engine's Update phase and writes its position (x and z; the transform keeps its own height)
// and, when rotation is on, its yaw back to the transform.
//
// Path searches: a new destination is searched at the next crowd update, and every RepathRate
// seconds the agent raises OnBeforePathSearch (so its owner can move the destination) and searches
// again when the destination changed. A transform moved by other code re-seats the agent there, as
// Teleport does.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace nav {

class NavCrowd;

class NavAgent : public engine::Component {
 public:
  NavAgent();

  void SetDestination(const engine::Vector3& destination);
  const engine::Vector3& GetDestination() const { return _destination; }
  bool HasDestination() const { return _hasDestination; }
  // Stops at once and forgets the destination.
  void ClearDestination();
  // Searches now (raising OnBeforePathSearch first) instead of at the next repath.
  void SearchPath();

  // False stops the agent where it stands and keeps its destination; true resumes toward it.
  bool CanMove() const { return _canMove; }
  void SetCanMove(bool canMove);

  float GetMaxSpeed() const { return _maxSpeed; }
  void SetMaxSpeed(float speed);
  float GetRadius() const { return _radius; }
  void SetRadius(float radius);
  float GetHeight() const { return _height; }
  void SetHeight(float height);
  float GetMaxAcceleration() const { return _maxAcceleration; }
  void SetMaxAcceleration(float acceleration);
  float EndReachedDistance = 0.2f;
  float RepathRate = 0.5f;  // seconds
  bool EnableRotation = true;
  float RotationSpeed = 360.0f;  // degrees per second
  bool GetAvoidance() const { return _avoidance; }
  void SetAvoidance(bool on);
  // The agent's cost filter (1..15 vary the cost of the mesh's areas); drawn at random when the agent
  // is created.
  int GetCostFilter() const { return _filter; }
  void SetCostFilter(int filter);

  // Moves the object and re-seats the agent at the nearest mesh point, keeping the destination.
  void Teleport(const engine::Vector3& position);

  bool IsOnMesh() const { return _agentIndex >= 0; }
  // Within EndReachedDistance of where the current path ends (which may fall short of the
  // destination when it cannot be reached).
  bool ReachedEndOfPath() const;
  // Within EndReachedDistance of the destination, on the ground plane.
  bool ReachedDestination() const;
  // Along the path still to walk; 0 without a destination.
  float RemainingDistance() const;
  engine::Vector3 Velocity() const;
  engine::Vector3 DesiredVelocity() const;
  // The crowd agent's position (on the mesh).
  engine::Vector3 Position() const;

  engine::Event<> OnBeforePathSearch;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavCrowd;
  void PushParams();

  engine::Vector3 _destination{};
  engine::Vector3 _requested{};
  bool _hasDestination = false;
  bool _hasRequested = false;
  bool _searchPending = false;
  bool _canMove = true;
  bool _avoidance = true;
  float _maxSpeed = 3.5f;
  float _radius = 0.5f;
  float _height = 2.0f;
  float _maxAcceleration = 20.0f;
  int _filter = 0;
  float _repathTimer = 0;
  engine::Vector3 _written{};
  int _agentIndex = -1;
  bool _seatWarned = false;
  NavCrowd* _crowd = nullptr;
};

}  // namespace nav
