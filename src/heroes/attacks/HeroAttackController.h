#pragma once
// What every hero attack controller shares: the hero on the same object, its stats, the range
// query around it on the enemy layer, turning it on the ground plane, its attack animation and the
// spawns it makes by template name. Controllers derive from it and implement AttackStart.
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "heroes/IPlayerAttack.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"

class Player;

class HeroAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  using HitList = std::vector<net::LagCompensatedHit>;

  void AttackEnded(const engine::Vector3&) override {}
  Player* RelatedPlayer() const { return _relatedPlayer.Get(); }

  void Spawned() override;

 protected:
  float Stat(Enums::StatTypes stat) const;
  // The hero's Damage stat truncated to an integer (saturating).
  int DamageStat() const;
  // The enemies within the hero's Range around it, for the hero's input authority, into hits.
  int RangeQuery(HitList& hits);
  int SphereQuery(const engine::Vector3& center, float radius, HitList& hits);
  // Turns the hero at once to look at a point on its own height; nothing for a point on the hero.
  void FaceHorizontally(const engine::Vector3& target);
  void PlayAttackAnim();
  float AttackSpeedMultiplier() const;
  // base / the animation's attack-speed multiplier; none when that cannot make a timer.
  std::optional<float> AnimationScaledDelay(float base) const;
  bool InAttackState() const;
  bool HeroMoving() const;
  bool HeroDead() const;
  net::NetworkObject* HeroObject() const;
  net::NetworkObject* SpawnNamed(const std::string& templateName, const engine::Vector3& position,
                                 const engine::Quaternion& rotation);
  // An effect by template name; nothing when none is named.
  net::NetworkObject* SpawnEffect(const std::string& templateName, const engine::Vector3& position,
                                  const engine::Quaternion& rotation);
  void AnnounceAttackStart();
  void AnnounceShot(const std::string& what);

  engine::Ref<Player> _relatedPlayer;
  int _enemyLayerMask = 0;
};
