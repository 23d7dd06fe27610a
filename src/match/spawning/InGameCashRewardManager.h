#pragma once
// Places a dollar pickup next to a random enemy at regular match seconds from remote
// configuration, one at a time, warning the HUD a few seconds before each; the first hero to take
// it earns its value. A pickup lies on the nearest walkable point a living hero can reach; one that no
// hero can reach any more within a spawn interval is taken back, so the schedule goes on.
#include <optional>
#include <vector>

#include "match/MatchHudEvents.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"

class InGameCashRewardManager : public net::NetworkBehaviour, public engine::Singleton<InGameCashRewardManager> {
 public:
  // A pickup was placed (its transform); the bot race and the HUD's cash panel listen.
  static inline engine::Event<engine::Transform*>& OnCashRewardSpawned = MatchHudEvents::OnCashRewardSpawned;
  // Host: the HUD's incoming-cash countdown (seconds), and who took a pickup for how much.
  static inline engine::Event<int>& OnIncomingCashReward = MatchHudEvents::OnDisplayIncomingCashReward;
  static inline engine::Event<net::NetworkObject*, float> OnCashRewardTaken;

  void SpawnReward();
  bool CanSpawnRewardCash() const;
  void RemainingTimeUpdated(int remainingTime);
  void CashRewardCollected(net::NetworkObject* killerPlayer, float amount);

  int TotalSpawnedRewardCount() const { return _currentSpawnedRewardIndex; }
  int MaxCashRewardInSession() const { return _maxCashRewardInSession; }
  bool IsActiveCashReward() const { return _isActiveCashReward; }
  engine::Transform* PickupOnMap() const { return _pickup.Get(); }

  // Where a pickup wanted at `wanted` lies: the nearest point, among the walkable areas the heroes
  // stand in, to `wanted`; `wanted` itself without a path graph; none when no hero stands on one.
  static std::optional<engine::Vector3> ReachablePlace(const engine::Vector3& wanted,
                                                       const std::vector<engine::Vector3>& heroes);

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  std::vector<engine::Vector3> LivingHeroPositions() const;
  void TakeBackUnreachablePickup();

  int _currentSpawnedRewardIndex = 0;
  int _maxCashRewardInSession = 0;
  int _incomingCashDisplayTreshold = 4;
  bool _isActiveCashReward = false;
  bool _isActive = false;
  bool _isTutorialGame = false;
  engine::Ref<engine::Transform> _pickup;
  double _pickupPlacedAt = 0;
  engine::Subscriptions _subscriptions;
};
