/*
 * Holds the patrol's expiry as two flags and a timer: SetExpireTimer arms _checkExpire, and the
 * timer running out trades it for _willExpire.
 */
#pragma once
// Treasure patrollers: wander around the local hero until the expiry runs out, then run off.
#include "ai/enemy/EnemyAIBaseState.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/TickTimer.h"

class Player;

class EnemyAIPatrolState : public EnemyAIBaseState {
 public:
  explicit EnemyAIPatrolState(EnemyAIStateMachine* machine) : EnemyAIBaseState(Enums::EnemyAIStates::Patrol, machine) {}
  void Enter() override;
  void UpdateLogic() override;
  void Reset() override;
  void SetExpireTimer(float expireDelay);
  bool CheckPlayersAround();
  bool WillExpire() const { return _willExpire; }

 private:
  void PickPatrolPoint();
  Player* _localPlayer = nullptr;
  engine::Vector3 _nextTargetPos{};
  // Set once the timer has run out; from then on, arriving despawns the enemy instead of picking a
  // new point.
  bool _willExpire = false;
  bool _checkExpire = false;
  net::TickTimer _expireTimer;
  float _expireCountdown = 0;
};
