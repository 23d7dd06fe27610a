#pragma once
// The pickup that enemies, cash rewards and dying heroes leave on the ground: an XP star, a coin or
// a dollar bill. It bounces into place, spins while it waits, and once a hero's pickup scan takes it
// flies to that hero and vanishes with a small effect. It credits nothing itself.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"

class XPStar : public net::NetworkBehaviour {
 public:
  static inline engine::Event<> OnStarSpawned;
  static inline engine::Event<engine::Transform*> OnUSDSpawned;
  static inline engine::Event<> OnStarCollected;

  Enums::EnemyRewardTypes RewardType = Enums::EnemyRewardTypes::XP;
  Enums::XPStarTypes StarType = Enums::XPStarTypes::Yellow;
  std::string StarEffect;  // effect template spawned where the pickup reaches its collector
  int XpAmount = 0;
  float USDAmount = 0;

  void RPC_InitStar();
  void RPC_StarTaken(net::NetworkObject* ownerObject);
  bool IsTaken() const { return _isTaken; }
  engine::Transform* Owner() const { return _owner.Get(); }
  float FollowSpeedMultiplier() const { return _followSpeedMultiplier; }
  // The template's amounts, restored on every reuse from the pool.
  void SetTemplateAmounts(int xp, float usd);

  void FixedUpdateNetwork() override;
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  engine::Transform* GetClosestPlayer() const;

  bool _isTaken = false;
  engine::Ref<engine::Transform> _owner;
  float _followSpeedMultiplier = 0;
  std::string _xpStarLayerName = "XPStar";
  int _xpStarLayerMask = -1;
  int _templateXp = 0;
  float _templateUsd = 0;
};
