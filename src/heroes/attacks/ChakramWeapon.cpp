/*
 * Each contact check looks for the nearest target, works out the damage, strikes, and then either
 * turns the chakram towards another enemy or ends its flight. For enemies the damage depends on
 * stacks held by the hero's controller, which also tells which enemy was marked before, so that
 * the infection icon can move along with the mark. The contact check and the jump search share one
 * hit list, and the jump search overwrites it.
 */
#include "heroes/attacks/ChakramWeapon.h"

#include "common/Utilities.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/NoirsanAttackController.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/Rpc.h"

void ChakramWeapon::ResetState() {
  ArrowMissile::ResetState();
  _damageCount = 0;
}

EnemyAIHealhBar* ChakramWeapon::HealthBarOf(net::NetworkObject* enemy) {
  return enemy ? enemy->GetGameObject().GetComponentInChildren<EnemyAIHealhBar>(true) : nullptr;
}

void ChakramWeapon::RPC_EnfectedIcon(EnemyAIHealhBar* enemyAIHealhBar, bool isActive) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_EnfectedIcon, enemyAIHealhBar, isActive)) return;
  net::NetworkObject* owner = _owner.Object();
  // The call reaches every peer, but the icon changes only on the one with input authority over
  // the owner.
  if (!owner || !owner->HasInputAuthority() || !enemyAIHealhBar) return;
  if (engine::GameObject* icon = enemyAIHealhBar->EnfectedObject.Get()) icon->SetActive(isActive);
}

void ChakramWeapon::CheckPlayerHit() {
  Overlap(_missilePlayerDetectionRange, _hits);
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!nearest || GetCharacterControl(nearest)) {
    // The leash is tested only when there is no usable contact, so a target met at its very edge
    // is still struck.
    if (BeyondLeash()) DestroyMissile();
    return;
  }
  _lastContactedEnemy = nearest;
  const int base = _owner.Damage();
  engine::GameObject& target = nearest->GetGameObject();
  if (target.GetComponent<IEnemyHitSource>()) {
    // Without a mark controller or a network object on the target, the count from this chakram's
    // previous hit stands.
    int stacks = _damageCount;
    IPlayer* hero = _owner.Get();
    auto* mark = hero ? hero->GetGO()->GetComponent<NoirsanAttackController>() : nullptr;
    auto* enemy = target.GetComponent<net::NetworkObject>();
    if (mark && enemy) {
      engine::Ref<net::NetworkObject> previous;
      stacks = mark->MarkHit(enemy, previous);
      // The old enemy's icon goes out while its object still exists (a pooled enemy).
      if (mark->DamageCount() == 0) {
        // Off comes before on: were both the same enemy, the reverse order would leave its icon
        // dark.
        if (previous) RPC_EnfectedIcon(HealthBarOf(previous.Get()), false);
        RPC_EnfectedIcon(HealthBarOf(enemy), true);
      }
      _damageCount = stacks;
    }
    AttackHitDispatch::Hit(&target, NoirsanAttackController::StackedDamage(base, stacks), _owner.Object(),
                           AttackHitDispatch::Order::LifeFirst);
  } else {
    AttackHitDispatch::Hit(&target, base, _owner.Object(), AttackHitDispatch::Order::HittableFirst);
  }
  _attackedTargets.emplace_back(nearest);
  SpawnEffect(_attackExplosionEffect, nearest->GetPosition());
  CheckRichocetJumps();
}

void ChakramWeapon::CheckRichocetJumps() {
  // With Ricochet 2, jump counts 0 and 1 pass and 2 ends the flight: two jumps, so three hits at
  // most.
  if (_owner.Stat(Enums::StatTypes::Ricochet) <= static_cast<float>(_currentJumpCount)) {
    DestroyMissile();
    return;
  }
  Overlap(_jumpSearchRange, _hits);
  ++_currentJumpCount;
  engine::Transform* next = Utilities::GetClosestVisibleEnemy(GetTransform(), _hits, _lastContactedEnemy.Get());
  if (!next || GetCharacterControl(next)) {
    DestroyMissile();
    return;
  }
  // Only the course changes here; the next target is struck by a later contact check.
  _targetPosition = next->GetPosition();
  AimAt(_targetPosition);
}
