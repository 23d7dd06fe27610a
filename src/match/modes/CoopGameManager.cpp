/*
 * Runs the co-op wave cycle, the king and the booster shop. When the areas report clear,
 * RPC_CurrentWaveEnded pays the heroes, moves to the next wave and starts a countdown, which
 * FixedUpdateNetwork takes down second by second on the state authority until the spawning side is
 * told to place the next waves. OnEnable lends this object's prices, rewards and purchase handler
 * to other code through static hooks, and OnDisable takes them back.
 */
#include "match/modes/CoopGameManager.h"

#include "ai/enemy/EnemyAI.h"
#include "common/GameDataManager.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/Map.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

void CoopGameManager::Spawned() {
  if (GameDataManager* data = GameDataManager::Instance()) {
    MarketItemsPrice = data->Content().MarketItemsPrice;
    WaveRewards = data->Content().WaveRewards;
    HasWaveRewards = true;
  }
  _remTimeForNextWave = _totalTimeBeforeNextWave;
  // The map may already be there when the manager comes after it.
  if (GameManager::Instance() && HasStateAuthority() && !_kingGO)
    if (auto* maps = engine::FindObjectOfType<Map>()) MapSpawned(maps);
}

void CoopGameManager::OnDestroy() { ReleaseInstance(this); }

void CoopGameManager::OnEnable() {
  _subscriptions += GameManager::OnMapSpawned.Subscribe(this, [this](Map* map) { MapSpawned(map); });
  // The areas end the wave; the coins they drop and share are this mode's.
  _subscriptions += WaveHooks::OnAllAreasCleared.Subscribe(this, [this] { RPC_CurrentWaveEnded(); });
  // The hooks below capture this object, so each one set here must also be cleared in OnDisable,
  // or it would be called on a manager that is gone.
  WaveHooks::CoinValueForWave = [this](int amount) { return GetRewardForCurrentWave(amount); };
  WaveHooks::CoinBoostersReader = [this](Player* hero) { return CoinBoosterCount(hero); };
  MatchHudEvents::CurrentWaveReader = [this] { return GetCurrentWave(); };
  CoopSceneBoosterPoint::PriceReader = [this](Enums::CoopBoosterTypes type, int n) {
    return MarketItemsPrice.GetItemPrice(type, n);
  };
  CoopSceneBoosterPoint::InitialPriceReader = [this](Enums::CoopBoosterTypes type) {
    switch (type) {
      case Enums::CoopBoosterTypes::Level:
        return MarketItemsPrice.LevelItemData.ItemInitialValue;
      case Enums::CoopBoosterTypes::Heal:
        return MarketItemsPrice.HealItemData.ItemInitialValue;
      case Enums::CoopBoosterTypes::Coin:
        return MarketItemsPrice.CoinUpItemData.ItemInitialValue;
      default:
        return 0;
    }
  };
  CoopSceneBoosterPoint::PurchaseHandler = [this](Player* hero, Enums::CoopBoosterTypes type, int n) {
    return TryPurchaseBooster(hero, type, n);
  };
}

void CoopGameManager::OnDisable() {
  _subscriptions.Clear();
  WaveHooks::CoinValueForWave = nullptr;
  WaveHooks::CoinBoostersReader = nullptr;
  MatchHudEvents::CurrentWaveReader = nullptr;
  CoopSceneBoosterPoint::PriceReader = nullptr;
  CoopSceneBoosterPoint::InitialPriceReader = nullptr;
  CoopSceneBoosterPoint::PurchaseHandler = nullptr;
}

void CoopGameManager::MapSpawned(Map* spawnedMap) {
  net::NetworkRunner* runner = Runner();
  // Both the map event and Spawned lead here, so the guard makes repeated calls harmless: one king
  // per manager, only on the state authority, and none when no prefab is named.
  if (!HasStateAuthority() || !runner || !spawnedMap || _kingGO || _kingPrefab.empty()) return;
  net::NetworkObject* king = runner->Spawn(_kingPrefab, {}, engine::Quaternion::Identity(), Object()->InputAuthority());
  if (!king) {
    engine::Debug::LogError("The king {0} could not be spawned", _kingPrefab);
    return;
  }
  // Kept as soon as the king exists, since it is the mark that blocks another spawn.
  _kingGO = &king->GetGameObject();
  king->GetTransform().SetRotation(engine::Quaternion::Euler(0, 135, 0));
  engine::Transform* spawn = spawnedMap->GetNextSpawnPos();
  // The king is created without a position and gets its place through RPC_Init; a map with no
  // spawn position leaves it at the default vector.
  const engine::Vector3 at = spawn ? spawn->GetPosition() : engine::Vector3{};
  if (EnemyAI* enemy = king->GetGameObject().GetComponent<EnemyAI>()) enemy->RPC_Init(nullptr, at, 0);
  OnKingSpawned.Raise(&king->GetTransform());
}

// The caller's amount is used only while no reward table has been loaded.
int CoopGameManager::GetRewardForCurrentWave(int defaultAmount) {
  return HasWaveRewards ? WaveRewards.GetReward(_currentWave) : defaultAmount;
}

// A missing hero or component counts as no boosters.
int CoopGameManager::CoinBoosterCount(Player* hero) const {
  auto* around = hero ? hero->GetGameObject().GetComponent<PlayerSorroundingController>() : nullptr;
  return around ? around->CoinPurcaseCount() : 0;
}

void CoopGameManager::RPC_CurrentWaveEnded() {
  // When the macro returns true the call ends here, and the body below is left to the peers that
  // carry it out.
  if (NET_RPC(net::RpcSources::StateAuthority, net::RpcTargets::All, RPC_CurrentWaveEnded)) return;
  // Paid before the wave number goes up, so the reward belongs to the wave just finished: after
  // wave 3 the heroes are paid for 3, and only then does _currentWave become 4.
  RewardEndWavePlayers();
  _currentWave = _currentWave + 1;
  OnNextWave.Raise();
  _remTimeForNextWave = _totalTimeBeforeNextWave;
  SetNextWaveTimer();
  MatchHudEvents::OnDisplayNextWavePanel.Raise(true);
  MatchHudEvents::OnNextWaveRemainingText.Raise(_totalTimeBeforeNextWave);
  _isCountdownBeginForNextWave = true;
  // Runs after the number has gone up, so a coin value asked for during the sharing is that of the
  // new wave.
  if (WaveHooks::ShareRemainingCoins) WaveHooks::ShareRemainingCoins();
}

void CoopGameManager::RewardEndWavePlayers() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (const auto& [participant, ref] : gm->PlayerDictionary) {
    Player* hero = participant ? participant->GetPlayer() : nullptr;
    auto* xp = hero ? hero->GetGameObject().GetComponent<PlayerXPController>() : nullptr;
    // Participants without a hero or an XP controller are passed over and the rest are still paid.
    if (!xp) continue;
    xp->RPC_RewardCoopPlayer(_currentWave);
    OnWaveRewarded.Raise(hero, _currentWave);
  }
}

// Times a single one-second step, not the whole wait; FixedUpdateNetwork rearms it for each
// second.
void CoopGameManager::SetNextWaveTimer() { _countDownTimer = net::TickTimer::CreateFromSeconds(Runner(), 1); }

void CoopGameManager::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_isCountdownBeginForNextWave) return;
  if (!_countDownTimer.ExpiredOrNotRunning(Runner())) return;
  _remTimeForNextWave = _remTimeForNextWave - 1;
  if (_remTimeForNextWave <= 0) {
    // Cleared before the waves are placed: if placing them ended a wave within the same call,
    // clearing it afterwards would cancel the new countdown.
    _isCountdownBeginForNextWave = false;
    MatchHudEvents::OnDisplayNextWavePanel.Raise(false);
    if (WaveHooks::SpawnNextWaves) WaveHooks::SpawnNextWaves();
  } else {
    SetNextWaveTimer();
  }
  // Raised for the last step too. A wait of 3 seconds gives 2, 1 and 0, and the 0 comes after the
  // next waves were requested.
  OnNextWaveCountdown.Raise(_remTimeForNextWave);
}

// All checks come before any change, so a false result leaves coins and prices untouched.
bool CoopGameManager::TryPurchaseBooster(Player* player, Enums::CoopBoosterTypes boosterType, int itemPurchaseCount) {
  if (!player) return false;
  auto* xp = player->GetGameObject().GetComponent<PlayerXPController>();
  if (!xp) return false;
  // Read before PurchaseItem records the sale, so the amount checked, charged and reported is the
  // same one.
  const int price = MarketItemsPrice.GetItemPrice(boosterType, itemPurchaseCount);
  // Exactly enough is accepted: 50 coins buy an item priced at 50, 49 do not.
  if (xp->GetPlayerCoin() < price) return false;
  MarketItemsPrice.PurchaseItem(boosterType);
  xp->RPC_PlayerSpentCoin(price);
  OnBoosterBought.Raise(player, boosterType, price);
  return true;
}
