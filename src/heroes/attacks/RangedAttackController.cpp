/*
 * Looks for a target at attack start, waits out the delay and launches; LaunchTarget picks anew
 * from the hits of the last range check.
 */
#include "heroes/attacks/RangedAttackController.h"

#include "common/Utilities.h"

void RangedAttackController::AttackStart() {
  AnnounceAttackStart();
  if (RangeQuery(_hits) == 0) return;
  if (!Utilities::GetClosestVisibleEnemy(GetTransform(), _hits)) return;
  PlayAttackAnim();
  if (std::optional<float> delay = AnimationScaledDelay(_attackDelayTime))
    _attackDelayTimer = net::TickTimer::CreateFromSeconds(Runner(), *delay);
}

void RangedAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_attackDelayTimer.Expired(Runner())) return;
  // Cleared before launching, so that one expiry gives one launch and not another on the next
  // tick.
  _attackDelayTimer = net::TickTimer::None();
  Launch();
}

engine::Transform* RangedAttackController::LaunchTarget(bool needsAttackState) {
  if (needsAttackState && !InAttackState()) return nullptr;
  return Utilities::GetClosestVisibleEnemy(GetTransform(), _hits);
}
