/*
 * Prices a booster point for the local hero and picks its look. Start and Spawned both run
 * InitBooster, which may repeat because it merely rewrites the name and the initial price. Each
 * Update counts the hero's purchases, turns the count into a price and compares that with the
 * hero's coins; the price text itself changes through SetText.
 */
#include "heroes/CoopSceneBoosterPoint.h"

#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerXPController.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

void CoopSceneBoosterPoint::Start() { InitBooster(); }

void CoopSceneBoosterPoint::Spawned() { InitBooster(); }

void CoopSceneBoosterPoint::InitBooster() {
  SetName();
  SetText(-1);
}

void CoopSceneBoosterPoint::SetName() {
  switch (BoosterType) {
    case Enums::CoopBoosterTypes::Level:
      _boosterNameText = "Level Up!";
      break;
    case Enums::CoopBoosterTypes::Heal:
      _boosterNameText = "Heal";
      break;
    case Enums::CoopBoosterTypes::Coin:
      _boosterNameText = "Coin";
      break;
    default:
      break;
  }
}

void CoopSceneBoosterPoint::SetText(int price) {
  // -1 asks for the kind's initial price; any other value is shown as given, so SetText(30) shows
  // "30".
  if (price == -1) price = InitialPriceReader ? InitialPriceReader(BoosterType) : 0;
  _boosterCurrentPriceText = std::to_string(price);
}

void CoopSceneBoosterPoint::UpdatePrice(int price, bool updateText) {
  if (updateText) SetText(price);
}

int CoopSceneBoosterPoint::GetCurrentPrice(int totalPurchaseCount) const {
  return PriceReader ? PriceReader(BoosterType, totalPurchaseCount) : 0;
}

// Without a local hero or its surrounding controller the count is 0, which prices the booster as
// not yet bought.
int CoopSceneBoosterPoint::GetTotalBoosterPurchaseCount() const {
  Player* local = PlayerLifeController::LocalHeroReader ? PlayerLifeController::LocalHeroReader() : nullptr;
  auto* around = local ? local->GetGameObject().GetComponent<PlayerSorroundingController>() : nullptr;
  return around ? around->GetPowerupCount(BoosterType) : 0;
}

void CoopSceneBoosterPoint::Update() {
  Player* local = PlayerLifeController::LocalHeroReader ? PlayerLifeController::LocalHeroReader() : nullptr;
  if (!local || !local->Object()) return;
  const int price = GetCurrentPrice(GetTotalBoosterPurchaseCount());
  ::PlayerXPController* xp = local->PlayerXPController();
  // Coins equal to the price are enough: 30 coins buy at 30, not at 31.
  const bool affordable = xp && xp->GetPlayerCoin() >= price;
  _buttonSprite = affordable ? 0 : 1;
  _priceColor = affordable ? engine::Color{1, 1, 1, 1} : redColor;
}
