/*
 * Initialising the weapon spawns a row of buried bones along its facing, so it must be placed and
 * turned beforehand. One coroutine then raises the bones in order and starts a second coroutine
 * for each to sink it again. When a bone has risen, the state authority searches around it and
 * strikes what it finds, with one list of struck enemies shared by the whole row. The raising
 * coroutine ends by despawning the weapon, and that callback despawns the bones.
 */
#include "heroes/attacks/CavemanWeapon.h"

#include <algorithm>
#include <cmath>

#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/IPlayer.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/CavemanBone.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

namespace {
constexpr float kRiseStep = 0.05f;
constexpr float kRiseTime = 0.05f;
constexpr float kStandTime = 0.7f;
constexpr float kSinkTime = 0.3f;
}  // namespace

int CavemanWeapon::BoneCount(float range) {
  // Written as a negation so that NaN also gives no bones.
  if (!(range > 0)) return 0;
  // A range of 2.3 gives 4.6, rounded up to 5 bones; at the default spacing the last one stands 4
  // x 0.4 = 1.6 from the weapon.
  return engine::CeilToInt(2.0 * static_cast<double>(range));
}

void CavemanWeapon::ResetState() {
  _owner = nullptr;
  _attackDelayTimer = net::TickTimer::None();
  _attackDelayed = false;
  _boneTransforms.clear();
  _hitEnemies.clear();
}

void CavemanWeapon::InitAttackWeapon(IPlayer* owner, const engine::Vector3& target) {
  _owner = owner;
  _targetPos = target;
  _attackDelayed = true;
  _attackDelayTimer = net::TickTimer::CreateFromSeconds(Runner(), _attackDelayTime);
  Spawnbones();
}

void CavemanWeapon::Spawnbones() {
  net::NetworkRunner* runner = Runner();
  const int count = BoneCount(AttackTargeting::Stat(_owner, Enums::StatTypes::Range));
  if (!runner || count == 0) return;
  if (!engine::Templates::Has(_boneTooth)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Bone template '{0}' is missing", _boneTooth);
    _missingTemplateLogged = true;
    return;
  }
  const engine::Vector3 origin = GetTransform().GetPosition();
  const engine::Vector3 forward = GetTransform().Forward();
  for (int i = 0; i < count; ++i) {
    net::NetworkObject* obj = runner->Spawn(_boneTooth, origin + forward * (_boneSpacing * static_cast<float>(i)));
    if (!obj) continue;
    engine::Transform& bone = obj->GetTransform();
    bone.SetRotation(GetTransform().GetRotation());
    engine::Vector3 p = bone.GetPosition();
    p.y = BuriedHeight;
    bone.SetPosition(p);
    // Bones grow along the row: the first keeps its template scale, the fourth (i = 3) is set to
    // 1.3.
    if (i > 0) bone.SetLocalScale(engine::Vector3::One() * (1 + 0.1f * static_cast<float>(i)));
    _boneTransforms.emplace_back(&bone);
    bone.SetParent(&GetTransform(), true);
  }
  StartCoroutine(SetPositions());
}

engine::Routine CavemanWeapon::SetPositions() {
  // Walks a copy, because the coroutine is suspended between bones and a despawn or reset in that
  // time clears the member list, which would invalidate the loop's iterators.
  for (const engine::Ref<engine::Transform>& bone : std::vector<engine::Ref<engine::Transform>>(_boneTransforms)) {
    co_await engine::WaitForSeconds(kRiseStep);
    // The bone may have gone during the wait.
    if (!bone) continue;
    // A bone hurts once it is up.
    engine::tween::MoveY(*bone, GetTransform().GetPosition().y, kRiseTime).SetLink(this).OnComplete([this, bone] {
      if (bone) HitAround(*bone);
    });
    // Started together with the rise, so the 0.7 s includes the 0.05 s of rising and the bone
    // stands at full height for about 0.65 s.
    StartCoroutine(DownBone(bone));
  }
  // The line is done once its last bone has sunk.
  co_await engine::WaitForSeconds(kStandTime + kSinkTime);
  // Five bones take 5 x 0.05 s to start and 1 s more for the last to stand and sink, about 1.25 s
  // in all. Despawning is left to the state authority.
  if (HasStateAuthority() && Runner() && IsSpawned()) Runner()->Despawn(Object());
}

engine::Routine CavemanWeapon::DownBone(engine::Ref<engine::Transform> bone) {
  co_await engine::WaitForSeconds(kStandTime);
  if (bone) engine::tween::MoveY(*bone, BuriedHeight, kSinkTime);
}

void CavemanWeapon::HitAround(engine::Transform& bone) {
  net::NetworkRunner* runner = Runner();
  if (!runner || !HasStateAuthority()) return;
  auto* spec = bone.GetGameObject().GetComponent<CavemanBone>();
  // A bone without a CavemanBone component gets the same radius and multiplier as that component's
  // defaults.
  const float radius = spec ? spec->_boneHitRadius : 0.45f;
  const float multiplier = spec ? spec->_boneDamageMultiplier : 1.0f;
  runner->LagCompensation().OverlapSphere(bone.GetPosition(), radius, Object()->InputAuthority(), _hits,
                                          AttackTargeting::EnemyLayerMask());
  // The fraction is dropped: damage 7 with a multiplier of 1.5 gives 10.
  const int damage = engine::TruncToInt(static_cast<float>(AttackTargeting::Damage(_owner)) * multiplier);
  for (const net::LagCompensatedHit& hit : _hits) {
    engine::GameObject* target = hit.GameObject.Get();
    if (!target) continue;
    const bool already = std::any_of(_hitEnemies.begin(), _hitEnemies.end(),
                                     [target](const engine::Ref<engine::GameObject>& e) { return e.Get() == target; });
    if (already) continue;
    // An enemy joins the list only when the strike reports success, so one that could not be
    // struck now can still be struck by a later bone.
    if (AttackTargeting::StrikeLifeFirst(target, _owner, damage)) _hitEnemies.emplace_back(target);
  }
}

void CavemanWeapon::DespawnBones(net::NetworkRunner* runner) {
  // Bones already destroyed or no longer valid on the network are skipped, and the list is emptied
  // afterwards so that no reference outlives the row.
  for (const engine::Ref<engine::Transform>& bone : _boneTransforms)
    if (bone)
      if (auto* obj = bone->GetGameObject().GetComponent<net::NetworkObject>())
        if (runner && obj->IsValid()) runner->Despawn(obj);
  _boneTransforms.clear();
}

void CavemanWeapon::Despawned(net::NetworkRunner* runner, bool) { DespawnBones(runner); }
