#pragma once
// What the orbiting, charging, bone, hat and beam attacks share, over the common attack helpers: the
// enemies within the hero's range, turning the hero to face a target, the attack delay timer scaled
// by the hero's attack speed (a multiplier not above 0 keeps the base delay), stat reads that never
// let a zero, absent or huge stat become an undefined int, and the hit entries in their two orders.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/PlayerRef.h"
#include "platform/net/TickTimer.h"

class IPlayer;
class PlayerAnimationController;
namespace net {
class NetworkRunner;
}

class AttackTargeting {
 public:
  using HitList = std::vector<net::LagCompensatedHit>;

  // The mask of the "Enemy" layer (0 when the layer is unknown).
  static int EnemyLayerMask();
  // Clears `hits`, then the enemies within the hero's Range of `center` on behalf of `player`.
  static int RangeQuery(net::NetworkRunner* runner, const engine::Vector3& center, const IPlayer* hero,
                        net::PlayerRef player, HitList& hits);
  // Turns `self` about the vertical axis only, to look at the target taken at its own height.
  static void FaceTarget(engine::Transform& self, const engine::Vector3& target);
  // baseSeconds / the hero's attack-speed multiplier; a multiplier that is not above 0 leaves the
  // base delay (never an endless timer).
  static float DelaySeconds(float baseSeconds, const PlayerAnimationController* animation);
  static net::TickTimer DelayTimer(const net::NetworkRunner* runner, float baseSeconds,
                                   const PlayerAnimationController* animation);
  // A stat of the hero, 0 without a hero or stat table.
  static float Stat(const IPlayer* hero, Enums::StatTypes stat);
  // (int) of a stat through the saturating conversion.
  static int StatInt(const IPlayer* hero, Enums::StatTypes stat);
  // The hero's damage truncated to an int.
  static int Damage(const IPlayer* hero) { return StatInt(hero, Enums::StatTypes::Damage); }
  // The fan of the ranged attacks: `forward` turned by `degrees` about the vertical axis.
  static engine::Vector3 RotateYaw(const engine::Vector3& forward, float degrees);
  // Within 90 degrees either side of self's facing (exactly beside is not in front).
  static bool IsTargetInFront(const engine::Transform& self, const engine::Vector3& target);
  // The melee entry: a hittable object's Damaged first, else the enemy's damage entry with the hero
  // as attacker; false when the object has neither.
  static bool StrikeHittableFirst(engine::GameObject* target, const IPlayer* hero, int damage);
  // The enemy's damage entry first, else a hittable object's Damaged.
  static bool StrikeLifeFirst(engine::GameObject* target, const IPlayer* hero, int damage);
  // What the match shows: the hero attacked, a weapon or strike went out.
  static void AnnounceStart(const IPlayer* hero);
  static void AnnounceShot(const IPlayer* hero, const std::string& what);
};
