/*
 * Drives a summoned fighter that hunts nearby enemies, otherwise follows its hero, and ends when
 * its time or life runs out. InitSummon must come first: it sets the hero, model and lifetime, and
 * opens the gate that FixedUpdateNetwork waits on. The state authority then calls AreaCheck at
 * intervals, which leads to Fight or to RetargetHero. Expiry and RPC_Damaged both tell the hero's
 * NecroAttackEnded hook before EndSummon despawns the object, while the end of the match goes
 * through GameEnded. ActiveSummonIndex links the visible model to the animator that gets the
 * animation calls.
 */
#include "heroes/attacks/NecromancerSummonController.h"

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/MatchEvents.h"
#include "common/SingleEnemyData.h"
#include "common/Utilities.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IPlayer.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "heroes/attacks/NecroAttackEnded.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Templates.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"
#include "records/PlayerPrefsManager.h"

using GromvarConstants::AppConstants;

void NecromancerSummonController::Awake() { _hits.reserve(16); }

void NecromancerSummonController::ResetState() {
  _relatedPlayer = nullptr;
  _summonDamage = 0;
  _isMovingToPlayer = false;
  _isMove = false;
  _isSetTimer = false;
  _moveTimer = _attackTimer = _destroyTimer = net::TickTimer::None();
  ActiveSummonIndex = 0;
  _blows = 0;
  _kills = 0;
}

void NecromancerSummonController::Spawned() {
  _isMove = true;
  _subscriptions += MatchEvents::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
}

void NecromancerSummonController::Despawned(net::NetworkRunner*, bool) {
  _subscriptions.Clear();
  // The agent is halted so that it does not go on steering an object that has left the simulation.
  if (nav::NavAgent* agent = Agent()) agent->SetCanMove(false);
}

nav::NavAgent* NecromancerSummonController::Agent() const { return GetComponent<nav::NavAgent>(); }

// Coop uses its own fixed lifetime and ignores the one passed in. The last argument is unused in
// every mode.
void NecromancerSummonController::InitSummon(IPlayer* iplayer, int summonLevel, float summonDestroyTime, int) {
  _relatedPlayer = iplayer;
  if (GameContext::CurrentGameMode() == Enums::GameMode::Coop) {
    _destroyTime = CoopLifetime;
    if (HasStateAuthority()) _destroyTimer = net::TickTimer::CreateFromSeconds(Runner(), _destroyTime);
  } else {
    _destroyTime = summonDestroyTime;
  }
  ActiveSummonIndex = summonLevel;
  RPC_SetSummonInfo(summonLevel);
  // After a reset _isMovingToPlayer is false, so this call takes the idle branch: the summon
  // stands still until its first area check.
  RetargetHero();
  if (HasStateAuthority()) {
    _destroyTimer = net::TickTimer::CreateFromSeconds(Runner(), _destroyTime);
    // This opens FixedUpdateNetwork only once the lifetime timer runs. A timer not yet started
    // counts as expired there, so without the flag a fresh summon would go straight to the expiry
    // branch.
    _isSetTimer = true;
  }
  // The player's own summons glow green; other heroes' keep their template colours.
  net::NetworkObject* heroObj = iplayer ? iplayer->NetworkObj() : nullptr;
  if (heroObj && heroObj->HasInputAuthority()) {
    if (Glow) Glow->StartColor = engine::Color(0, 1, 0, 1);
    if (Circle) Circle->StartColor = engine::Color(0, 1, 0, 1);
  }
}

void NecromancerSummonController::RPC_SetSummonInfo(int activeSummonIndex) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetSummonInfo, activeSummonIndex)) return;
  for (size_t i = 0; i < NecromancerSummonStructs.size(); ++i) {
    SummonInfo& info = NecromancerSummonStructs[i];
    // At most one model is shown. An index with no entry, or with an entry lacking its object,
    // hides all the others and leaves damage and life as they were.
    const bool active = static_cast<int>(i) == activeSummonIndex && info.SummonObject;
    if (info.SummonObject) info.SummonObject->SetActive(active);
    if (!active) continue;
    _summonDamage = info.Damage;
    // Damage is set wherever the body runs, life by the state authority alone. Showing a model
    // also refills life, so an upgrade restores a wounded summon to the new model's full value.
    if (HasStateAuthority()) _summonLife = info.SummonLife;
  }
}

void NecromancerSummonController::PlayState(int summonInfo, const char* state) {
  // An index outside the list is ignored, so a summon level without a model plays no animation.
  if (summonInfo < 0 || summonInfo >= static_cast<int>(NecromancerSummonStructs.size())) return;
  if (engine::Animator* animator = NecromancerSummonStructs[static_cast<size_t>(summonInfo)].SummonAnimator.Get())
    animator->Play(state);
}

void NecromancerSummonController::RPC_SetRunAnimation(int summonInfo) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetRunAnimation, summonInfo)) return;
  PlayState(summonInfo, "Run");
}

void NecromancerSummonController::RPC_SetIdleAnimation(int summonInfo) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetIdleAnimation, summonInfo)) return;
  PlayState(summonInfo, "Idle");
}

void NecromancerSummonController::RPC_SetAttackAnimation(int summonInfo) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_SetAttackAnimation, summonInfo)) return;
  PlayState(summonInfo, "Attack");
}

void NecromancerSummonController::SummonKilledEnemy() {
  ++_kills;
  // In Coop each kill restarts the full lifetime instead of adding to what is left; in other modes
  // kills are counted but buy no time.
  if (GameContext::CurrentGameMode() == Enums::GameMode::Coop && HasStateAuthority())
    _destroyTimer = net::TickTimer::CreateFromSeconds(Runner(), CoopLifetime);
}

void NecromancerSummonController::UpdateSummon() {
  const float evolved = AttackTargeting::Stat(_relatedPlayer.Get(), Enums::StatTypes::EvolvedSummon);
  // Written as a negation so that a NaN stat is turned away as well as zero and negative values.
  if (!(evolved > 0)) return;
  const int model = engine::TruncToInt(evolved);
  // The animations follow the model now shown.
  if (model < static_cast<int>(NecromancerSummonStructs.size())) ActiveSummonIndex = model;
  RPC_SetSummonInfo(model);
}

void NecromancerSummonController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isSetTimer) return;
  if (_destroyTimer.ExpiredOrNotRunning(Runner())) {
    IPlayer* hero = _relatedPlayer.Get();
    NecroAttackEnded* hook = hero ? hero->GetGO()->GetComponent<NecroAttackEnded>() : nullptr;
    // Without a hero or hook there is nobody to report to, so the summon gets another full
    // lifetime and tries again when that ends.
    if (!hook) {
      _destroyTimer = net::TickTimer::CreateFromSeconds(Runner(), _destroyTime);
    } else {
      // The order matters: RemoveSummonFromList corrects a count that the decrement took below 0,
      // and EndSummon comes last because it despawns this object. The return keeps the search
      // below from running on it.
      hook->DecreeseSummonCount();
      hook->RemoveSummonFromList(this);
      EndSummon();
      return;
    }
  }
  // The sphere query and the choice of target run once per SearchInterval rather than on every
  // tick, which also limits how often the animation calls are sent.
  if (_isMove && _moveTimer.ExpiredOrNotRunning(Runner())) {
    AreaCheck();
    // A summon of a dead hero ends in its fight and is despawned: it has no runner left to time.
    if (!IsSpawned()) return;
    _moveTimer = net::TickTimer::CreateFromSeconds(Runner(), SearchInterval);
  }
}

void NecromancerSummonController::AreaCheck() {
  Runner()->LagCompensation().OverlapSphere(GetTransform().GetPosition(), SearchRadius, Object()->InputAuthority(),
                                            _hits, AttackTargeting::EnemyLayerMask());
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  IPlayer* hero = _relatedPlayer.Get();
  // In the player's first matches a bot's summons leave mini bosses alone.
  if (nearest && hero && hero->PlayerNetworkRef().IsNone() &&
      PlayerPrefsManager::TotalPlayedMatchCount() < AppConstants::Simplified_Game_UntilLevel)
    if (auto* enemy = nearest->GetGameObject().GetComponent<IEnemyHitSource>())
      if (const SingleEnemyData* data = enemy->HitterEnemyData())
        if (data->EnemyStyleType == Enums::EnemyType::MiniBoss) nearest = nullptr;
  if (nearest) {
    _isMovingToPlayer = false;
    Fight(*nearest);
  } else {
    // The flag has to be set before RetargetHero, which reads it and would otherwise leave the
    // summon idle.
    _isMovingToPlayer = true;
    RetargetHero();
  }
}

void NecromancerSummonController::Fight(engine::Transform& enemy) {
  IPlayer* hero = _relatedPlayer.Get();
  if (hero && hero->IsDead()) {
    // Damage equal to the remaining life brings it to exactly 0 (30 - 30), so a dead hero's summon
    // ends by the same path as one that was beaten.
    RPC_Damaged(_summonLife);
    return;
  }
  nav::NavAgent* agent = Agent();
  const float distance = engine::Vector3::Distance(GetTransform().GetPosition(), enemy.GetPosition());
  // At exactly _distanceTargetPosition the summon still runs; it has to be strictly closer to stop
  // and strike.
  if (distance >= _distanceTargetPosition) {
    if (agent) {
      agent->SetCanMove(true);
      agent->SetDestination(enemy.GetPosition());
    }
    RPC_SetRunAnimation(ActiveSummonIndex);
    return;
  }
  if (agent) agent->SetCanMove(false);
  RPC_SetAttackAnimation(ActiveSummonIndex);
  // The attack animation is requested on each check within reach, but a blow needs BlowInterval to
  // have passed since the last one.
  if (!_attackTimer.ExpiredOrNotRunning(Runner())) return;
  if (engine::Vector3::Distance(GetTransform().GetPosition(), enemy.GetPosition()) < _distanceTargetPosition) {
    engine::GameObject& target = enemy.GetGameObject();
    // IEnemyHitSource takes precedence: a target that also has IHittable is struck once, through
    // the enemy path, and this is the path that can stun.
    if (auto* life = target.GetComponent<IEnemyHitSource>()) {
      ++_blows;
      life->RPC_EnemyDamaged(hero ? hero->NetworkObj() : nullptr, _summonDamage, Object());
      HeroAttackEvents::OnHit.Raise(hero ? hero->NetworkObj() : nullptr, &target, _summonDamage);
      auto* obj = target.GetComponent<net::NetworkObject>();
      // Validity is tested after the damage call, so an enemy that the blow removed from the
      // simulation is not stunned.
      if (Utilities::CalculateProbability(StunChance) && obj && obj->IsValid()) life->RPC_EnemyStunned();
    } else if (auto* hittable = target.GetComponent<IHittable>()) {
      ++_blows;
      hittable->Damaged(_summonDamage);
    }
  }
  if (agent) agent->SetDestination(enemy.GetPosition());
  // The interval restarts even when the target had neither component and took no blow.
  _attackTimer = net::TickTimer::CreateFromSeconds(Runner(), BlowInterval);
}

void NecromancerSummonController::RetargetHero() {
  IPlayer* hero = _relatedPlayer.Get();
  nav::NavAgent* agent = Agent();
  // The summon walks only when told to follow and farther from the hero than FollowDistance.
  // Otherwise it stops and idles, which keeps it from pushing right up to the hero.
  if (hero && _isMovingToPlayer &&
      engine::Vector3::Distance(GetTransform().GetPosition(), hero->PlayerTransform().GetPosition()) > FollowDistance) {
    if (agent) {
      agent->SetCanMove(true);
      agent->SetDestination(hero->PlayerTransform().GetPosition());
    }
    RPC_SetRunAnimation(ActiveSummonIndex);
  } else {
    if (agent) agent->SetCanMove(false);
    RPC_SetIdleAnimation(ActiveSummonIndex);
  }
}

void NecromancerSummonController::RPC_Damaged(int damage) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_Damaged, damage)) return;
  IPlayer* hero = _relatedPlayer.Get();
  if (!hero) return;
  // The subtraction is done in double and then saturated, so extreme damage values cannot overflow
  // an int: life 10 with damage -2147483648 would exceed the int range.
  if (HasStateAuthority()) _summonLife = engine::SaturatingToInt(static_cast<double>(_summonLife.Get()) - damage);
  if (_summonLife > 0) return;
  NecroAttackEnded* hook = hero->GetGO()->GetComponent<NecroAttackEnded>();
  // Without the hook the summon stays in the world even at 0 life, since its end is tied to
  // releasing its place in the hero's count.
  if (!hook) return;
  hook->DecreeseSummonCount();
  hook->RemoveSummonFromList(this);
  EndSummon();
}

void NecromancerSummonController::EndSummon() {
  net::NetworkRunner* runner = Runner();
  if (!runner || !HasStateAuthority()) return;
  // The effect is spawned first, while the summon's position can still be read, and is raised by
  // 0.5. An empty or unknown template name skips the effect, not the despawn.
  if (!_deadEffect.empty() && engine::Templates::Has(_deadEffect))
    runner->Spawn(_deadEffect, GetTransform().GetPosition() + engine::Vector3{0, 0.5f, 0});
  // Closing the gate stops FixedUpdateNetwork from handling the expiry a second time.
  _isSetTimer = false;
  if (IsSpawned()) runner->Despawn(Object());
}

void NecromancerSummonController::GameEnded() {
  // The match end takes summons away without their effect, leaving the hook's count alone.
  _isSetTimer = false;
  net::NetworkRunner* runner = Runner();
  if (runner && HasStateAuthority() && IsSpawned()) runner->Despawn(Object());
}
