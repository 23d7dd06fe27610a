#pragma once
// A worm planted by the worm queen: a small minion with its own life that heroes can shoot down.
// For its lifetime it spits at the nearest hero within reach, then it dies; its dying takes 2 s,
// after which the queen may plant another. Its spit credits the queen as the attacker.
#include <string>
#include <vector>

#include "ai/enemy/IEnemyAttackMissile.h"
#include "ai/enemy/IHittable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class EnemyAIHealhBar;

class WormQueenMissile : public net::NetworkBehaviour, public IEnemyAttackMissile, public IHittable {
 public:
  // Host: a worm spat at a hero.
  static inline engine::Event<WormQueenMissile*> OnWormSpat;

  float _range = 2.5f;
  int _health = 20;
  float _speed = 1;
  float _lifeTime = 5;
  std::string _ownerLayer = "Enemy";
  std::string _attackMissile;
  std::string _damageTakenText;

  void Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) override;
  void Damaged(int damage) override;
  void RPC_EnemyDamaged(int damage);
  void RPC_DestroyMissile();
  void RPC_PlaySpawnAnim();
  void RPC_PlayAttackAnim(const engine::Vector3& targetPlayer);

  bool IsActive() const { return _isActive; }
  int CurrentLife() const { return _enemyCurrentLife; }
  EnemyAIHealhBar* HealthBar() const { return _healtBar.Get(); }
  // The animator's state: "Spawn", "Attack" or "Die" (empty before the first).
  const std::string& AnimatorState() const;

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void Attack();
  engine::Routine AttackRoutine(engine::Ref<engine::Transform> hero);
  engine::Routine Dying();

  net::TickTimer _attackTimer;
  net::TickTimer _lifeTimeTimer;
  engine::Vector3 _targetPos{};
  engine::Ref<engine::Transform> _closestEnemyTransform;
  engine::Ref<net::NetworkObject> _owner;
  int _playerLayer = 0;
  bool _isActive = false;
  bool _isDying = false;
  std::vector<net::LagCompensatedHit> _hits;
  engine::Ref<EnemyAIHealhBar> _healtBar;
  float _healBarWidth = -1;
  net::Networked<int> _enemyMaxLife{this, 0};
  net::Networked<int> _enemyCurrentLife{this, 0};
  net::Networked<int> _lastDamageTaken{this, 0};
};
