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
  // A multiplier that cannot make a timer stops the drops (the timer stays off).
  std::optional<float> delay = AnimationScaledDelay(_attackDelayTime);
  _attackDelayTimer = delay ? net::TickTimer::CreateFromSeconds(Runner(), *delay) : net::TickTimer::None();
}

void ShamanAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_attackDelayTimer.Expired(Runner())) return;
  StartDropTimer();
  if (HeroDead()) return;
  net::NetworkObject* area = SpawnNamed(AttackMissile, GetTransform().GetPosition(), engine::Quaternion::Identity());
  if (!area) return;
  AnnounceShot(AttackMissile);
  if (auto* poison = area->GetGameObject().GetComponent<ShamanPoisonArea>()) poison->Init(RelatedPlayer());
}
