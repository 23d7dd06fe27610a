/*
 * Carries out the Gorgon's strike on the target that LaunchTarget picks, and counts AttackEnded
 * calls while the FestivalOfDeath stat is above 0.
 */
#include "heroes/attacks/GorgonAttackController.h"

#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

void GorgonAttackController::AttackEnded(const engine::Vector3&) {
  if (Stat(Enums::StatTypes::FestivalOfDeath) > 0) ++_killMonsterCount;
}

void GorgonAttackController::Launch() {
  engine::Transform* target = LaunchTarget(false);
  if (!target) return;
  // Turning comes first, because the spawn rotation and the strike's forward direction below are
  // read from the hero.
  FaceHorizontally(target->GetPosition());
  if (MeleeWeapon.empty()) return;
  net::NetworkObject* weapon = SpawnNamed(MeleeWeapon, GetTransform().GetPosition(), GetTransform().GetRotation());
  if (!weapon) return;
  AnnounceShot(MeleeWeapon);
  if (auto* strike = weapon->GetGameObject().GetComponent<IPlayerAttackWeapon>())
    strike->InitAttackWeapon(RelatedPlayer(), GetTransform().Forward());
}
