/*
 * Collects the stars near a living hero and keeps its XP, level, coin and cash figures. On the
 * state authority each tick looks for stars and pays them out by reward type. XP passes through
 * PlayerGainedXP, which adds the stat bonus, to RPC_AddXPToPlayer, where the owner's device shows
 * the gain and the state authority books it; a filled bar leads on to RPC_LevelUp. Spawned must
 * come first, as it sets the star layer, the hero reference and the level cap. Co-op wave rewards
 * take a separate path to the owner's bank.
 */
#include "heroes/PlayerXPController.h"

#include <algorithm>

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/QuestsConstants.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerTextController.h"
#include "heroes/SkillStatController.h"
#include "heroes/XPStar.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"
#include "platform/physics/LayerMask.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudCodeManager.h"

using GromvarConstants::AppConstants;
using GromvarConstants::QuestsConstants;

// Outside the two survive modes level 0 needs 10 XP and later levels 20 per level, so level 5
// needs 100. In the survive modes level 0 needs 30 and later levels 20 per level plus 30, with 120
// more from level 18: level 17 needs 370, level 18 needs 510. From level 33 each further level
// adds another 10, capped at 40: level 34 needs 840, level 37 needs 930 and level 38 needs 950.
int PlayerXPController::GetRequiredXpForNextLevel(int level, Enums::GameMode mode) {
  const bool survive = mode == Enums::GameMode::SurvivorIO || mode == Enums::GameMode::BounterHunter;
  if (!survive) return level == 0 ? 10 : 20 * level;
  if (level == 0) return 30;
  int req = 20 * level + 30;
  if (level >= 18) req += 120;
  if (level >= 33) req += 10 * std::min(4, level - 33);
  return req;
}

int PlayerXPController::MaxLevelForMode(Enums::GameMode mode) {
  return mode == Enums::GameMode::SurvivorIO || mode == Enums::GameMode::BounterHunter ? 50 : 20;
}

bool PlayerXPController::IsValid() const { return Object() && Object()->IsValid() && IsSpawned(); }

bool PlayerXPController::IsHeroDead() const { return _relatedPlayer && _relatedPlayer->IsDead(); }

int PlayerXPController::GetPlayerXPOnCurrentLevel() const { return IsValid() ? _playerXP.Get() : 0; }
int PlayerXPController::GetPlayerGainTotalXP() const { return IsValid() ? _gainTotalXP.Get() : 0; }
int PlayerXPController::GetPlayerCoin() const { return IsValid() ? _playerCoin.Get() : 0; }
// Unlike the other getters, which give 0, this one still answers with the last level seen once the
// network object is no longer valid.
int PlayerXPController::GetPlayerLevel() const { return IsValid() ? _currentLevel.Get() : _lastKnownLevel; }
int PlayerXPController::GetPlayerReqXP() const { return IsValid() ? _reqXPForNextLevel.Get() : 0; }

void PlayerXPController::ResetState() {
  // A placeholder until Spawned sets the cap for the game mode, 20 or 50.
  _maxLevel = 19;
  _lastKnownLevel = 0;
  _playerGainedUSD = 0;
  _totalKilledCashBoss = 0;
  _totalKilledEnemies = 0;
}

void PlayerXPController::Spawned() {
  _xpStarLayerMask = physics::LayerMask::GetMask(AppConstants::XPStarLayerName);
  _xpStarsHits.clear();
  _xpStarsHits.reserve(16);
  _relatedPlayer = GetComponent<Player>();
  _reqXPForNextLevel = GetRequiredXpForNextLevel(_currentLevel, GameContext::CurrentGameMode());
  _maxLevel = MaxLevelForMode(GameContext::CurrentGameMode());
  _lastKnownLevel = _currentLevel;
}

void PlayerXPController::FixedUpdateNetwork() {
  // Only the state authority collects, so one star is not paid out by several peers.
  if (!HasStateAuthority() || IsHeroDead()) return;
  CheckXPStarsAround();
}

void PlayerXPController::CheckXPStarsAround() {
  net::NetworkRunner* runner = Runner();
  runner->LagCompensation().OverlapSphere(GetTransform().GetPosition(), 1, Object()->InputAuthority(), _xpStarsHits,
                                          _xpStarLayerMask);
  for (const net::LagCompensatedHit& hit : _xpStarsHits) {
    if (!hit.GameObject) continue;
    XPStar* star = hit.GameObject->GetComponent<XPStar>();
    // A taken star can still turn up in the query; skipping it keeps it from paying twice.
    if (!star || star->IsTaken()) continue;
    switch (star->RewardType) {
      case Enums::EnemyRewardTypes::USD: {
        // Copied before the star is marked as taken, because the event raised afterwards needs it
        // too.
        const float amount = star->USDAmount;
        RPC_PlayerGainedUSD(amount);
        star->RPC_StarTaken(Object());
        OnCashRewardCollected.Raise(Object(), amount);
        break;
      }
      case Enums::EnemyRewardTypes::Coin:
        // Coins leave here only as an event; the balance is changed by PlayerGainedCoin, not in
        // this loop.
        OnCoinCollected.Raise(Object(), star->XpAmount);
        star->RPC_StarTaken(Object());
        break;
      case Enums::EnemyRewardTypes::XP:
        PlayerGainedXP(star->XpAmount, true);
        star->RPC_StarTaken(Object());
        break;
      default:
        break;
    }
  }
}

void PlayerXPController::PlayerGainedXP(int amount, bool fromStar) {
  // At the level cap XP is refused before the sound and the text, so the star is used up without
  // any sign of a gain.
  if (!IsValid() || IsHeroDead() || _currentLevel >= _maxLevel) return;
  if (fromStar) RPC_PlayStarSound();
  auto* stats = GetComponent<SkillStatController>();
  const float bonus = stats ? stats->GetStatValue(Enums::StatTypes::XP) : 0.0f;
  // The bonus is a fraction of the amount and is rounded toward zero: 10 XP with a bonus of 0.25
  // gives 10 + 2 = 12.
  RPC_AddXPToPlayer(amount + engine::TruncToInt(static_cast<double>(amount) * bonus));
}

void PlayerXPController::RPC_AddXPToPlayer(int amount) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_AddXPToPlayer, amount)) return;
  if (IsHeroDead()) return;
  // Only the owner's device asks for the text and reports the quest. RPC_InitText is itself
  // addressed to all peers, so asking from each of them would multiply the text.
  if (HasInputAuthority()) {
    if (auto* texts = GetComponent<PlayerTextController>())
      texts->RPC_InitText(Object(), std::to_string(amount) + " xp", Enums::PlayerTextType::Xp, XpTextAnimTime, nullptr);
    if (IHeroMatchContext* match = HeroMatchContext::Get())
      if (_relatedPlayer)
        match->CompleteQuest(Enums::QuestType::PlayerEvents,
                             engine::EnumToString(_relatedPlayer->CharacterType()) + "," + QuestsConstants::GainExp,
                             amount, true);
  }
  if (HasStateAuthority()) {
    _playerXP = _playerXP + amount;
    // The running total keeps the full amount and is not cut by a level-up, unlike the bar. With
    // 18 of 20 XP, a gain of 5 empties the bar and drops 3, yet the total still grows by 5.
    _gainTotalXP = _gainTotalXP + amount;
    // One level per credit; the XP above the requirement is dropped.
    if (_playerXP >= _reqXPForNextLevel) {
      _playerXP = 0;
      RPC_LevelUp();
    }
  }
}

void PlayerXPController::RPC_LevelUp() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_LevelUp)) return;
  _currentLevel = _currentLevel + 1;
  _lastKnownLevel = _currentLevel;
  // Must follow the level change, since the requirement is worked out from the new level.
  _reqXPForNextLevel = GetRequiredXpForNextLevel(_currentLevel, GameContext::CurrentGameMode());
  RPC_LevelUpEffect();
  auto* stats = GetComponent<SkillStatController>();
  // A human hero's stats level up on its owner's device. A hero with no input authority counts as
  // a bot and takes the AI path; on other peers a human hero's stats are left alone here.
  if (HasInputAuthority()) {
    if (stats) stats->LevelUp();
  } else if (Object()->InputAuthority().IsNone()) {
    if (stats) stats->AILevelUp();
  }
  // Raised last, so subscribers find the new level and requirement in place.
  OnPlayerLevelUp.Raise(this);
}

void PlayerXPController::RPC_LevelUpEffect() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_LevelUpEffect)) return;
  // The call reaches all peers, but only the state authority spawns, which keeps it to one effect.
  // An empty template name means no effect.
  if (!HasStateAuthority() || _levelUpEffect.empty()) return;
  net::NetworkObject* effect = Runner()->Spawn(_levelUpEffect, GetTransform().GetPosition(),
                                               engine::Quaternion::Identity(), Object()->InputAuthority());
  if (effect) effect->GetTransform().SetParent(&GetTransform(), true);
}

void PlayerXPController::RPC_PlayStarSound() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayStarSound)) return;
  // The star sound is for the collecting player alone, so the other peers drop the call.
  if (!HasInputAuthority()) return;
  if (auto* sound = GetComponent<PlayerSoundController>())
    sound->PlayStateSound(Enums::GameplaySoundTypes::CollectStars);
}

void PlayerXPController::RPC_PlayerGainedUSD(float amount) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerGainedUSD, amount)) return;
  // Counted before the death check, so a cash reward reaching a dead hero still counts here while
  // its amount is not added.
  _totalKilledCashBoss += 1;
  engine::Debug::Log("Player gained xp: {0}", amount);
  if (IsHeroDead()) return;
  engine::Debug::Log("Player gained xp and not dead: {0}", amount);
  if (HasStateAuthority()) _playerGainedUSD += amount;
  if (HasInputAuthority()) OnUSDGained.Raise(_playerGainedUSD);
}

void PlayerXPController::PlayerGainedCoin(int amount) {
  if (IsHeroDead()) return;
  _playerCoin = _playerCoin + amount;
}

void PlayerXPController::RPC_PlayerSpentCoin(int amount) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayerSpentCoin, amount)) return;
  if (IsHeroDead()) return;
  _playerCoin = _playerCoin - amount;
}

void PlayerXPController::ResetProgressForTryScene() {
  // Only the level and the requirement tied to it go back to the start; XP, coins and totals are
  // not touched here. The stat reset is left to the owner's device.
  _currentLevel = 0;
  _lastKnownLevel = 0;
  _reqXPForNextLevel = GetRequiredXpForNextLevel(0, GameContext::CurrentGameMode());
  if (HasInputAuthority()) {
    engine::Debug::Log("Player progress reset");
    if (auto* stats = GetComponent<SkillStatController>()) stats->ResetStatData();
  }
}

// Wave 0 earns a trophy, then every third wave from 1 to 13 (1, 4, 7, 10, 13), then the even waves
// from 16 on. Waves 14 and 15 earn none, nor does a negative number.
bool PlayerXPController::CoopWaveEarnsTrophy(int wave) {
  if (wave == 0) return true;
  if (wave >= 1 && wave <= 14) return wave % 3 == 1;
  return wave >= 15 && wave % 2 == 0;
}

void PlayerXPController::RPC_RewardCoopPlayer(int wave) {
  // Bots earn nothing: only the owner's bank is credited.
  if (!HasInputAuthority()) return;
  Player* hero = _relatedPlayer.Get();
  if (hero && !hero->IsLocalPlayer()) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  // Shown at once; the server grants the wave once per match and wave, and its counters are re-read.
  if (CoopWaveEarnsTrophy(wave)) {
    // The income counters grow even when no bank is present, so they track what was shown as
    // earned rather than what the bank holds.
    _playerCurrentTrophyIncome = _playerCurrentTrophyIncome + 1;
    if (bank) bank->AddRewardBankData(Enums::RewardType::Trophy, 1, false);
  }
  // Battle tokens come with each rewarded wave, whether or not it earns a trophy; the server call
  // below is likewise made for both kinds.
  _playerCurrentBattleTokenIncome = _playerCurrentBattleTokenIncome + 1;
  if (bank) bank->AddRewardBankData(Enums::RewardType::BattleToken, 1, false);
  if (CloudCodeManager* code = CloudCodeManager::Instance())
    code->CloudCodeCoopWaveReward(CloudAnalyticsController::CurrentMatchId(), wave);
}
