#pragma once
// The damage area every pulsing hero area shares (poison cloud, web, Shaman's area): the owner from
// its initialisation, a pulse timer, a reach, and at each pulse every enemy inside takes a debuff
// and the owner's damage. Its life is its object's timed despawn (NetworkObjectSelfDestroy), which
// an area may set from a stat. Only the host pulses; an area without owner or period never pulses.
#include <optional>
#include <vector>

#include "common/Enums.h"
#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/WeaponOwner.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/TickTimer.h"

class PulseArea : public net::NetworkBehaviour, public IPlayerAttackWeapon {
 public:
  static constexpr float DebuffSeconds = 3;

  IPlayer* Owner() const { return _owner.Get(); }
  float AttackRange() const { return _attackRange; }
  // The template's reach (areas whose stats do not set it).
  void SetAttackRange(float range) { _attackRange = range; }
  // Seconds between pulses; none when the area does not pulse.
  std::optional<float> PulsePeriod() const { return _pulsePeriod; }
  int PulseCount() const { return _pulseCount; }

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  virtual Enums::DebuffTypes PulseDebuff() const = 0;
  virtual AttackHitDispatch::PulseRule PulseRule() const = 0;
  // The first pulse comes this long after the spawn (none: at the first tick once initialised).
  virtual std::optional<float> FirstPulseDelay() const { return std::nullopt; }

  // Takes the owner and announces the area as the owner's.
  void TakeOwner(IPlayer* owner);
  // The object's timed despawn after these seconds (a stat value; 0 or less: at the next tick).
  void SetLifetime(float seconds);
  void Pulse();

  WeaponOwner _owner;
  float _attackRange = 0.5f;
  std::optional<float> _pulsePeriod = 1.0f;
  net::TickTimer _pulseTimer;
  std::vector<net::LagCompensatedHit> _hits;
  int _pulseCount = 0;

 private:
  engine::Ref<net::NetworkObject> _announcedOwner;
};
