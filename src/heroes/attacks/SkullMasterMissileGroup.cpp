/*
 * Builds one ring of skulls, spreads them round its centre and turns them. InitializeGroup and
 * UpdateGroup both set the speed and radius, spawn the skulls still missing and then lay out the
 * whole ring through UpdateMissiles. From then on the ring object alone is rotated each tick and
 * carries the skulls along as its children. The ring must already be under the hero when it is
 * initialized, because the stats are read through the player found among its parents.
 */
#include "heroes/attacks/SkullMasterMissileGroup.h"

#include <cmath>

#include "heroes/IPlayer.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/SkullMasterMissile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void SkullMasterMissileGroup::ResetState() {
  _missilesOnGroup.clear();
  _relatedPlayer = nullptr;
  _isActive = false;
  _groupID = 0;
  _groupRadius = 1.5f;
  _rotationSpeed = 75;
}

// The order is needed: the speed and radius read the player, the radius also reads the group id,
// and the layout needs both the radius and the skulls. _isActive comes last, so that no tick turns
// a half-built ring.
void SkullMasterMissileGroup::InitializeGroup(int groupID, int initialMissileCount, int totalGroupCount) {
  _relatedPlayer = GetComponentInParent<IPlayer>();
  _missilesOnGroup.clear();
  _groupID = groupID;
  SetSpeed();
  CalculateRadius(totalGroupCount);
  SpawnMissiles(initialMissileCount);
  UpdateMissiles();
  _isActive = true;
}

void SkullMasterMissileGroup::UpdateGroup(int missileCount, int totalGroupCount) {
  SetSpeed();
  CalculateRadius(totalGroupCount);
  // missileCount is the total wanted. Skulls beyond it are kept, so a ring does not shrink here.
  if (static_cast<int>(_missilesOnGroup.size()) < missileCount) SpawnMissiles(missileCount);
  UpdateMissiles();
}

void SkullMasterMissileGroup::SetSpeed() {
  _rotationSpeed = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::AttackSpeed) * 75.0f;
}

void SkullMasterMissileGroup::CalculateRadius(int totalGroupCount) {
  // No rings to share the range: no radius (never a division by zero).
  if (totalGroupCount <= 0) {
    _groupRadius = 0;
    return;
  }
  const float range = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::Range);
  // The rings share the range evenly and the outermost lies at its full length: with Range 5 and
  // two rings, ring 0 gets 2.5 and ring 1 gets 5.
  _groupRadius = range / static_cast<float>(totalGroupCount) * static_cast<float>(_groupID + 1);
}

void SkullMasterMissileGroup::SpawnMissiles(int reqMissileCount) {
  net::NetworkRunner* runner = Runner();
  // Only the difference is spawned: 5 wanted with 3 held makes 2 more.
  const int missing = reqMissileCount - static_cast<int>(_missilesOnGroup.size());
  if (!runner || missing <= 0) return;
  if (!engine::Templates::Has(_skullMissile)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Skull template '{0}' is missing", _skullMissile);
    _missingTemplateLogged = true;
    return;
  }
  for (int i = 0; i < missing; ++i) {
    // The skulls start at the world origin without a parent, so UpdateMissiles has to follow to
    // attach and place them. Both callers do this.
    net::NetworkObject* obj = runner->Spawn(_skullMissile, engine::Vector3::Zero(), engine::Quaternion::Identity(),
                                            Object()->InputAuthority());
    if (auto* skull = obj ? obj->GetGameObject().GetComponent<SkullMasterMissile>() : nullptr)
      _missilesOnGroup.emplace_back(skull);
  }
}

void SkullMasterMissileGroup::UpdateMissiles() {
  const int n = static_cast<int>(_missilesOnGroup.size());
  if (n == 0) return;
  const float step = 360.0f / static_cast<float>(n);
  const engine::Vector3 center = GetTransform().GetPosition();
  for (int i = 0; i < n; ++i) {
    SkullMasterMissile* skull = _missilesOnGroup[static_cast<size_t>(i)].Get();
    if (!skull) continue;
    engine::Transform& t = skull->GetTransform();
    t.SetParent(&GetTransform(), true);
    // Placed at the first step plus the ring's offset, then carried round the centre by its own share.
    const float angle =
        (step * static_cast<float>(i + 1) + 30.0f * static_cast<float>(_groupID) + 90.0f) * engine::Mathf::Deg2Rad;
    // Skull 0 of 4 on ring 1 gets 90 + 30 + 90 = 210 degrees; with radius 2 that is about 1 below
    // the centre in x and 1.73 below it in z. The height is world 0, not the ring's own.
    t.SetPosition({center.x + _groupRadius * std::sin(angle), 0, center.z + _groupRadius * std::cos(angle)});
    // Comes after SetParent because the skull looks for the hero among its parents. Repeating it
    // for skulls already on the ring is how a newly picked element reaches them.
    skull->InitMissile(this);
    t.SetRotation(engine::Quaternion::Euler(0, step * static_cast<float>(i + 1) + 180.0f, 0));
  }
}

void SkullMasterMissileGroup::CheckMissileCollisions() {
  for (const engine::Ref<SkullMasterMissile>& skull : _missilesOnGroup)
    if (skull) skull->CheckMissileCollisions();
}

// Only the host despawns the skulls, while the list is emptied on every machine that calls this.
void SkullMasterMissileGroup::DestroyOldMissiles() {
  net::NetworkRunner* runner = Runner();
  if (HasStateAuthority() && runner)
    for (const engine::Ref<SkullMasterMissile>& skull : _missilesOnGroup)
      if (SkullMasterMissile* s = skull.Get())
        if (s->IsSpawned()) runner->Despawn(s->Object());
  _missilesOnGroup.clear();
}

void SkullMasterMissileGroup::Despawned(net::NetworkRunner* runner, bool) {
  if (runner)
    for (const engine::Ref<SkullMasterMissile>& skull : _missilesOnGroup)
      if (SkullMasterMissile* s = skull.Get())
        if (s->IsSpawned()) runner->Despawn(s->Object());
  _missilesOnGroup.clear();
  _isActive = false;
}

void SkullMasterMissileGroup::FixedUpdateNetwork() {
  // A dead hero's holder is switched off, which makes the ring inactive in the hierarchy and stops
  // both its turning and its hits.
  if (!_isActive || !HasStateAuthority() || !GetGameObject().ActiveInHierarchy()) return;
  // At 75 degrees a second and 60 ticks a second, this is 1.25 degrees per tick. The turn comes
  // before the collision check, so the skulls are tested at their new places.
  const float delta = _rotationSpeed * Runner()->DeltaTime();
  GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, delta, 0) * GetTransform().GetLocalRotation());
  CheckMissileCollisions();
}
