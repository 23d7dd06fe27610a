/*
 * Splits an attack in two: AttackStart queries the enemies, plays the animation and starts a
 * timer, and FixedUpdateNetwork launches the volley on the state authority when that timer
 * expires. The two halves share _hits, so the volley chooses among the enemies found at the start.
 * _specialAttackBattery decides between a fan and the special shot, and RPC_SpecialShotFill
 * carries each change of it to the icons.
 */
#include "heroes/attacks/CaptainHookAttackController.h"

#include "common/Utilities.h"
#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/Player.h"
#include "heroes/attacks/CaptainHookSpecialShot.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

void CaptainHookAttackController::Awake() {
  engine::GameObject* holder = engine::GameObject::Create("HookIcons", &GetTransform());
  holder->GetTransform().SetLocalPosition({0, 2.4f, 0});
  _hookTransformParent = &holder->GetTransform();
  for (int i = 0; i < 3; ++i) {
    // Icons are created in index order under the holder, so one number finds both the holder's
    // child and the entry in _hookImages.
    engine::GameObject* icon = engine::GameObject::Create("HookIcon" + std::to_string(i), &holder->GetTransform());
    icon->SetActive(false);
    _hookImages.emplace_back(icon);
  }
}

void CaptainHookAttackController::ResetState() {
  _attackDelayTimer = net::TickTimer::None();
  _specialAttackBattery = 0;
  _specialVolleys = 0;
  _weaponCount = 3;
  _lastFan.clear();
  for (const engine::Ref<engine::GameObject>& icon : _hookImages)
    if (icon) icon->SetActive(false);
}

void CaptainHookAttackController::Spawned() {
  HeroAttackController::Spawned();
  // Built anew at each spawn, since ResetState leaves the fan alone.
  _fan = AttackFan(_weapponYaxisAngle);
}

// A hero without a child of that name fires from its own position.
engine::Vector3 CaptainHookAttackController::MissileStartPosition() const {
  if (engine::Transform* start = GetTransform().Find("MissileStartPosition")) return start->GetPosition();
  return GetTransform().GetPosition();
}

void CaptainHookAttackController::AttackStart() {
  AnnounceAttackStart();
  if (RangeQuery(_hits) == 0) return;
  Player* hero = RelatedPlayer();
  if (!hero || !Utilities::GetClosesTransformInHits(hero->PlayerTransform(), _hits)) return;
  PlayAttackAnim();
  // No delay value means no timer, and so no volley for this attack.
  if (std::optional<float> delay = AnimationScaledDelay(_attackDelayTime))
    _attackDelayTimer = net::TickTimer::CreateFromSeconds(Runner(), *delay);
}

void CaptainHookAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_attackDelayTimer.Expired(Runner())) return;
  // Cleared before the launch, because an expired timer would otherwise launch another volley on
  // the next tick.
  _attackDelayTimer = net::TickTimer::None();
  LaunchMissile();
}

void CaptainHookAttackController::LaunchMissile() {
  if (!InAttackState()) return;
  Player* hero = RelatedPlayer();
  // The nearest is picked again, without a new query, from the hits gathered in AttackStart. If
  // none is left the volley is dropped before the battery is touched.
  engine::Transform* target = hero ? Utilities::GetClosesTransformInHits(hero->PlayerTransform(), _hits) : nullptr;
  if (!target) return;
  FaceHorizontally(target->GetPosition());
  _transformRotation = GetTransform().GetEulerAngles();
  // The fan is asked for its angles before a special volley too; there the shot count is then
  // replaced by _specialAttackCount.
  std::vector<int> angles = _fan.NextVolley(Stat(Enums::StatTypes::ExtraShot));
  _weaponCount = static_cast<int>(angles.size());
  // With the default of 3, volleys one to three find the battery at 0, 1 and 2 and raise it by one
  // each. The fourth finds 3, becomes the special shot and sets it back to 0.
  const bool special = _specialAttackBattery == _specialAttackBatteryReq;
  if (special) {
    _weaponCount = _specialAttackCount;
    _specialAttackBattery = 0;
    ++_specialVolleys;
    RPC_SpecialShotFill(-1);
  } else {
    // Sent before the increment, so the battery value is also the index of the icon to light: the
    // first volley lights icon 0.
    RPC_SpecialShotFill(_specialAttackBattery);
    _specialAttackBattery += 1;
  }
  const float dist = engine::Vector3::Distance(GetTransform().GetPosition(), target->GetPosition());
  net::NetworkObject* aimed = target->GetGameObject().GetComponent<net::NetworkObject>();
  const engine::Vector3 forward = GetTransform().Forward();
  _lastFan.clear();
  for (int i = 0; i < _weaponCount; ++i) {
    const std::string& name = special ? SpecialAttackMissile : AttackMissile;
    net::NetworkObject* shot = SpawnNamed(name, MissileStartPosition(), engine::Quaternion::Identity());
    if (!shot) return;
    SpawnEffect(FireEffect, MissileStartPosition(), engine::Quaternion::Identity());
    if (special)
      if (auto* specialShot = shot->GetGameObject().GetComponent<CaptainHookSpecialShot>())
        specialShot->SetLastDamagedEnemy(aimed);
    // A single shot flies straight ahead whatever angle the fan gave. The index test covers a
    // special volley with more shots than the fan has angles; the extra ones get a yaw of 0.
    const int yaw = _weaponCount >= 2 && i < static_cast<int>(angles.size()) ? angles[static_cast<size_t>(i)] : 0;
    _lastFan.push_back(yaw);
    const engine::Vector3 direction =
        _weaponCount >= 2 ? engine::Quaternion::AngleAxis(static_cast<float>(yaw), engine::Vector3::Up()) * forward
                          : forward;
    engine::Transform& t = shot->GetTransform();
    t.SetRotation(engine::Quaternion::LookRotation(direction));
    _explosionRadius = Stat(Enums::StatTypes::BiggerExplosion) > 0 ? 1.5f : 1.0f;
    AnnounceShot(name);
    if (auto* weapon = shot->GetGameObject().GetComponent<IPlayerAttackWeapon>())
      weapon->InitAttackWeapon(hero, t.GetPosition() + t.Forward() * dist);
  }
}

// If NET_RPC returns true, the body is skipped for this call. An index within the icon list pops
// and shows that icon, -1 pops the holder and hides them all, and other values change nothing,
// such as 3 with three icons.
void CaptainHookAttackController::RPC_SpecialShotFill(int battery) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SpecialShotFill, battery)) return;
  engine::Transform* holder = _hookTransformParent.Get();
  if (battery >= 0 && battery < static_cast<int>(_hookImages.size())) {
    if (holder && battery < holder->ChildCount()) {
      engine::Transform* slot = holder->GetChild(battery);
      engine::tween::Scale(*slot, 1.25f, 0.2f).OnComplete([slot] { engine::tween::Scale(*slot, 1.0f, 0.05f); });
    }
    if (_hookImages[static_cast<size_t>(battery)]) _hookImages[static_cast<size_t>(battery)]->SetActive(true);
    return;
  }
  if (battery != -1) return;
  if (holder)
    engine::tween::Scale(*holder, 1.25f, 0.2f).OnComplete([holder] { engine::tween::Scale(*holder, 1.0f, 0.05f); });
  for (const engine::Ref<engine::GameObject>& icon : _hookImages)
    if (icon) icon->SetActive(false);
}

// Counts each icon's own active flag, the one RPC_SpecialShotFill and ResetState set.
int CaptainHookAttackController::IconsShown() const {
  int shown = 0;
  for (const engine::Ref<engine::GameObject>& icon : _hookImages)
    if (icon && icon->ActiveSelf()) ++shown;
  return shown;
}
