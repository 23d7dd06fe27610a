/*
 * Starts a tick timer on spawn and lets the state authority despawn the object once it has run
 * out.
 */
#include "heroes/NetworkObjectSelfDestroy.h"

#include "platform/engine/Tweening.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void NetworkObjectSelfDestroy::Spawned() {
  SetTimer();
  isInited = true;
  if (isScalingToEnd) ScaleObject();
}

void NetworkObjectSelfDestroy::SetDestroyTimer(float seconds) {
  selfDestroyTime = seconds;
  SetTimer();
}

// Before the object has a runner this does nothing, so SetDestroyTimer then just stores the
// seconds and Spawned starts the timer with them.
void NetworkObjectSelfDestroy::SetTimer() {
  if (Runner()) _destroyTimer = net::TickTimer::CreateFromSeconds(Runner(), selfDestroyTime);
}

void NetworkObjectSelfDestroy::Init(const engine::Vector3& position) { GetTransform().SetPosition(position); }

void NetworkObjectSelfDestroy::ScaleObject() {
  engine::tween::Scale(GetTransform(), 0.0f, selfDestroyTime).SetEase(destroyCurve);
}

void NetworkObjectSelfDestroy::FixedUpdateNetwork() {
  // A timer that is not running counts as expired below, so isInited keeps the object from being
  // despawned before Spawned has set it.
  if (!HasStateAuthority() || !isInited) return;
  if (_destroyTimer.Get().ExpiredOrNotRunning(Runner())) Runner()->Despawn(Object());
}
