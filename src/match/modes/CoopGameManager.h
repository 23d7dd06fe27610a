#pragma once
// The co-op mode's manager: the player and one bot fight the waves together. The king it places
// at the map's next spawn point ends the match as a win when it dies. When every clear-all area is
// clear the wave ends: each hero gets its wave reward, the wave number rises, the coins nobody took
// are shared out and after a short countdown every area places its next wave. Heroes spend coins at
// the booster points (prices from the design data).
#include "common/ItemsPriceData.h"
#include "common/WavesRewardData.h"
#include "match/MatchHudEvents.h"
#include "match/WaveHooks.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"
#include "platform/net/TickTimer.h"

class Map;
class Player;

class CoopGameManager : public net::NetworkBehaviour, public engine::Singleton<CoopGameManager> {
 public:
  // A wave ended and the wave number rose (every hero and the HUD listen).
  static inline engine::Event<> OnNextWave;
  // Host: the seconds the next-wave countdown shows (the HUD's message); a wave reward was paid to
  // a hero (the wave number before the rise); the king was placed.
  static inline engine::Event<int>& OnNextWaveCountdown = MatchHudEvents::OnDisplayRemainingTimeForNextWave;
  static inline engine::Event<Player*, int> OnWaveRewarded;
  static inline engine::Event<engine::Transform*> OnKingSpawned;
  // A hero bought a booster for this price.
  static inline engine::Event<Player*, Enums::CoopBoosterTypes, int> OnBoosterBought;

  CoopModeMarket::ItemsPriceData MarketItemsPrice;
  WavesRewardData WaveRewards;
  bool HasWaveRewards = false;
  std::string _kingPrefab;
  int _totalTimeBeforeNextWave = 3;

  void RPC_CurrentWaveEnded();
  int GetCurrentWave() const { return _currentWave; }
  int GetRewardForCurrentWave(int defaultAmount);
  int CoinBoosterCount(Player* hero) const;
  bool TryPurchaseBooster(Player* player, Enums::CoopBoosterTypes boosterType, int itemPurchaseCount);
  void RewardEndWavePlayers();
  void SetNextWaveTimer();
  void MapSpawned(Map* spawnedMap);

  bool IsCountdownRunning() const { return _isCountdownBeginForNextWave; }
  int RemainingTimeForNextWave() const { return _remTimeForNextWave; }
  engine::GameObject* King() const { return _kingGO.Get(); }

  void Spawned() override;
  void FixedUpdateNetwork() override;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::GameObject> _kingGO;
  net::Networked<int> _currentWave{this, 0};
  net::Networked<int> _remTimeForNextWave{this, 3};
  bool _isCountdownBeginForNextWave = false;
  net::TickTimer _countDownTimer;
  engine::Subscriptions _subscriptions;
};
