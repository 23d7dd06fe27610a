#pragma once
// Captain Hook's attack: volleys of hooks in a fan at the nearest enemy in range; each volley fills
// one of three hook icons, and the volley after the third is one special shot that empties them.
// A volley dropped because the hero left its attack state during the delay leaves the icons as
// they were.
#include <string>
#include <vector>

#include "heroes/attacks/AttackFan.h"
#include "heroes/attacks/HeroAttackController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/net/TickTimer.h"

class CaptainHookAttackController : public HeroAttackController {
 public:
  std::string AttackMissile = "HookShot";
  std::string SpecialAttackMissile = "CaptainHookSpecialShot";
  std::string FireEffect = "HookMuzzleEffect";
  float _attackDelayTime = 0.2f;
  int _specialAttackBatteryReq = 3;
  int _specialAttackCount = 1;
  int _weapponYaxisAngle = 36;

  void AttackStart() override;
  void LaunchMissile();
  void RPC_SpecialShotFill(int battery);

  int Battery() const { return _specialAttackBattery; }
  int WeaponCount() const { return _weaponCount; }
  int SpecialVolleys() const { return _specialVolleys; }
  const AttackFan& Fan() const { return _fan; }
  // The yaw offsets of the last volley's shots from the hero's facing.
  const std::vector<int>& LastFan() const { return _lastFan; }
  // Icons shown now.
  int IconsShown() const;

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  engine::Vector3 MissileStartPosition() const;

  std::vector<engine::Ref<engine::GameObject>> _hookImages;
  engine::Ref<engine::Transform> _hookTransformParent;
  net::TickTimer _attackDelayTimer;
  HitList _hits;
  AttackFan _fan;
  int _weaponCount = 3;
  int _specialAttackBattery = 0;
  int _specialVolleys = 0;
  float _explosionRadius = 1;
  engine::Vector3 _transformRotation{};
  std::vector<int> _lastFan;
};
