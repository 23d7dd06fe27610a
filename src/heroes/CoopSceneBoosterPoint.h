#pragma once
// A co-op booster shop point placed in the scene (level up, full heal, more coins at the wave
// end). Its label shows the local hero's next price, red with the second picture when the hero
// cannot afford it. The co-op manager fills in the price table and the purchase.
#include <functional>
#include <string>

#include "common/Enums.h"
#include "platform/engine/Math.h"
#include "platform/net/NetworkBehaviour.h"

class Player;

class CoopSceneBoosterPoint : public net::NetworkBehaviour {
 public:
  // The price of a booster after n purchases of it; unset: 0.
  static inline std::function<int(Enums::CoopBoosterTypes, int)> PriceReader;
  // The purchase (the hero, the kind, the hero's count of that kind): true when the hero paid.
  static inline std::function<bool(Player*, Enums::CoopBoosterTypes, int)> PurchaseHandler;
  // The price shown before any purchase (the kind's initial value).
  static inline std::function<int(Enums::CoopBoosterTypes)> InitialPriceReader;

  Enums::CoopBoosterTypes BoosterType = Enums::CoopBoosterTypes::None;
  engine::Color redColor{0.75f, 0.02f, 0, 1};

  int GetCurrentPrice(int totalPurchaseCount) const;
  int GetTotalBoosterPurchaseCount() const;
  void UpdatePrice(int price, bool updateText);
  void SetText(int price);
  void SetName();
  void InitBooster();

  const std::string& NameText() const { return _boosterNameText; }
  const std::string& PriceText() const { return _boosterCurrentPriceText; }
  // 0: affordable picture, 1: not affordable.
  int ButtonSprite() const { return _buttonSprite; }
  const engine::Color& PriceColor() const { return _priceColor; }

  void Spawned() override;
  void Update() override;

 protected:
  void Start() override;

 private:
  std::string _boosterNameText;
  std::string _boosterCurrentPriceText;
  int _buttonSprite = 0;
  engine::Color _priceColor{1, 1, 1, 1};
};
