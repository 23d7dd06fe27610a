#pragma once
// Plays the hero's idle, run, attack and death animations through remote calls, so that every peer
// shows them, and scales the animator's attack and move speeds with the hero's stats; attack
// controllers read the attack-speed multiplier to time their hits.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class Player;
class PlayerSoundController;

class PlayerAnimationController : public net::NetworkBehaviour {
 public:
  engine::Ref<engine::Animator> PlayerAnimator;
  int attackAnimCount = 0;
  bool RandomAttack = false;

  void RPC_PlayIdleAnim();
  void RPC_PlayRunAnim();
  void RPC_PlayAttackAnim();
  void RPCPlayerDeadAnim();
  void RPC_PlayGetHitAnim();
  void StatsChanged(Enums::StatTypes changed);
  // The attack state the next attack plays (advances the fixed sequence).
  std::string NextAttackStateName();

  float AttackSpeedMultiplier() const { return _attackSpeedMultiplier; }
  float MoveSpeedMultiplier() const { return _moveSpeedMultiplier; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  PlayerSoundController* OwnerSound() const;

  engine::Ref<Player> _player;
  float _moveSpeedCap = 1;
  float _defaultAttackSpeedMultiplier = 1;
  float _defaultMoveSpeedMultiplier = 0.5f;
  int _attackAnimNumber = 0;
  float _attackSpeedMultiplier = 1;
  float _moveSpeedMultiplier = 1;
  engine::Subscription _statSubscription;
};
