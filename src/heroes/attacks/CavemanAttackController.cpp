/*
 * An attack runs in two stages: the start gathers enemies in range into a hit list and arms a tick
 * timer, and the network tick that finds the timer expired lays the weapon towards an enemy from
 * that same list. The list is therefore state carried across the delay, and a new start refills
 * it. Healing runs beside this on its own: a stat change sets the amount and may start a
 * coroutine, which lasts until the hero despawns.
 */
#include "heroes/attacks/CavemanAttackController.h"

#include "common/Utilities.h"
#include "heroes/IPlayer.h"
#include "heroes/IPlayerAttackWeapon.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/SkillStatController.h"
#include "heroes/attacks/AttackTargeting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void CavemanAttackController::ResetState() {
  _attackDelayTimer = net::TickTimer::None();
  _regenRunning = false;
  _regenRoutine = {};
  _regenValue = 1;
  _weaponsLaunched = 0;
}

void CavemanAttackController::Spawned() {
  _relatedPlayer = GetComponent<IPlayer>();
  _hits.reserve(16);
  if (_relatedPlayer)
    if (SkillStatController* stats = _relatedPlayer->SkillStatController())
      _subscriptions += stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) { StatsChanged(s); });
}

// Every peer drops its subscription, so a pooled hero spawned again never handles a change twice.
void CavemanAttackController::Despawned(net::NetworkRunner*, bool) {
  _subscriptions.Clear();
  StopAllCoroutines();
  // StatsChanged starts a heal only while this is false, so the flag has to follow the routine
  // that was just stopped.
  _regenRunning = false;
}

void CavemanAttackController::AttackStart() {
  AttackTargeting::AnnounceStart(_relatedPlayer);
  AreaControl();
}

void CavemanAttackController::AreaControl() {
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  if (_hits.empty() || !Utilities::GetClosestVisibleEnemy(GetTransform(), _hits)) return;
  if (PlayerAnimationController* anim = _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr)
    anim->RPC_PlayAttackAnim();
  _attackDelayTimer = AttackTargeting::DelayTimer(Runner(), _attackDelayTime,
                                                  _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr);
}

void CavemanAttackController::FixedUpdateNetwork() {
  if (!_attackDelayTimer.Expired(Runner())) return;
  // Cleared before the launch so that one expiry gives one weapon; an expired timer left in place
  // would launch again on the next tick.
  _attackDelayTimer = net::TickTimer::None();
  LaunchMelee();
}

void CavemanAttackController::LaunchMelee() {
  // Chosen again from the hits taken at the start of the attack: an enemy that came into range
  // during the delay is not considered.
  engine::Transform* target = Utilities::GetClosestVisibleEnemy(GetTransform(), _hits);
  if (!target) return;
  AttackTargeting::FaceTarget(GetTransform(), target->GetPosition());
  if (MeleeWeapon.empty()) return;
  if (!engine::Templates::Has(MeleeWeapon)) {
    if (!_missingTemplateLogged) engine::Debug::LogError("Bone weapon template '{0}' is missing", MeleeWeapon);
    _missingTemplateLogged = true;
    return;
  }
  net::NetworkObject* obj = Runner()->Spawn(MeleeWeapon, GetTransform().GetPosition());
  if (!obj) return;
  const engine::Vector3 forward = GetTransform().Forward();
  // The rotation must be set before InitAttackWeapon, because the weapon lays its bones along its
  // own forward during that call.
  obj->GetTransform().SetRotation(engine::Quaternion::LookRotation(forward));
  if (auto* weapon = obj->GetGameObject().GetComponent<IPlayerAttackWeapon>()) {
    AttackTargeting::AnnounceShot(_relatedPlayer, MeleeWeapon);
    // The second argument is the facing direction, not a point in the world.
    weapon->InitAttackWeapon(_relatedPlayer, forward);
    ++_weaponsLaunched;
  }
}

void CavemanAttackController::StatsChanged(Enums::StatTypes) {
  const float regen = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::Regen);
  // Truncation comes before doubling: 1.5 gives 2 a second and 3 gives 6, while 0.5 gives 0. A
  // heal already running uses the new amount from its next round, even when the stat has grown
  // past 2.
  _regenValue = static_cast<float>(2 * engine::TruncToInt(regen));
  // Only a first pick below 2 starts the heal, as the hero was tuned.
  if (regen > 0 && regen < 2 && !_regenRunning) {
    _regenRunning = true;
    _regenRoutine = StartCoroutine(Regenerate());
  }
}

engine::Routine CavemanAttackController::Regenerate() {
  // The first heal comes at once and the others a second apart.
  while (IsSpawned()) {
    if (_relatedPlayer)
      if (PlayerLifeController* life = _relatedPlayer->PlayerLifeController())
        life->RPC_ChangePlayerLife(engine::TruncToInt(_regenValue), false);
    co_await engine::WaitForSeconds(1.0f);
  }
}
