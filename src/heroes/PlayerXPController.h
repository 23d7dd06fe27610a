#pragma once
// A hero's match earnings: XP towards the next level, the in-match level and its requirement, the
// match's total XP (the ranking), coins and dollars. Every XP credit (stars, enemy deaths, the
// tutorial) comes through PlayerGainedXP; every tick the hero's pickup scan collects the pickups in
// reach. A level-up grows the stats and opens a skill choice.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/net/LagCompensatedHit.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/Networked.h"

class Player;
class XPStar;

class PlayerXPController : public net::NetworkBehaviour {
 public:
  // The owner's running dollar total of the match.
  static inline engine::Event<float> OnUSDGained;
  // A hero gained a level (every peer that ran the level-up; the level bar listens for the local hero).
  static inline engine::Event<PlayerXPController*> OnPlayerLevelUp;
  // The pickup scan took a coin or a dollar bill (the area coin sharing and the cash spawner listen).
  static inline engine::Event<net::NetworkObject*, int> OnCoinCollected;
  static inline engine::Event<net::NetworkObject*, float> OnCashRewardCollected;

  static constexpr float XpTextAnimTime = 0.5f;

  // XP needed to leave level `level` in `mode`; the maximum level of a mode.
  static int GetRequiredXpForNextLevel(int level, Enums::GameMode mode);
  static int MaxLevelForMode(Enums::GameMode mode);

  // Credits `amount` XP; `fromStar` is true for the pickup scan, false for deaths and the tutorial.
  void PlayerGainedXP(int amount, bool fromStar);
  int TotalXP() const { return GetPlayerGainTotalXP(); }

  int GetPlayerXPOnCurrentLevel() const;
  int GetPlayerGainTotalXP() const;
  int GetPlayerCoin() const;
  // The level; the last one known once the hero's object is gone (result panels read heroes that left).
  int GetPlayerLevel() const;
  int GetPlayerReqXP() const;
  float GetPlayerUSDIncome() const { return _playerGainedUSD; }
  int MaxLevel() const { return _maxLevel; }
  int TotalKilledCashBoss() const { return _totalKilledCashBoss; }
  int TotalKilledEnemies() const { return _totalKilledEnemies; }
  // The co-op match's running trophy and battle-token income of the hero.
  int PlayerCurrentTrophyIncome() const { return _playerCurrentTrophyIncome.Get(); }
  int PlayerCurrentBattleTokenIncome() const { return _playerCurrentBattleTokenIncome.Get(); }
  const std::string& LevelUpEffectTemplate() const { return _levelUpEffect; }
  void SetLevelUpEffectTemplate(std::string name) { _levelUpEffect = std::move(name); }

  void RPC_AddXPToPlayer(int amount);
  void RPC_LevelUp();
  void RPC_LevelUpEffect();
  void RPC_PlayStarSound();
  void RPC_PlayerGainedUSD(float amount);
  void PlayerGainedCoin(int amount);
  void RPC_PlayerSpentCoin(int amount);
  void PlayerKilledEnemy() { _totalKilledEnemies += 1; }
  // The end of a co-op wave (the number of waves ended before it): the owner earns a battle token
  // and, on waves 0, 1, 4, 7, 10, 13 and even waves from 16 on, a trophy.
  void RPC_RewardCoopPlayer(int wave);
  static bool CoopWaveEarnsTrophy(int wave);
  void ResetProgressForTryScene();

  void Spawned() override;
  void FixedUpdateNetwork() override;
  void ResetState() override;

 private:
  bool IsValid() const;
  bool IsHeroDead() const;
  void CheckXPStarsAround();

  net::Networked<int> _playerXP{this, 0};
  net::Networked<int> _currentLevel{this, 0};
  net::Networked<int> _reqXPForNextLevel{this, 0};
  net::Networked<int> _gainTotalXP{this, 0};
  net::Networked<int> _playerCoin{this, 0};
  net::Networked<int> _playerCurrentTrophyIncome{this, 0};
  net::Networked<int> _playerCurrentBattleTokenIncome{this, 0};

  int _maxLevel = 19;
  int _lastKnownLevel = 0;
  float _playerGainedUSD = 0;
  int _totalKilledCashBoss = 0;
  int _totalKilledEnemies = 0;
  int _xpStarLayerMask = 0;
  std::vector<net::LagCompensatedHit> _xpStarsHits;
  engine::Ref<Player> _relatedPlayer;
  std::string _levelUpEffect;
};
