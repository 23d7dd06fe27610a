/*
 * An attack start only checks that a visible enemy is in range, plays the animation and arms a
 * tick timer. When a network tick finds it expired, the range is searched afresh, the hero turns
 * to the closest hit, and a fan of hats is spawned around that facing. Each hat is placed and
 * rotated before it is initialised, because its target point is computed from its own position and
 * direction.
 */
#include "heroes/attacks/GentlemanAttackController.h"

#include "common/Utilities.h"
#include "heroes/IPlayer.h"
#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/attacks/AttackTargeting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

float GentlemanAttackController::TurningDistance(float range) {
  // The range is cut to a whole number first: 3.9 becomes 3 and gives 4.5, not 5.85.
  return static_cast<float>(engine::TruncToInt(range)) * 1.5f;
}

void GentlemanAttackController::ResetState() {
  _attackDelayTimer = net::TickTimer::None();
  _weaponCount = 3;
  _lastFan.clear();
  _throws = 0;
}

void GentlemanAttackController::Spawned() {
  _relatedPlayer = GetComponent<IPlayer>();
  _fan = AttackFan(_weapponYaxisAngle);
  _hits.reserve(16);
}

void GentlemanAttackController::AttackStart() {
  AttackTargeting::AnnounceStart(_relatedPlayer);
  AreaControl();
}

void GentlemanAttackController::AreaControl() {
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  // No timer is armed without a visible enemy, so this start throws nothing.
  if (!Utilities::GetClosestVisibleEnemy(GetTransform(), _hits)) return;
  if (PlayerAnimationController* anim = _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr)
    anim->RPC_PlayAttackAnim();
  _attackDelayTimer = AttackTargeting::DelayTimer(Runner(), _attackDelayTime,
                                                  _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr);
}

void GentlemanAttackController::FixedUpdateNetwork() {
  if (!_attackDelayTimer.Expired(Runner())) return;
  // Cleared before the launch, so a launch that gives up below is not tried again on the next
  // tick.
  _attackDelayTimer = net::TickTimer::None();
  LaunchMissile();
}

void GentlemanAttackController::LaunchMissile() {
  PlayerStateMachine* machine = _relatedPlayer ? _relatedPlayer->StateMachine() : nullptr;
  // A hero that left the attack state during the delay drops the throw.
  if (!machine || machine->CurrentState() != machine->AttackState()) return;
  // Searched again because enemies may have moved, entered or left since the attack began; the
  // hits from the start are overwritten.
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  engine::Transform* target = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!target) return;
  AttackTargeting::FaceTarget(GetTransform(), target->GetPosition());
  const float dist = TurningDistance(AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::Range));
  // The ranged fan: a single hat makes later fans open from the facing to one side.
  const std::vector<int> angles = _fan.NextVolley(AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::ExtraShot));
  _weaponCount = static_cast<int>(angles.size());
  if (!engine::Templates::Has(AttackMissile)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Hat template '{0}' is missing", AttackMissile);
    _missingTemplateLogged = true;
    return;
  }
  // Holds the angles of hats that really spawned, so it can end up shorter than _weaponCount.
  _lastFan.clear();
  ++_throws;
  // Read once after the turn, so all the hats spread from the same facing.
  const engine::Vector3 forward = GetTransform().Forward();
  for (int i = 0; i < _weaponCount; ++i) {
    net::NetworkObject* obj = Runner()->Spawn(AttackMissile, GetTransform().GetPosition());
    if (!obj) continue;
    engine::Transform& hat = obj->GetTransform();
    // Lifted before the target point is taken from the hat's position, so start and target share
    // the same height and the path is level.
    hat.SetPosition(hat.GetPosition() + engine::Vector3{0, 0.5f, 0});
    // A single hat goes straight ahead whatever angle the fan returned. The index stays in range
    // because _weaponCount was set from the size of this list.
    const int yaw = _weaponCount >= 2 ? angles[static_cast<size_t>(i)] : 0;
    _lastFan.push_back(yaw);
    const engine::Vector3 direction = AttackTargeting::RotateYaw(forward, static_cast<float>(yaw));
    hat.SetRotation(engine::Quaternion::LookRotation(direction));
    AttackTargeting::AnnounceShot(_relatedPlayer, AttackMissile);
    // With a range of 3.9, each hat is given a point 4.5 ahead of it along its own direction,
    // however near the enemy stands.
    if (auto* weapon = obj->GetGameObject().GetComponent<IPlayerAttackWeapon>())
      weapon->InitAttackWeapon(_relatedPlayer, hat.GetPosition() + hat.Forward() * dist);
  }
}
