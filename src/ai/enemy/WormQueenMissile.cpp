#include "ai/enemy/WormQueenMissile.h"

#include <cmath>

#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/WormQueenEnemyAttack.h"
#include "common/BetterWaitForSeconds.h"
#include "common/Utilities.h"
#include "heroes/EnemyDamageTakenText.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"
#include "platform/physics/LayerMask.h"

void WormQueenMissile::ResetState() {
  _isActive = false;
  _isDying = false;
  _owner = nullptr;
  _closestEnemyTransform = nullptr;
  _attackTimer = net::TickTimer::None();
  _lifeTimeTimer = net::TickTimer::None();
}

void WormQueenMissile::Spawned() {
  const int layer = physics::LayerMask::NameToLayer(_ownerLayer);
  if (layer >= 0) GetGameObject().SetLayer(layer);
  _isActive = true;
  _enemyMaxLife = _health;
  _enemyCurrentLife = _health;
}

void WormQueenMissile::Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) {
  _owner = owner;
  _playerLayer = physics::LayerMask::NameToLayer("Player");
  hits.clear();
  _targetPos = targetPos;
  if (HasStateAuthority()) {
    _lifeTimeTimer = net::TickTimer::CreateFromSeconds(Runner(), _lifeTime);
    _attackTimer = net::TickTimer::CreateFromSeconds(Runner(), _speed);
  }
  _isActive = true;
  Attack();
}

void WormQueenMissile::Attack() {
  if (engine::Transform* hero = _closestEnemyTransform.Get())
    StartCoroutine(AttackRoutine(engine::Ref<engine::Transform>(hero)));
}

void WormQueenMissile::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isActive) return;
  if (_lifeTimeTimer.ExpiredOrNotRunning(Runner())) {
    _isActive = false;
    RPC_DestroyMissile();
    return;
  }
  if (!_attackTimer.ExpiredOrNotRunning(Runner())) return;
  hits.clear();
  const int found = Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _range,
                                                              Object()->InputAuthority(), hits, 1 << _playerLayer);
  _closestEnemyTransform = Utilities::GetClosesTransformInHits(GetTransform(), hits);
  if (found <= 0) return;
  Attack();
  _attackTimer = net::TickTimer::CreateFromSeconds(Runner(), _speed);
}

engine::Routine WormQueenMissile::AttackRoutine(engine::Ref<engine::Transform> hero) {
  if (engine::Transform* h = hero.Get()) {
    const engine::Vector3 d = h->GetPosition() - GetTransform().GetPosition();
    if (d.x != 0 || d.z != 0) GetTransform().SetYaw(std::atan2(d.x, d.z) * 57.2957795f);
  }
  co_await BetterWaitForSeconds::Wait(0.25f);
  engine::Transform* h = hero.Get();
  if (!h || !Object() || !Object()->IsValid() || !Runner()) co_return;
  net::NetworkObject* spit = EnemySpawner::Spawn(Runner(), _attackMissile, GetTransform().GetPosition(),
                                                 engine::Quaternion::Identity(), Object()->InputAuthority());
  if (!spit) co_return;
  OnWormSpat.Raise(this);
  // The queen is credited with the hit (a hero's reflection goes to her), not the worm.
  if (auto* fire = spit->GetGameObject().GetComponent<IEnemyAttackMissile>())
    fire->Fire(_owner.Get(), h->GetPosition());
}

void WormQueenMissile::Damaged(int damage) {
  if (_isActive) RPC_EnemyDamaged(damage);
}

void WormQueenMissile::RPC_EnemyDamaged(int damage) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnemyDamaged, damage)) return;
  if (!_isActive) return;
  if (HasStateAuthority()) {
    _lastDamageTaken = damage;
    _enemyCurrentLife = _enemyCurrentLife.Get() - damage;
  }
  if (_enemyCurrentLife > 0) {
    if (HasStateAuthority() && damage != 0 && !_damageTakenText.empty())
      if (net::NetworkObject* text =
              EnemySpawner::Spawn(Runner(), _damageTakenText, GetTransform().GetPosition() + engine::Vector3{0, 10, 0}))
        if (auto* t = text->GetGameObject().GetComponent<EnemyDamageTakenText>()) t->RPC_InitText(damage);
    return;
  }
  // The killing hit: no number, off the enemy layer at once, then the dying.
  _isActive = false;
  GetGameObject().SetLayer(0);
  _enemyCurrentLife = 0;
  if (HasStateAuthority() && !_isDying) {
    _isDying = true;
    StartCoroutine(Dying());
  }
}

void WormQueenMissile::RPC_DestroyMissile() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_DestroyMissile)) return;
  if (_isDying) return;
  _isDying = true;
  StartCoroutine(Dying());
}

engine::Routine WormQueenMissile::Dying() {
  const net::NetworkId id = Object()->Id();
  co_await engine::WaitForSeconds(2.0f);
  net::NetworkObject* self = Object();
  if (!HasStateAuthority() || !self || !self->IsValid() || self->Id() != id) co_return;
  if (net::NetworkObject* owner = _owner.Get(); owner && owner->IsValid())
    if (auto* queen = owner->GetGameObject().GetComponent<WormQueenEnemyAttack>()) queen->WormDestroyed();
  if (self->Runner()) self->Runner()->Despawn(self);
}
