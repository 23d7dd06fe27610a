#pragma once
// Switches a boss between an attack phase (aura on) and an idle phase (aura off, the boss frozen)
// on remote-configured timings. A phase timer that is not running never expires, so without the
// remote timings the boss keeps its phase.
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class EnemyAI;

class EnemyAttackBlocker : public net::NetworkBehaviour {
 public:
  // Host: the boss entered the attack phase (true) or the idle phase (false).
  static inline engine::Event<EnemyAI*, bool> OnPhaseChanged;

  int _attackTime = 0;
  int _idleTime = 0;
  bool _isOnAttackState = false;

  bool IsOnAttackState() const { return _isOnAttackState; }
  bool IsTimerRunning() const { return _timer.IsRunning(); }
  void ChangePhase();

  void Spawned() override;
  void FixedUpdateNetwork() override;

 protected:
  void Start() override;

 private:
  engine::Ref<EnemyAI> _relatedEnemy;
  net::TickTimer _timer;
};
