#include "heroes/attacks/ShamanAttackController.h"

#include "heroes/Player.h"
#include "heroes/attacks/ShamanPoisonArea.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

void ShamanAttackController::Spawned() {
  HeroAttackController::Spawned();
  StartDropTimer();
}

void ShamanAttackController::StartDropTimer() {
  // A multiplier that cannot make a timer (0 or less) means no drops while it lasts.
  std::optional<float> delay = AnimationScaledDelay(_attackDelayTime);
  _attackDelayTimer = delay ? net::TickTimer::CreateFromSeconds(Runner(), *delay) : net::TickTimer::None();
}

void ShamanAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority()) return;
  // No timer yet (no usable multiplier when the hero spawned, e.g. before its stats were laid
  // down): start one as soon as the multiplier allows.
  if (!_attackDelayTimer.IsRunning()) {
    StartDropTimer();
    return;
  }
  if (!_attackDelayTimer.Expired(Runner())) return;
  StartDropTimer();
  if (HeroDead()) return;
  net::NetworkObject* area = SpawnNamed(AttackMissile, GetTransform().GetPosition(), engine::Quaternion::Identity());
  if (!area) return;
  AnnounceShot(AttackMissile);
  if (auto* poison = area->GetGameObject().GetComponent<ShamanPoisonArea>()) poison->Init(RelatedPlayer());
}
