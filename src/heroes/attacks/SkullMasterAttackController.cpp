/*
 * Keeps the hero's orbiting skull rings in step with its stats and, separately, watches for nearby
 * enemies. Stat notices enter through StatsChanged, which adds missing rings with SpawnGroup and
 * then has the rings recompute their speed, radius and skulls; the damage itself is dealt further
 * down, by the skulls. On ticks, CheckEnemyAround refreshes _hits, and AttackStart later reads
 * that same list to turn the hero. The rings hang under a holder object made in Awake, which has
 * to exist before the first stat notice, since SpawnGroup does nothing without it.
 */
#include "heroes/attacks/SkullMasterAttackController.h"

#include "common/Utilities.h"
#include "heroes/IPlayer.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/SkillStatController.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/SkullMasterMissileGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

namespace {
bool IsSkullStat(Enums::StatTypes stat) {
  switch (stat) {
    case Enums::StatTypes::MoreSkulls:
    case Enums::StatTypes::MoreSkullLayers:
    case Enums::StatTypes::IceSkull:
    case Enums::StatTypes::FireSkull:
    case Enums::StatTypes::PoisonSkull:
      return true;
    default:
      return false;
  }
}
}  // namespace

void SkullMasterAttackController::Awake() {
  // The rings get a holder of their own under the hero, so that their rotation can be pinned and
  // all of them hidden or shown with one call.
  engine::GameObject* holder = engine::GameObject::Create("SkullRings", &GetTransform());
  _attackMissileParent = holder;
  _hits.reserve(16);
}

// Puts the component back to the state before the first stat notice, so the next notice builds the
// rings afresh. The holder is kept and switched on again, because a hero that was dead when it was
// reset would have left it hidden.
void SkullMasterAttackController::ResetState() {
  _attackMissileGroups.clear();
  _isActive = false;
  _isFirstMissilesSpawned = false;
  _currentTotalSkullCount = 0;
  _currentTotalSkullLayerCount = 0;
  _currentIce = _currentFire = _currentPoison = 0;
  _attackDelayTimer = net::TickTimer::None();
  if (_attackMissileParent) _attackMissileParent->SetActive(true);
}

void SkullMasterAttackController::Spawned() {
  _relatedPlayer = GetComponent<IPlayer>();
  _isActive = true;
  if (_relatedPlayer) {
    if (SkillStatController* stats = _relatedPlayer->SkillStatController())
      _subscriptions += stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) { StatsChanged(s); });
    _subscriptions += _relatedPlayer->OnPlayerDead().Subscribe(this, [this] { PlayerDead(); });
    _subscriptions += _relatedPlayer->OnPlayerRevived().Subscribe(this, [this] { PlayerRevived(); });
  }
  // The first enemy search waits for this timer; until it expires FixedUpdateNetwork only
  // straightens the holder.
  _attackDelayTimer = AttackTargeting::DelayTimer(Runner(), _attackDelayTime,
                                                  _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr);
}

void SkullMasterAttackController::Despawned(net::NetworkRunner* runner, bool) {
  // Notices are cut off before the rings go, so that no stat change can add or update rings during
  // the teardown.
  _subscriptions.Clear();
  // The rings go back to their pool with the hero (their skulls with them), ready for the next match.
  if (runner)
    for (const engine::Ref<SkullMasterMissileGroup>& group : _attackMissileGroups)
      if (SkullMasterMissileGroup* g = group.Get())
        if (g->IsSpawned()) runner->Despawn(g->Object());
  _attackMissileGroups.clear();
}

void SkullMasterAttackController::AttackStart() {
  if (!_relatedPlayer) return;
  AttackTargeting::AnnounceStart(_relatedPlayer);
  if (PlayerAnimationController* anim = _relatedPlayer->PlayerAnimController()) anim->RPC_PlayAttackAnim();
  // Uses the hits of the last CheckEnemyAround rather than a new query; with no visible enemy
  // among them the hero keeps its facing.
  if (engine::Transform* enemy = Utilities::GetClosestVisibleEnemy(GetTransform(), _hits))
    AttackTargeting::FaceTarget(GetTransform(), enemy->GetPosition());
}

void SkullMasterAttackController::FixedUpdateNetwork() {
  // The holder is a child of the hero and would turn with it. It is set straight here for the tick
  // and again in LateUpdate for the drawn frame.
  if (_attackMissileParent) _attackMissileParent->GetTransform().SetRotation(engine::Quaternion::Identity());
  // The timer is restarted only when a search finds nobody. While an enemy stays visible it
  // remains expired, and the search runs on every tick.
  if (_attackDelayTimer.ExpiredOrNotRunning(Runner())) CheckEnemyAround();
}

void SkullMasterAttackController::LateUpdate() {
  // The rings keep their own turn whatever way the hero faces.
  if (_attackMissileParent) _attackMissileParent->GetTransform().SetRotation(engine::Quaternion::Identity());
}

void SkullMasterAttackController::CheckEnemyAround() {
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  const bool noEnemy = Utilities::GetClosestVisibleEnemy(GetTransform(), _hits) == nullptr;
  if (_relatedPlayer)
    if (PlayerAnimationController* anim = _relatedPlayer->PlayerAnimController())
      if (engine::Animator* animator = anim->PlayerAnimator.Get()) animator->SetBool("IdleFromAttack", noEnemy);
  if (noEnemy)
    _attackDelayTimer = AttackTargeting::DelayTimer(Runner(), _attackDelayTime,
                                                    _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr);
}

void SkullMasterAttackController::StatsChanged(Enums::StatTypes changedStat) {
  // Once the rings exist, only the five skull stats get past this line. Before that any stat does,
  // so the first notice builds the rings whatever it is about.
  if (!IsSkullStat(changedStat) && _isFirstMissilesSpawned) return;
  const float skulls = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::MoreSkulls);
  const float layers = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::MoreSkullLayers);
  // This call has side effects: it records a changed element and trims the offers. When it answers
  // true, the count comparison is skipped, because the existing skulls must pass through
  // UpdateGroup to take on the new element even if no skull or ring is added.
  if (!ExcludeProperElementalSkulls()) {
    // Nothing to add: with 3 skulls and 2 layers stored and the same stats read back, only the
    // turning speed is refreshed and the radius stays as it is.
    if (skulls == static_cast<float>(_currentTotalSkullCount) &&
        layers == static_cast<float>(_currentTotalSkullLayerCount)) {
      for (const engine::Ref<SkullMasterMissileGroup>& group : _attackMissileGroups)
        if (group) group->SetSpeed();
      _isFirstMissilesSpawned = true;
      return;
    }
    _currentTotalSkullCount = engine::TruncToInt(skulls);
    _currentTotalSkullLayerCount = engine::TruncToInt(layers);
  }
  const int skullCount = engine::TruncToInt(skulls);
  const int layerCount = engine::TruncToInt(layers);
  // Adds only the missing rings, and the index becomes the ring's id: with 2 rings held and 3
  // layers wanted, just index 2 is spawned. A lower layer stat removes nothing.
  for (int index = static_cast<int>(_attackMissileGroups.size()); index < layerCount; ++index)
    SpawnGroup(index, skullCount, layerCount);
  // The radius depends on the number of rings, so old rings must be updated along with new ones:
  // with Range 6, two rings lie at 3 and 6, and a third moves them to 2, 4 and 6. The real list
  // size is used, so a ring that failed to spawn takes no share of the range.
  const int rings = static_cast<int>(_attackMissileGroups.size());
  for (const engine::Ref<SkullMasterMissileGroup>& group : _attackMissileGroups)
    if (group) group->UpdateGroup(skullCount, rings);
  for (const engine::Ref<SkullMasterMissileGroup>& group : _attackMissileGroups)
    if (group) group->SetSpeed();
  _isFirstMissilesSpawned = true;
}

void SkullMasterAttackController::SpawnGroup(int index, int skulls, int layers) {
  net::NetworkRunner* runner = Runner();
  if (!runner || !_attackMissileParent) return;
  // StatsChanged may come here many times, so a missing template is logged once and then passed
  // over quietly.
  if (!engine::Templates::Has(_skullGroup)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Skull ring template '{0}' is missing", _skullGroup);
    _missingTemplateLogged = true;
    return;
  }
  engine::Transform& parent = _attackMissileParent->GetTransform();
  net::NetworkObject* obj =
      runner->Spawn(_skullGroup, parent.GetPosition(), engine::Quaternion::Identity(), Object()->InputAuthority());
  auto* group = obj ? obj->GetGameObject().GetComponent<SkullMasterMissileGroup>() : nullptr;
  if (!group) return;
  // The ring has to be under the holder before InitializeGroup runs, because that call looks for
  // the hero among the ring's parents. The local position and rotation are then zeroed to centre
  // the ring on the holder.
  obj->GetTransform().SetParent(&parent, false);
  obj->GetTransform().SetLocalPosition(engine::Vector3::Zero());
  obj->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  _attackMissileGroups.emplace_back(group);
  group->InitializeGroup(index, skulls, layers);
}

// Answers whether an element stat moved away from its stored value by more than the tolerance. Ice
// is tried first, then poison, then fire, and at most one change is taken per call; a second one
// is found by the next notice that gets here. Going from 0 to 1 in IceSkull, for example, stores 1
// and takes fire and poison out of the offers.
bool SkullMasterAttackController::ExcludeProperElementalSkulls() {
  const float ice = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::IceSkull);
  const float poison = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::PoisonSkull);
  const float fire = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::FireSkull);
  SkillStatController* stats = _relatedPlayer ? _relatedPlayer->SkillStatController() : nullptr;
  auto remove = [stats](Enums::StatTypes a, Enums::StatTypes b) {
    if (!stats) return;
    stats->RemoveSkillFromObtainables(a);
    stats->RemoveSkillFromObtainables(b);
  };
  if (std::fabs(static_cast<float>(_currentIce) - ice) > _floatContolTolerance) {
    _currentIce = engine::TruncToInt(ice);
    remove(Enums::StatTypes::FireSkull, Enums::StatTypes::PoisonSkull);
    return true;
  }
  if (std::fabs(static_cast<float>(_currentPoison) - poison) > _floatContolTolerance) {
    _currentPoison = engine::TruncToInt(poison);
    remove(Enums::StatTypes::FireSkull, Enums::StatTypes::IceSkull);
    return true;
  }
  if (std::fabs(static_cast<float>(_currentFire) - fire) > _floatContolTolerance) {
    _currentFire = engine::TruncToInt(fire);
    remove(Enums::StatTypes::IceSkull, Enums::StatTypes::PoisonSkull);
    return true;
  }
  return false;
}

// Hiding the holder also stops the rings, since a ring skips its tick while it is inactive in the
// hierarchy. The rings and skulls are kept, so PlayerRevived only has to show them again.
void SkullMasterAttackController::PlayerDead() {
  if (_attackMissileParent) _attackMissileParent->SetActive(false);
}

void SkullMasterAttackController::PlayerRevived() {
  if (_attackMissileParent) _attackMissileParent->SetActive(true);
}

// Forgets the totals but leaves the rings standing. With nonzero stats, the next skull stat notice
// then fails the comparison in StatsChanged and goes through the full update.
void SkullMasterAttackController::ResetPlayerSkill() {
  _currentTotalSkullCount = 0;
  _currentTotalSkullLayerCount = 0;
}

void SkullMasterAttackController::ClearAttackMissileGroup() {
  net::NetworkRunner* runner = Runner();
  if (!runner) return;
  for (const engine::Ref<SkullMasterMissileGroup>& group : _attackMissileGroups)
    if (SkullMasterMissileGroup* g = group.Get())
      if (g->IsSpawned()) runner->Despawn(g->Object());
}

int SkullMasterAttackController::TotalSkulls() const {
  int total = 0;
  // Counts the skulls that the rings really hold, which can be fewer than the stats ask for if a
  // spawn failed.
  for (const engine::Ref<SkullMasterMissileGroup>& group : _attackMissileGroups)
    if (group) total += static_cast<int>(group->Missiles().size());
  return total;
}
