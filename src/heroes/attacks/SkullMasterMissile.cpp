/*
 * Gives a skull its element and look, and deals its contact damage. The ring parents and places
 * the skull, then calls InitMissile, which finds the hero and picks the element; until then
 * collision checks do nothing. After that the ring calls CheckMissileCollisions, which applies the
 * debuff first and the damage second, raising the hero attack events along the way.
 */
#include "heroes/attacks/SkullMasterMissile.h"

#include "heroes/IEnemyDebuffTarget.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/IPlayer.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "heroes/attacks/SkullMasterMissileGroup.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

namespace {
// The order matters: the plain look comes first, so an element's visual sits at its index plus
// one. kElementDebuffs and the order array in SetElementType have no plain entry and must list
// ice, fire and poison in the same sequence.
const char* const kVisualNames[] = {"Skull", "IceSkull", "FireSkull", "PoisonSkull"};
const Enums::DebuffTypes kElementDebuffs[] = {Enums::DebuffTypes::Slow, Enums::DebuffTypes::Fire,
                                              Enums::DebuffTypes::Poison};
}  // namespace

void SkullMasterMissile::Awake() {
  for (const char* name : kVisualNames) {
    // A child already in the template is reused; otherwise an empty one is created, so the list
    // gets one entry per name and the indexes stay aligned.
    engine::Transform* existing = GetTransform().Find(name);
    engine::GameObject* visual =
        existing ? &existing->GetGameObject() : engine::GameObject::Create(name, &GetTransform());
    _missileVisuals.emplace_back(visual);
  }
  _hits.reserve(8);
}

void SkullMasterMissile::ResetState() {
  _selectedElementIndex = -1;
  _relatedPlayer = nullptr;
  _lastHitEnemy = nullptr;
  _isInited = false;
}

void SkullMasterMissile::InitMissile(SkullMasterMissileGroup*) {
  _relatedPlayer = GetComponentInParent<IPlayer>();
  SetElementType();
  _isInited = true;
}

void SkullMasterMissile::SetElementType() {
  const Enums::StatTypes order[] = {Enums::StatTypes::IceSkull, Enums::StatTypes::FireSkull,
                                    Enums::StatTypes::PoisonSkull};
  int picked = -1;
  // The first element with a stat above 0 wins, in the order ice, fire, poison. With fire and
  // poison both at 1, picked becomes 1, which is fire.
  for (int i = 0; i < 3 && picked < 0; ++i)
    if (AttackTargeting::Stat(_relatedPlayer, order[i]) > 0) picked = i;
  if (picked >= 0) _selectedElementIndex = picked;
  ActivateMissileVisual(picked);
}

void SkullMasterMissile::ActivateMissileVisual(int element) {
  for (const engine::Ref<engine::GameObject>& visual : _missileVisuals)
    if (visual) visual->SetActive(false);
  // Shifts the element to its visual: -1 gives 0, the plain skull, and 2 gives 3, the poison one.
  const int index = element + 1;
  if (index >= 0 && index < static_cast<int>(_missileVisuals.size()) && _missileVisuals[static_cast<size_t>(index)])
    _missileVisuals[static_cast<size_t>(index)]->SetActive(true);
}

int SkullMasterMissile::ActiveVisual() const {
  for (size_t i = 0; i < _missileVisuals.size(); ++i)
    if (_missileVisuals[i] && _missileVisuals[i]->ActiveSelf()) return static_cast<int>(i);
  return -1;
}

void SkullMasterMissile::CheckMissileCollisions() {
  net::NetworkRunner* runner = Runner();
  if (!_isInited || !runner || !HasStateAuthority()) return;
  // The extents are half sizes, so the default {0.5, 20, 0.5} covers a box 1 wide, 40 high and 1
  // deep. The identity rotation keeps it aligned to the world axes however the ring has turned.
  runner->LagCompensation().OverlapBox(GetTransform().GetPosition(), _hitHalfExtents, engine::Quaternion::Identity(),
                                       Object()->InputAuthority(), _hits, AttackTargeting::EnemyLayerMask());
  // Losing all contact clears the memory, so the same enemy can be hurt again when the skull next
  // comes round to it.
  if (_hits.empty()) {
    _lastHitEnemy = nullptr;
    return;
  }
  engine::Transform* first = _hits.front().Transform.Get();
  // An enemy that stays in contact is hit once.
  if (first && first == _lastHitEnemy.Get()) return;
  _lastHitEnemy = first;
  const int damage = AttackTargeting::Damage(_relatedPlayer);
  net::NetworkObject* attacker = _relatedPlayer ? _relatedPlayer->NetworkObj() : nullptr;
  for (const net::LagCompensatedHit& hit : _hits) {
    engine::GameObject* target = hit.GameObject.Get();
    if (!target) continue;
    if (auto* enemy = target->GetComponent<IEnemyHitSource>()) {
      auto* obj = target->GetComponent<net::NetworkObject>();
      if (!obj || !obj->IsValid()) break;
      if (auto* debuffs = target->GetComponent<IEnemyDebuffTarget>()) {
        if (_selectedElementIndex == 0) debuffs->RPC_EnemySlowed(attacker, ElementSeconds);
        if (_selectedElementIndex == 1) debuffs->RPC_EnemyOnFire(attacker, ElementSeconds);
        if (_selectedElementIndex == 2) debuffs->RPC_EnemyPoisoned(attacker, ElementSeconds);
        if (_selectedElementIndex >= 0 && _selectedElementIndex <= 2)
          HeroAttackEvents::OnDebuffApplied.Raise(attacker, kElementDebuffs[_selectedElementIndex]);
      }
      // The debuff calls and the event's listeners have run since the first check and may have
      // removed the enemy, so its validity is tested again before the damage.
      if (!obj->IsValid()) break;
      enemy->RPC_EnemyDamaged(attacker, damage, nullptr);
      HeroAttackEvents::OnHit.Raise(attacker, target, damage);
      // The sound plays only where this hero is the local player's. A non-null attacker also
      // proves that _relatedPlayer is set, as it was obtained from it.
      if (attacker && attacker->HasInputAuthority())
        if (PlayerSoundController* sound = _relatedPlayer->PlayerSoundController())
          sound->PlayStateSound(Enums::GameplaySoundTypes::Attack);
    } else if (auto* hittable = target->GetComponent<IHittable>()) {
      hittable->Damaged(damage);
      HeroAttackEvents::OnHit.Raise(attacker, target, damage);
    }
  }
}
