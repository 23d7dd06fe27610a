#pragma once
// The piggy-bank share of a finished match: extra dollars earned by the match itself (first place
// in hunt, whole steps of co-op waves or survive seconds, the share of the bounty boss's life taken)
// under the mode's remote rule, times the piggy-bank record's multiplier.
#include <optional>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"
#include "remote/PiggyBankRemoteData.h"

class UIPiggyRewards : public engine::Component, public engine::Singleton<UIPiggyRewards> {
 public:
  // The match facts the rules read.
  struct MatchFacts {
    Enums::GameMode Mode = Enums::GameMode::Hunt;
    int HuntPlace = -1;                  // the local player's place (0 first), -1 when not found
    int CoopWave = 0;                    // the co-op wave
    int ElapsedSeconds = 0;              // the match clock's elapsed seconds
    std::optional<int> BossCurrentLife;  // the bounty boss on the map, none without one
    int BossMaxLife = 0;
  };

  // The share before the multiplier; none when the rule leaves the last value in place (a bounty
  // match without a boss on the map, a mode without a rule of its kind). No rule or a Step of 0
  // gives 0.
  static std::optional<float> ComputeReward(const std::optional<PiggyBankModeRewardingData>& rule,
                                            const MatchFacts& facts);
  // Bounty: Reward for every whole Step per cent of the boss's life taken (integer per cent).
  static float BountyReward(const PiggyBankModeRewardingData& rule, int currentLife, int maxLife);

  // The share of the current match in dollars, multiplier applied; recomputed at every call.
  float GetGainedReward();
  // Adds the share to the piggy-bank savings.
  void RewardPiggyBank();
  // The facts of the live match (mode, placing, wave, clock, boss).
  MatchFacts CurrentFacts() const;

  float CurrentReward() const { return _currentReward; }
  float CurrentMultiplier() const { return _currentMultiplier; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Recompute();

  std::optional<PiggyBankModeRewardingData> _curretModeRewardData;
  float _currentReward = 0;
  float _currentMultiplier = 1;
};
