#pragma once
// Every hero's state machine (the local human's and each bot's): it turns the move input into
// movement and, whenever the hero stands with an enemy in range, drives the hero kind's attack
// controller at the cadence of its attack speed. The host makes every decision; the states play the
// hero's animations through remote calls. Bots write PlayerMoveDirection from their own machine.
#include <memory>
#include <string>
#include <vector>

#include "heroes/PlayerAttackState.h"
#include "heroes/PlayerBaseState.h"
#include "heroes/PlayerDeadState.h"
#include "heroes/PlayerIdleState.h"
#include "heroes/PlayerMovingState.h"
#include "heroes/PlayerNoneState.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/physics/Rigidbody.h"

class Player;
class PlayerAnimationController;
class SkillStatController;

class PlayerStateMachine : public net::NetworkBehaviour {
 public:
  PlayerStateMachine();
  ~PlayerStateMachine() override;

  engine::Ref<physics::Rigidbody> PlayerRB;
  std::vector<net::LagCompensatedHit> EnemiesAround;
  std::string EnemyLayerMaskName = "Enemy";
  int EnemyLayerMask = 0;
  engine::Vector3 PlayerMoveDirection{};

  bool IsGameStarted() const { return IsSpawned() && _isGameStarted; }
  void SetIsGameStarted(bool started) { _isGameStarted = started; }

  void ChangeState(PlayerBaseState* next);
  PlayerBaseState* GetInitialState() const;
  PlayerBaseState* CurrentState() const { return _currentPlayerState; }
  const std::string& CurrentStateName() const;
  PlayerNoneState* NoneState() const { return _noneState.get(); }
  PlayerIdleState* IdleState() const { return _idleState.get(); }
  PlayerMovingState* MoveState() const { return _moveState.get(); }
  PlayerAttackState* AttackState() const { return _attackState.get(); }
  PlayerDeadState* DeadState() const { return _deadState.get(); }

  void GetPlayerInput();
  bool HasMoveInput() const { return PlayerMoveDirection.x != 0 || PlayerMoveDirection.z != 0; }
  // The enemies within the hero's range into `hits` (cleared first); how many.
  int RangeQuery(std::vector<net::LagCompensatedHit>& hits);
  int EnemiesInRange() { return RangeQuery(EnemiesAround); }
  // Calls the hero's attack controller; false (logged once) when the hero has none.
  bool StartAttack();
  void ReportCannotAttack(const std::string& why);
  void PlayIdleAnimation();
  void QuestsComplete();

  Player* GetPlayer() const { return _player.Get(); }
  bool IsRealPlayer() const;
  SkillStatController* Stats() const { return _stats.Get(); }
  PlayerAnimationController* Animation() const { return _animation.Get(); }

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindComponents();
  void GameStarted();
  void GameEnded();
  void GamePaused(bool paused);

  net::Networked<bool> _isGameStarted{this, false};
  std::unique_ptr<PlayerNoneState> _noneState;
  std::unique_ptr<PlayerIdleState> _idleState;
  std::unique_ptr<PlayerMovingState> _moveState;
  std::unique_ptr<PlayerAttackState> _attackState;
  std::unique_ptr<PlayerDeadState> _deadState;
  PlayerBaseState* _currentPlayerState = nullptr;
  engine::Ref<Player> _player;
  engine::Ref<SkillStatController> _stats;
  engine::Ref<PlayerAnimationController> _animation;
  bool _cannotAttackLogged = false;
  engine::Subscriptions _subscriptions;
};
