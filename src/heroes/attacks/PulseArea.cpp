/*
 * Runs an area's pulses and tells listeners when an owner's area opens and closes. TakeOwner
 * stores the owner and raises the opening; FixedUpdateNetwork then pulses on the timer, and
 * Despawned raises the closing for the owner that was announced.
 */
#include "heroes/attacks/PulseArea.h"

#include "heroes/NetworkObjectSelfDestroy.h"
#include "heroes/attacks/AttackQueries.h"
#include "heroes/attacks/AttackTiming.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"

void PulseArea::Spawned() {
  if (std::optional<float> first = FirstPulseDelay())
    _pulseTimer = net::TickTimer::CreateFromSeconds(Runner(), AttackTiming::Wait(*first));
}

void PulseArea::Despawned(net::NetworkRunner*, bool) {
  if (net::NetworkObject* owner = _announcedOwner.Get()) HeroAttackEvents::OnAreaClosed.Raise(owner);
  _announcedOwner.Reset();
}

void PulseArea::ResetState() {
  _owner.Clear();
  _pulseTimer = net::TickTimer::None();
  _pulseCount = 0;
  _announcedOwner.Reset();
}

void PulseArea::TakeOwner(IPlayer* owner) {
  _owner.Set(owner);
  // A repeated initialisation raises no second opening while the announced owner still exists.
  if (_announcedOwner.Get()) return;
  if (net::NetworkObject* obj = _owner.Object()) {
    _announcedOwner = obj;
    HeroAttackEvents::OnAreaOpened.Raise(obj);
  }
}

void PulseArea::SetLifetime(float seconds) {
  if (auto* despawn = GetGameObject().GetComponent<NetworkObjectSelfDestroy>())
    despawn->SetDestroyTimer(AttackTiming::Wait(seconds));
}

void PulseArea::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_owner || !_pulsePeriod) return;
  // A timer that is not running counts as due, so an area without a first delay pulses on its
  // first tick with an owner.
  if (!_pulseTimer.ExpiredOrNotRunning(Runner())) return;
  _pulseTimer = net::TickTimer::CreateFromSeconds(Runner(), *_pulsePeriod);
  Pulse();
}

void PulseArea::Pulse() {
  ++_pulseCount;
  AttackQueries::Sphere(Runner(), GetTransform().GetPosition(), _attackRange, Object()->InputAuthority(), _hits);
  // Read once per pulse, so everything hit by it is dealt the same figure.
  const int damage = _owner.Damage();
  net::NetworkObject* attacker = _owner.Object();
  for (const net::LagCompensatedHit& hit : _hits)
    AttackHitDispatch::Pulse(hit.GameObject.Get(), damage, attacker, PulseDebuff(), DebuffSeconds, PulseRule());
}
