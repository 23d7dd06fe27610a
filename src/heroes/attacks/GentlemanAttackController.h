#pragma once
// The Gentleman's attack: a fan of hats thrown like boomerangs towards a turning point (int)Range x
// 1.5 in front of the hero, aimed at the nearest enemy in range; the throw is dropped when the hero
// left its attack state during the delay.
#include <string>
#include <vector>

#include "heroes/IPlayerAttack.h"
#include "heroes/attacks/AttackFan.h"
#include "platform/engine/Math.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/TickTimer.h"

class IPlayer;

class GentlemanAttackController : public net::NetworkBehaviour, public IPlayerAttack {
 public:
  std::string AttackMissile = "HatShot";
  float _attackDelayTime = 0.2f;
  int _weapponYaxisAngle = 36;

  void AttackStart() override;
  void AttackEnded(const engine::Vector3&) override {}
  void LaunchMissile();

  // (int)Range x 1.5.
  static float TurningDistance(float range);
  int WeaponCount() const { return _weaponCount; }
  // The yaw offsets of the last throw, in degrees from the hero's facing.
  const std::vector<int>& LastFan() const { return _lastFan; }
  int Throws() const { return _throws; }

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  void AreaControl();

  net::TickTimer _attackDelayTimer;
  std::vector<net::LagCompensatedHit> _hits;
  IPlayer* _relatedPlayer = nullptr;
  AttackFan _fan;
  int _weaponCount = 3;
  std::vector<int> _lastFan;
  int _throws = 0;
  bool _missingTemplateLogged = false;
};
