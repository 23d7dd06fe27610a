/*
 * A repeating timer gates the attack, and each network tick runs through the checks from cheapest
 * to dearest: standing still, timer due, match active, and last the physics query for enemies.
 * Only a tick that passes them all calls the attack component and restarts the timer.
 */
#include "heroes/PlayerAttackController.h"

#include "common/AppConstants.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/IPlayerAttack.h"
#include "heroes/PlayerMovementController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"

void PlayerAttackController::Spawned() {
  // Starting the timer here keeps the first attack at least one full period after the spawn.
  PlayerAttackTimer = net::TickTimer::CreateFromSeconds(Runner(), AttackPeriod);
  IPlayerAttackController = GetComponent<IPlayerAttack>();
  PlayerMovementController = GetComponent<::PlayerMovementController>();
  _attackCount = 0;
  _hits.reserve(8);
}

bool PlayerAttackController::EnemyInRange() {
  auto* stats = GetComponent<SkillStatController>();
  const float range = stats ? stats->GetStatValue(Enums::StatTypes::Range) : 0.0f;
  // Written as a negated comparison so that NaN is refused along with zero and negative ranges; a
  // hero without stats has range 0 and finds nobody.
  if (!(range > 0)) return false;
  const int mask = physics::LayerMask::GetMask(GromvarConstants::AppConstants::EnemyLayerName);
  // The query is lag compensated for the hero's input authority, so hits match what that player
  // saw.
  return Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), range, Object()->InputAuthority(),
                                                   _hits, mask) > 0;
}

void PlayerAttackController::FixedUpdateNetwork() {
  if (!PlayerMovementController || PlayerMovementController->IsMoving) return;
  if (!PlayerAttackTimer.ExpiredOrNotRunning(Runner())) return;
  // Fixed-rate attacks only in a running match and only at an enemy: no swings at nothing before
  // the start or with no enemy around.
  if (!HeroMatchContext::IsGameActive() || !EnemyInRange()) return;
  if (IPlayerAttack* attack = IPlayerAttackController.Get()) {
    attack->AttackStart();
    ++_attackCount;
  }
  // Restarts even when no attack component was found; only the count depends on one.
  PlayerAttackTimer = net::TickTimer::CreateFromSeconds(Runner(), AttackPeriod);
}
