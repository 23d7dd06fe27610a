/*
 * The base class decides when to launch; this code turns the hero to the target, takes the
 * volley's angles from the fan and spawns one missile per angle. A missile is rotated first and
 * then initialised, since its target point is worked out from its own forward direction. The first
 * missile that cannot be spawned or launched ends the volley.
 */
#include "heroes/attacks/DefaultRangeAttackContoller.h"

#include <set>

#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/Player.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void DefaultRangeAttackContoller::Spawned() {
  RangedAttackController::Spawned();
  // The fan takes the angle at spawn, so a later change to the field has no effect until the hero
  // spawns again.
  _fan = AttackFan(_weapponYaxisAngle);
}

engine::Vector3 DefaultRangeAttackContoller::MissileStartPosition() const {
  if (engine::Transform* start = GetTransform().Find("MissileStartPosition")) return start->GetPosition();
  return GetTransform().GetPosition();
}

void DefaultRangeAttackContoller::Launch() {
  engine::Transform* target = LaunchTarget(true);
  if (!target) return;
  FaceHorizontally(target->GetPosition());
  _transformRotation = GetTransform().GetEulerAngles();
  const std::vector<int> angles = _fan.NextVolley(Stat(Enums::StatTypes::ExtraShot));
  _weaponCount = static_cast<int>(angles.size());
  if (angles.empty()) return;
  // Measured from the hero rather than from the missile's start: with an enemy 5 away, each
  // missile aims 5 ahead of where it starts.
  const float distance = engine::Vector3::Distance(GetTransform().GetPosition(), target->GetPosition());
  const engine::Vector3 forward = GetTransform().Forward();
  for (int angle : angles) {
    const engine::Vector3 start = MissileStartPosition();
    net::NetworkObject* missile = SpawnNamed(AttackMissile, start, engine::Quaternion::Identity());
    if (!missile) return;  // the template is missing: logged once, nothing more this volley
    // A lone missile flies straight ahead whatever angle the fan gave; in a larger volley each
    // angle turns the hero's facing about the vertical axis.
    const engine::Vector3 direction =
        angles.size() > 1 ? engine::Quaternion::AngleAxis(static_cast<float>(angle), engine::Vector3::Up()) * forward
                          : forward;
    engine::Transform& t = missile->GetTransform();
    t.SetRotation(engine::Quaternion::LookRotation(direction));
    auto* weapon = missile->GetGameObject().GetComponent<IPlayerAttackWeapon>();
    if (!weapon) {
      // Static, so a template name is reported once for all heroes together, not once per hero.
      static std::set<std::string> reported;
      if (reported.insert(AttackMissile).second)
        engine::Debug::LogWarning("{0}: {1} is not a weapon that can be launched yet; it is not launched",
                                  GetGameObject().GetName(), AttackMissile);
      Runner()->Despawn(missile);
      return;
    }
    AnnounceShot(AttackMissile);
    weapon->InitAttackWeapon(RelatedPlayer(), t.GetPosition() + t.Forward() * distance);
  }
}
