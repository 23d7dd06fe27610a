#pragma once
// Places a dollar pickup next to a random enemy at regular match seconds from remote
// configuration, one at a time, warning the HUD a few seconds before each; the first hero to take
// it earns its value.
#include "match/MatchHudEvents.h"
#include "platform/engine/Event.h"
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

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  int _currentSpawnedRewardIndex = 0;
  int _maxCashRewardInSession = 0;
  int _incomingCashDisplayTreshold = 4;
  bool _isActiveCashReward = false;
  bool _isActive = false;
  bool _isTutorialGame = false;
  engine::Subscriptions _subscriptions;
};
