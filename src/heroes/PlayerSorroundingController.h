#pragma once
// What the hero stands on, every tick on the host once the match started: heal items lying in the
// map are picked up at once (+Health / 4), and the co-op shop points sell a level-up, a full heal
// or a coin booster to a hero who walks onto them with enough coins, once per visit. It keeps the
// hero's purchase counts, which set the next prices, the coin booster's bonus and the bots' shopping.
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class Player;

class PlayerSorroundingController : public net::NetworkBehaviour {
 public:
  // Host: a hero bought a booster (the kind and its new count), or picked up a heal item (the heal).
  static inline engine::Event<Player*, Enums::CoopBoosterTypes, int> OnBoosterPurchased;
  static inline engine::Event<Player*, int> OnHealItemCollected;

  int HealPurcaseCount() const { return _healPurchaseCount; }
  int LevelUpPurcaseCount() const { return _levelUpPurchaseCount; }
  int CoinPurcaseCount() const { return _coinPurchaseCount; }
  int GetPowerupCount(Enums::CoopBoosterTypes type) const;
  Enums::CoopBoosterTypes LastHitBooster() const { return _lastHitBooster; }

  void CheckHeals();
  void CheckPowerupPointsAround();

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  net::Networked<int> _healPurchaseCount{this, 0};
  net::Networked<int> _levelUpPurchaseCount{this, 0};
  net::Networked<int> _coinPurchaseCount{this, 0};
  Enums::CoopBoosterTypes _lastHitBooster = Enums::CoopBoosterTypes::Coin;
  bool _isInited = false;
  int _powerupLayer = 0;
  int _healLayer = 0;
  engine::Ref<Player> _relatedPlayer;
  std::vector<net::LagCompensatedHit> _hits;
  engine::Subscriptions _subscriptions;
};
