/*
 * Runs a planted worm that looks for heroes nearby, spits at the closest one and can itself be
 * killed. Spawned readies its layer, life and bar, then Fire sets the owner and timers. The
 * authority's network tick searches for targets and ends the worm when its lifetime is up. Death
 * by damage or by age ends in Dying, which frees the queen's slot and despawns the worm.
 */
#include "ai/enemy/WormQueenMissile.h"

#include <cmath>

#include "ai/enemy/EnemySpawner.h"
#include "ai/enemy/WormQueenEnemyAttack.h"
#include "common/BetterWaitForSeconds.h"
#include "common/Utilities.h"
#include "heroes/EnemyAIHealhBar.h"
#include "platform/engine/Animator.h"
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
  // A killed worm was moved to layer 0, so a reused one has to be put back on its owner's layer.
  if (layer >= 0) GetGameObject().SetLayer(layer);
  _isActive = true;
  _healtBar = GetGameObject().GetComponentInChildren<EnemyAIHealhBar>(true);
  if (EnemyAIHealhBar* bar = _healtBar.Get()) {
    bar->SetShown(true);
    // The first spawn records the bar's width; a reused worm's bar starts full again.
    if (_healBarWidth < 0)
      _healBarWidth = bar->FillMaxValue();
    else
      bar->ResetSliderSizeDelta(_healBarWidth);
  }
  _enemyMaxLife = _health;
  _enemyCurrentLife = _health;
  if (EnemyAIHealhBar* bar = _healtBar.Get()) bar->InitHealthBar(_enemyMaxLife);
}

// Returns a reference, so the case without an animator needs a static empty string that outlives
// the call.
const std::string& WormQueenMissile::AnimatorState() const {
  static const std::string none;
  auto* animator = GetGameObject().GetComponent<engine::Animator>();
  return animator ? animator->CurrentState() : none;
}

void WormQueenMissile::RPC_PlaySpawnAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlaySpawnAnim)) return;
  if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->Play("Spawn");
}

void WormQueenMissile::RPC_PlayAttackAnim(const engine::Vector3& targetPlayer) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayAttackAnim, targetPlayer)) return;
  const engine::Vector3 d = targetPlayer - GetTransform().GetPosition();
  // Yaw in degrees from the horizontal offset: (1, 0, 1) gives 45 and (1, 0, 0) gives 90. With no
  // horizontal offset the worm keeps its facing.
  if (d.x != 0 || d.z != 0) GetTransform().SetYaw(std::atan2(d.x, d.z) * 57.2957795f);
  if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->Play("Attack");
}

void WormQueenMissile::Fire(net::NetworkObject* owner, const engine::Vector3& targetPos) {
  RPC_PlaySpawnAnim();
  _owner = owner;
  _playerLayer = physics::LayerMask::NameToLayer("Player");
  _hits.clear();
  _targetPos = targetPos;
  if (HasStateAuthority()) {
    _lifeTimeTimer = net::TickTimer::CreateFromSeconds(Runner(), _lifeTime);
    // Starts with a full interval, so the first search comes _speed seconds after firing.
    _attackTimer = net::TickTimer::CreateFromSeconds(Runner(), _speed);
  }
  _isActive = true;
  Attack();
}

// Does nothing until a search in FixedUpdateNetwork has found a hero.
void WormQueenMissile::Attack() {
  if (engine::Transform* hero = _closestEnemyTransform.Get())
    StartCoroutine(AttackRoutine(engine::Ref<engine::Transform>(hero)));
}

void WormQueenMissile::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isActive) return;
  // A timer that is not running counts as expired, so Fire must start it before the worm's first
  // tick. Clearing _isActive keeps later ticks from sending the call again.
  if (_lifeTimeTimer.ExpiredOrNotRunning(Runner())) {
    _isActive = false;
    RPC_DestroyMissile();
    return;
  }
  if (!_attackTimer.ExpiredOrNotRunning(Runner())) return;
  _hits.clear();
  const int found = Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), _range,
                                                              Object()->InputAuthority(), _hits, 1 << _playerLayer);
  _closestEnemyTransform = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  // The attack timer is not restarted when nobody is in range, so the search repeats on each tick
  // until a hero comes near.
  if (found <= 0) return;
  Attack();
  _attackTimer = net::TickTimer::CreateFromSeconds(Runner(), _speed);
}

engine::Routine WormQueenMissile::AttackRoutine(engine::Ref<engine::Transform> hero) {
  if (engine::Transform* h = hero.Get()) RPC_PlayAttackAnim(h->GetPosition());
  co_await BetterWaitForSeconds::Wait(0.25f);
  // The hero may vanish during the wait, hence the Ref; a hero who moved is aimed at where he
  // stands now.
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
  // The authority alone subtracts. With 20 life, hits of 8 leave 12, then 4, then -4, which is set
  // to 0 below.
  if (HasStateAuthority()) {
    _lastDamageTaken = damage;
    _enemyCurrentLife = _enemyCurrentLife.Get() - damage;
  }
  EnemyAIHealhBar* bar = _healtBar.Get();
  if (_enemyCurrentLife > 0) {
    // Shown where the body runs (every peer), so no networked object is spawned for it.
    if (damage != 0 && bar) bar->ShowDamageNumber(damage);
    if (bar) bar->BeginAnimatingLife(_enemyCurrentLife, _enemyMaxLife, _lastDamageTaken);
    return;
  }
  // The killing hit: no number, off the enemy layer at once, then the dying.
  _isActive = false;
  GetGameObject().SetLayer(0);
  _enemyCurrentLife = 0;
  if (HasStateAuthority() && !_isDying) {
    if (bar) {
      bar->BeginAnimatingLife(_enemyCurrentLife, _enemyMaxLife, _lastDamageTaken);
      bar->SetShown(false);
    }
    _isDying = true;
    StartCoroutine(Dying());
  }
}

void WormQueenMissile::RPC_DestroyMissile() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_DestroyMissile)) return;
  // Damage and age can both end the worm. This flag lets one Dying run per peer, so the queen's
  // count drops once per worm.
  if (_isDying) return;
  _isDying = true;
  StartCoroutine(Dying());
}

engine::Routine WormQueenMissile::Dying() {
  if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->Play("Die");
  // The object can be despawned and reused for another worm during the two seconds; comparing ids
  // keeps this coroutine from removing the new one.
  const net::NetworkId id = Object()->Id();
  co_await engine::WaitForSeconds(2.0f);
  net::NetworkObject* self = Object();
  if (!HasStateAuthority() || !self || !self->IsValid() || self->Id() != id) co_return;
  // The queen may have died first; the worm is then despawned without reporting to her.
  if (net::NetworkObject* owner = _owner.Get(); owner && owner->IsValid())
    if (auto* queen = owner->GetGameObject().GetComponent<WormQueenEnemyAttack>()) queen->WormDestroyed();
  if (self->Runner()) self->Runner()->Despawn(self);
}
