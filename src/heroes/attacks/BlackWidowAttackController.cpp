/*
 * Places a web at the enemy's x and z but the hero's y, then hands it its owner. Without a target
 * or a spawned web the launch ends silently.
 */
#include "heroes/attacks/BlackWidowAttackController.h"

#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

void BlackWidowAttackController::Launch() {
  engine::Transform* target = LaunchTarget(true);
  if (!target) return;
  const engine::Vector3 hero = GetTransform().GetPosition();
  const engine::Vector3 enemy = target->GetPosition();
  FaceHorizontally(enemy);
  net::NetworkObject* web = SpawnNamed(AttackMissile, {enemy.x, hero.y, enemy.z}, engine::Quaternion::Identity());
  if (!web) return;
  AnnounceShot(AttackMissile);
  const float distance = engine::Vector3::Distance(hero, enemy);
  engine::Transform& t = web->GetTransform();
  // The web is unrotated, so this point lies along the default forward axis, not towards the
  // enemy; BlackWidowWeaponArea ignores it.
  if (auto* weapon = web->GetGameObject().GetComponent<IPlayerAttackWeapon>())
    weapon->InitAttackWeapon(RelatedPlayer(), t.GetPosition() + t.Forward() * distance);
}
