/*
 * Runs a pickup from its drop to its arrival at a hero. RPC_InitStar makes it ready, RPC_StarTaken
 * gives it a target and a speed, and FixedUpdateNetwork then moves it on the state authority until
 * it is close enough to despawn. ResetState prepares it for reuse from the pool.
 */
#include "heroes/XPStar.h"

#include <algorithm>

#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"
#include "platform/physics/LayerMask.h"

void XPStar::Awake() { _xpStarLayerMask = physics::LayerMask::NameToLayer(_xpStarLayerName); }

void XPStar::SetTemplateAmounts(int xp, float usd) {
  _templateXp = XpAmount = xp;
  _templateUsd = USDAmount = usd;
}

void XPStar::ResetState() {
  // A pooled pickup comes back untaken and ownerless, worth its template's amounts.
  _isTaken = false;
  _owner.Reset();
  _followSpeedMultiplier = 0;
  XpAmount = _templateXp;
  USDAmount = _templateUsd;
}

void XPStar::RPC_InitStar() {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_InitStar)) return;
  OnStarSpawned.Raise();
  if (_xpStarLayerMask >= 0) GetGameObject().SetLayer(_xpStarLayerMask);
  // The match may replace a coin's amount; with no match or no value the template's amount stands.
  // The overwrite is why ResetState restores the amount, or a reused coin would be converted from
  // an already converted one.
  if (RewardType == Enums::EnemyRewardTypes::Coin)
    if (IHeroMatchContext* match = HeroMatchContext::Get())
      if (std::optional<int> value = match->CoinValue(XpAmount)) XpAmount = *value;
  _owner.Reset();
  _isTaken = false;
  engine::tween::MoveY(GetTransform(), 0.5f, 1).SetEase(engine::Ease::OutBounce);
  if (RewardType == Enums::EnemyRewardTypes::USD) OnUSDSpawned.Raise(&GetTransform());
}

engine::Transform* XPStar::GetClosestPlayer() const {
  IHeroMatchContext* match = HeroMatchContext::Get();
  if (!match) return nullptr;
  engine::Transform* closest = nullptr;
  // Heroes 1000 units or more away do not count, so the answer can be null even with heroes
  // present.
  float bound = 1000;
  const engine::Vector3 here = GetTransform().GetPosition();
  for (Player* hero : match->Heroes()) {
    if (!hero) continue;
    const float d = engine::Vector3::Distance(here, hero->PlayerTransform().GetPosition());
    if (d < bound) {
      bound = d;
      closest = &hero->PlayerTransform();
    }
  }
  return closest;
}

void XPStar::RPC_StarTaken(net::NetworkObject* ownerObject) {
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_StarTaken, ownerObject)) return;
  if (_isTaken) return;
  OnStarCollected.Raise();
  if (HasStateAuthority()) _isTaken = true;
  // Off the pickup layer, a scan limited to that layer no longer finds it while it flies.
  GetGameObject().SetLayer(0);
  _owner = ownerObject && ownerObject->IsValid() ? &ownerObject->GetTransform() : GetClosestPlayer();
  // The speed is read once, at the pickup; later changes of the hero's MoveSpeed do not affect
  // this flight.
  if (_owner)
    if (auto* stats = _owner->GetGameObject().GetComponent<SkillStatController>())
      _followSpeedMultiplier = stats->GetStatValue(Enums::StatTypes::MoveSpeed);
}

void XPStar::FixedUpdateNetwork() {
  if (!HasStateAuthority()) return;
  engine::Transform& t = GetTransform();
  t.SetLocalEulerAngles(t.GetLocalEulerAngles() + engine::Vector3{0, 4, 0});
  if (!_isTaken) return;
  net::NetworkRunner* runner = Runner();
  // With no hero to fly to, the pickup is removed without its effect.
  if (!_owner) {
    runner->Despawn(Object());
    return;
  }
  const engine::Vector3 target = _owner->GetPosition();
  // Moves a share of the remaining distance each tick; the clamp to 1 prevents overshooting. At 60
  // ticks a second and MoveSpeed 4 the share is a third: 3 units become 2, then 1.33.
  const float step = std::clamp(runner->DeltaTime() * _followSpeedMultiplier * 5, 0.0f, 1.0f);
  t.SetPosition(t.GetPosition() + (target - t.GetPosition()) * step);
  // A share below 1 never quite reaches the target, so arrival is a distance under 0.3.
  if (engine::Vector3::Distance(t.GetPosition(), target) < 0.3f) {
    if (!StarEffect.empty()) runner->Spawn(StarEffect, t.GetPosition());
    runner->Despawn(Object());
  }
}
