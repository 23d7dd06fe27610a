/*
 * On the state authority, once the match is running, each network tick scans twice around the
 * hero: first for heal items, then for co-op booster points. Heal items are used up on contact. A
 * booster point sells through PurchaseHandler, and the purchase counts kept per kind feed the next
 * price. Both scans share the _hits buffer, which each clears before use, and _lastHitBooster ties
 * one purchase attempt to one visit.
 */
#include "heroes/PlayerSorroundingController.h"

#include "common/AppConstants.h"
#include "common/GameDataManager.h"
#include "common/MatchEvents.h"
#include "common/QuestsConstants.h"
#include "common/Utilities.h"
#include "heroes/CollectableBooster.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"

using GromvarConstants::AppConstants;
using GromvarConstants::QuestsConstants;

void PlayerSorroundingController::ResetState() {
  _lastHitBooster = Enums::CoopBoosterTypes::Coin;
  _isInited = false;
}

void PlayerSorroundingController::Spawned() {
  // Clearing first keeps a second spawn from leaving two subscriptions to the same event.
  _subscriptions.Clear();
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { _isInited = true; });
  // A hero spawned in the middle of a match has missed the start event, so the running match is
  // checked directly.
  if (HeroMatchContext::IsGameActive()) _isInited = true;
  _powerupLayer = physics::LayerMask::NameToLayer(AppConstants::PowerupPointLayerName);
  _healLayer = physics::LayerMask::NameToLayer(AppConstants::InGameCollectableLayerName);
  _relatedPlayer = GetGameObject().GetComponent<Player>();
  _hits.clear();
}

void PlayerSorroundingController::Despawned(net::NetworkRunner*, bool) { _subscriptions.Clear(); }

// Kinds without a counter, such as None, report 0 purchases.
int PlayerSorroundingController::GetPowerupCount(Enums::CoopBoosterTypes type) const {
  switch (type) {
    case Enums::CoopBoosterTypes::Level:
      return _levelUpPurchaseCount;
    case Enums::CoopBoosterTypes::Heal:
      return _healPurchaseCount;
    case Enums::CoopBoosterTypes::Coin:
      return _coinPurchaseCount;
    default:
      return 0;
  }
}

void PlayerSorroundingController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isInited) return;
  CheckHeals();
  CheckPowerupPointsAround();
}

void PlayerSorroundingController::CheckHeals() {
  Player* hero = _relatedPlayer.Get();
  net::NetworkRunner* runner = Runner();
  // A negative layer cannot be used as the shift count for the mask below, so the scan is skipped.
  if (!hero || !runner || _healLayer < 0) return;
  _hits.clear();
  if (runner->LagCompensation().OverlapSphere(GetTransform().GetPosition(), 0.25f, Object()->InputAuthority(), _hits,
                                              1 << _healLayer) <= 0)
    return;
  for (const net::LagCompensatedHit& hit : _hits) {
    engine::GameObject* go = hit.GameObject.Get();
    auto* item = go ? go->GetComponent<CollectableBooster>() : nullptr;
    if (!item || item->CollectableBoosterType != CollectableBoosterTypes::Heal || !item->Object() ||
        !item->Object()->IsValid())
      continue;
    auto* stats = hero->GetGameObject().GetComponent<SkillStatController>();
    // A quarter of Health in whole numbers: 130.9 becomes 130 and heals 32.
    const int heal = engine::TruncToInt(stats ? stats->GetStatValue(Enums::StatTypes::Health) : 0.0f) / 4;
    if (auto* life = hero->GetGameObject().GetComponent<PlayerLifeController>()) life->RPC_ChangePlayerLife(heal, true);
    if (GameDataManager* data = GameDataManager::Instance()) {
      const std::string& effect = data->Content().VFXData.CollectHealEffect;
      if (!effect.empty())
        if (net::NetworkObject* fx = runner->Spawn(effect, GetTransform().GetPosition() + engine::Vector3{0, 0.75f, 0},
                                                   engine::Quaternion::Identity(), Object()->InputAuthority()))
          fx->GetTransform().SetParent(&GetTransform(), true);
    }
    OnHealItemCollected.Raise(hero, heal);
    // Removed last, after the event has been raised, so that the item cannot heal again on the
    // next tick.
    runner->Despawn(item->Object());
  }
}

void PlayerSorroundingController::CheckPowerupPointsAround() {
  Player* hero = _relatedPlayer.Get();
  net::NetworkRunner* runner = Runner();
  if (!hero || !runner || _powerupLayer < 0) return;
  _hits.clear();
  if (runner->LagCompensation().OverlapSphere(GetTransform().GetPosition(), 0.5f, Object()->InputAuthority(), _hits,
                                              1 << _powerupLayer) <= 0) {
    // Stepping off every point resets the visit, so the same kind can be bought again.
    _lastHitBooster = Enums::CoopBoosterTypes::None;
    return;
  }
  // Only the closest hit counts, so standing between two points never buys from both in one tick.
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  auto* point = nearest ? nearest->GetGameObject().GetComponent<CoopSceneBoosterPoint>() : nullptr;
  if (!point) return;
  const Enums::CoopBoosterTypes type = point->BoosterType;
  // One purchase per visit: the hero steps off, or onto another kind, before buying again.
  if (type == _lastHitBooster) return;
  if (type != Enums::CoopBoosterTypes::Level && type != Enums::CoopBoosterTypes::Heal &&
      type != Enums::CoopBoosterTypes::Coin)
    return;
  // The handler gets the count before this purchase and decides whether it goes through; with no
  // handler installed nothing is bought.
  const bool bought = CoopSceneBoosterPoint::PurchaseHandler &&
                      CoopSceneBoosterPoint::PurchaseHandler(hero, type, GetPowerupCount(type));
  if (bought) {
    switch (type) {
      case Enums::CoopBoosterTypes::Level:
        engine::Debug::Log("On Level Area");
        _levelUpPurchaseCount = _levelUpPurchaseCount + 1;
        break;
      case Enums::CoopBoosterTypes::Heal:
        engine::Debug::Log("On Heal Area");
        _healPurchaseCount = _healPurchaseCount + 1;
        break;
      default:
        engine::Debug::Log("On Coin Area");
        _coinPurchaseCount = _coinPurchaseCount + 1;
        break;
    }
    // Now includes this purchase: for the first one the handler was given 0 and the point shows
    // the price for 1.
    const int count = GetPowerupCount(type);
    point->UpdatePrice(point->GetCurrentPrice(count), HasInputAuthority());
    // Level and heal take effect here, while a coin purchase is only counted, repriced and
    // reported through the event.
    if (type == Enums::CoopBoosterTypes::Level) {
      if (auto* xp = hero->GetGameObject().GetComponent<PlayerXPController>()) xp->RPC_LevelUp();
      if (IHeroMatchContext* match = HeroMatchContext::Get())
        match->CompleteQuest(Enums::QuestType::PlayerEvents,
                             engine::EnumToString(hero->CharacterType()) + "," + QuestsConstants::BuyLevelUp, 1, true);
    } else if (type == Enums::CoopBoosterTypes::Heal) {
      if (auto* life = hero->GetGameObject().GetComponent<PlayerLifeController>()) life->RPC_FullHealPlayer();
    }
    OnBoosterPurchased.Raise(hero, type, count);
  }
  // Set after a refusal too, so a hero whose purchase failed does not try again on every tick
  // while standing there.
  _lastHitBooster = type;
}
