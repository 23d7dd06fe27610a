#include "progression/RewardManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/GameDataManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Random.h"
#include "progression/ChestInfo.h"
#include "progression/CreateReward.h"
#include "records/BankBatchData.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"

namespace {
int Truncate(float v) { return engine::SaturatingToInt(v); }

CloudSaveController* Hub() { return CloudSaveController::Instance(); }

// The chest intervals, used alternately: +3 after an even count of chests, +2 after an odd one.
constexpr int ChestRewardAdd[2] = {2, 3};
}  // namespace

const char* RewardManager::SourceName(RewardSource source) {
  switch (source) {
    case RewardSource::SP:
      return "SP";
    case RewardSource::QUESTS:
      return "QUESTS";
    case RewardSource::ENDGAME:
      return "ENDGAME";
    case RewardSource::OTHER:
      return "OTHER";
    case RewardSource::REWARDLADDER:
      return "REWARDLADDER";
    case RewardSource::BESTIARY:
      return "BESTIARY";
    case RewardSource::CHEST:
      return "CHEST";
    case RewardSource::IAP:
      return "IAP";
    case RewardSource::TROPHYROAD:
      return "TROPHYROAD";
  }
  return "?";
}

void RewardManager::Awake() { ClaimInstance(this, true); }

RewardManager* RewardManager::Ensure() {
  if (RewardManager* live = Instance()) return live;
  return engine::GameObject::Create("RewardManager")->AddComponent<RewardManager>();
}

float RewardManager::EnergyBalance() {
  CloudSaveController* hub = Hub();
  return hub && hub->BankDataController ? hub->BankDataController->GetBankData(Enums::RewardType::TokenBoost) : 0.0f;
}

void RewardManager::GainReward(SingleRewardContent reward, bool isAnimate, RewardSource rewardSource,
                               const std::string& grantKey) {
  if (reward.RewardContentType > Enums::RewardContentType::Box)
    reward = CreateReward::RandomBox(reward.RewardContentType);
  UpdateGainRewardValues(reward);
  RewardPlayer(reward, rewardSource, grantKey);
  if (isAnimate) AnimateReward(reward, false);
}

void RewardManager::NoteNewHero(const SingleReward& entry) {
  CloudSaveController* hub = Hub();
  if (entry.RewardType != Enums::RewardType::CharacterToken || !hub || !hub->HeroProgressDataController ||
      hub->HeroProgressDataController->IsHaveCharacter(entry.RewardID))
    return;
  if (hub->PlayerStatsController) hub->PlayerStatsController->HeroUnlocked();
  _newHeroGainIds.push_back(entry.RewardID);
}

void RewardManager::UpdateGainRewardValues(const SingleRewardContent& reward) {
  _gainRewardValues.clear();
  _newHeroGainIds.clear();
  for (const SingleReward& entry : reward.Reward) {
    const float roll = engine::Random::Range(entry.MinAmount, entry.MaxAmount);
    const float amount = entry.RewardType == Enums::RewardType::USD ? roll : static_cast<float>(Truncate(roll));
    NoteNewHero(entry);
    _gainRewardValues.push_back(amount);
  }
}

void RewardManager::AnimateResponseReward(const SingleRewardContent& reward, RewardSource rewardSource,
                                          int trackIndex) {
  SendRewardAnalytics(reward, rewardSource, trackIndex);
  _gainRewardValues.clear();
  _newHeroGainIds.clear();
  for (const SingleReward& entry : reward.Reward) {
    NoteNewHero(entry);
    _gainRewardValues.push_back(entry.MaxAmount);
  }
  AnimateReward(reward, false);
}

void RewardManager::RewardPlayer(const SingleRewardContent& reward, RewardSource rewardSource,
                                 const std::string& grantKey) {
  CloudSaveController* hub = Hub();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  HeroesProgressCloudSaveDataController* heroes = hub ? hub->HeroProgressDataController : nullptr;
  BatchUpdateData batch;
  bool heroChanged = false;
  for (size_t i = 0; i < reward.Reward.size(); ++i) {
    const SingleReward& entry = reward.Reward[i];
    const float shown = i < _gainRewardValues.size() ? _gainRewardValues[i] : entry.MaxAmount;
    if (!CreateReward::IsKnownRewardType(entry.RewardType)) {
      // A kind this client does not know has no counter to credit and nothing the server could check.
      engine::Debug::LogError("Reward entry {0} of source {1} has the unknown type {2}; not granted", i,
                              SourceName(rewardSource), static_cast<int>(entry.RewardType));
      continue;
    }
    if (entry.RewardType == Enums::RewardType::USD) {
      if (bank) bank->AddRewardBankData(Enums::RewardType::USD, shown, true);
    } else if (entry.RewardType == Enums::RewardType::CharacterToken) {
      if (heroes) {
        heroes->SetPlayerCharacterData(std::to_string(entry.RewardID), Truncate(shown), -1);
        heroChanged = true;
      }
    } else {
      batch.Data.push_back(SingleBankDataUpdate{static_cast<int>(entry.RewardType), Truncate(entry.MaxAmount)});
    }
  }
  SendRewardAnalytics(reward, rewardSource, -1);
  if (heroChanged) heroes->SaveHeroProgressData();
  if (!batch.Data.empty() && bank) {
    batch.Count = static_cast<int>(batch.Data.size());
    batch.RequestId = grantKey;
    bank->AddMultipleRewardBankData(std::move(batch));
  }
  OnRewardGranted.Raise(reward, rewardSource, grantKey);
}

void RewardManager::SendRewardAnalytics(const SingleRewardContent& reward, RewardSource rewardSource,
                                        int seasonPassTrackIndex) {
  if (GromvarAnalyticsController* product = CloudAnalyticsController::Product())
    product->RewardCollect(reward, static_cast<int>(rewardSource), seasonPassTrackIndex);
}

void RewardManager::AnimateReward(const SingleRewardContent& reward, bool isFake) {
  if (isFake) UpdateGainRewardValues(reward);
  _shownReward = reward;
  _rewardPanelOpen = true;
}

::ChestInfo* RewardManager::ChestInfo() {
  if (!_chestInfo) _chestInfo = ::ChestInfo::Create(GetTransform());
  return _chestInfo.Get();
}

void RewardManager::ClaimReward() {
  if (!_rewardPanelOpen) return;
  ClosePanel();
}

void RewardManager::ClosePanel() {
  _rewardPanelOpen = false;
  OnCloseRewardPanel.Raise();
}

const EndGameRewardsData* RewardManager::SelectTier(int playerTotalMatchCount) {
  GameDataManager* data = GameDataManager::Instance();
  if (!data) return nullptr;
  const std::vector<EndGameRewardsData>& tiers = data->Content().EndGameRewards;
  for (size_t i = tiers.size(); i-- > 0;)
    if (tiers[i].StartGameCount <= playerTotalMatchCount) return &tiers[i];
  return nullptr;
}

float RewardManager::GetGainEndGameRewards(Enums::RewardType type, int playerTotalMatchCount, int rank) {
  const EndGameRewardsData* tier = SelectTier(playerTotalMatchCount);
  if (!tier) return 0;
  if (rank < 0 || static_cast<size_t>(rank) >= tier->EndGameRewards.size()) {
    engine::Debug::LogError("End-game rewards: rank {0} is outside the tier's {1} ranks; nothing to show", rank,
                            tier->EndGameRewards.size());
    return 0;
  }
  for (const SingleReward& entry : tier->EndGameRewards[rank].Reward) {
    if (entry.RewardType != type) continue;
    const float r = engine::Random::Range(entry.MinAmount, entry.MaxAmount);
    if (type == Enums::RewardType::BattleToken) {
      const float e = EnergyBalance();
      return e < r ? e : r;
    }
    return r;
  }
  return 0;
}

RewardManager::EndGameRoll RewardManager::RollEndGameRewards(int playerTotalMatchCount, int rank) {
  EndGameRoll roll;
  roll.Bundle.RewardContentType = Enums::RewardContentType::Box;
  const EndGameRewardsData* tier = SelectTier(playerTotalMatchCount);
  if (!tier) return roll;
  if (rank < 0 || static_cast<size_t>(rank) >= tier->EndGameRewards.size()) {
    engine::Debug::LogError("End-game rewards: rank {0} is outside the tier's {1} ranks; nothing is granted", rank,
                            tier->EndGameRewards.size());
    return roll;
  }
  roll.TierFound = true;
  // Energy left for this match's battle tokens: each battle-token entry spends what it grants.
  float energy = EnergyBalance();
  bool trophySeen = false;
  bool tokenSeen = false;
  for (const SingleReward& entry : tier->EndGameRewards[rank].Reward) {
    const float r = engine::Random::Range(entry.MinAmount, entry.MaxAmount);
    if (entry.RewardType == Enums::RewardType::BattleToken) {
      const int h = Truncate(energy < r ? energy : r);
      energy -= static_cast<float>(h);
      roll.Bundle.Reward.push_back(SingleReward{Enums::RewardType::BattleToken, float(h), float(h), 0});
      roll.Bundle.Reward.push_back(SingleReward{Enums::RewardType::TokenBoost, float(-h), float(-h), 0});
      if (!tokenSeen) roll.BattleTokens = h;
      tokenSeen = true;
      continue;
    }
    const float amount = entry.RewardType == Enums::RewardType::USD ? r : static_cast<float>(Truncate(r));
    roll.Bundle.Reward.push_back(SingleReward{entry.RewardType, amount, amount, entry.RewardID});
    if (entry.RewardType == Enums::RewardType::Trophy && !trophySeen) {
      roll.Trophies = Truncate(amount);
      trophySeen = true;
    }
  }
  return roll;
}

void RewardManager::GainEndGameRewards(const EndGameRoll& roll, bool isAnimate, const std::string& grantKey) {
  GainReward(roll.Bundle, isAnimate, RewardSource::ENDGAME, grantKey);
}

void RewardManager::GainEndGameRewards(int playerTotalMatchCount, int rank, bool isAnimate) {
  GainEndGameRewards(RollEndGameRewards(playerTotalMatchCount, rank), isAnimate);
}

int RewardManager::ChestThreshold(int chestsOffered) {
  int threshold = 3;
  for (int i = 0; i < chestsOffered; ++i) threshold += (i % 2 == 0) ? ChestRewardAdd[1] : ChestRewardAdd[0];
  return threshold;
}

bool RewardManager::EndGameChestAvailable() {
  CloudSaveController* hub = Hub();
  const int plays = hub && hub->PlayerStatsController ? hub->PlayerStatsController->GetModeData(0).Play : 0;
  if (plays <= 2) return false;
  const int offered = PlayerPrefsManager::OpenGameEndChestCount();
  if (plays < ChestThreshold(offered)) return false;
  PlayerPrefsManager::SetOpenGameEndChestCount(offered + 1);
  return true;
}

void RewardManager::EndGameChestRewardPanelOpen() { _chestPanelOpen = true; }

void RewardManager::ChestOpen(const std::string& grantKey) {
  if (!_chestPanelOpen) return;
  _chestPanelOpen = false;
  const int count = PlayerPrefsManager::OpenGameEndChestCount();
  // The chest of a match is granted once under that match's id.
  std::string key = grantKey;
  if (key.empty()) {
    const std::string matchId = CloudAnalyticsController::CurrentMatchId();
    if (!matchId.empty()) key = matchId + ":CHEST";
  }
  GainGameChestReward(count == 1 ? 0 : -1, true, key);
}

void RewardManager::GainGameChestReward(int index, bool isAnimate, const std::string& grantKey) {
  if (index < 0) {
    GainReward(CreateReward::RandomBox(Enums::RewardContentType::GameEndBox), isAnimate, RewardSource::CHEST, grantKey);
    return;
  }
  GameDataManager* data = GameDataManager::Instance();
  const std::vector<SingleRewardContent>* chests = data ? &data->Content().GameChestRewards.Rewards : nullptr;
  if (!chests || static_cast<size_t>(index) >= chests->size()) {
    // The design data promises a first chest; without one the random box stands in.
    engine::Debug::LogError("End-game chest {0} is not in the design data; granting a random chest", index);
    GainReward(CreateReward::RandomBox(Enums::RewardContentType::GameEndBox), isAnimate, RewardSource::CHEST, grantKey);
    return;
  }
  GainReward((*chests)[static_cast<size_t>(index)], isAnimate, RewardSource::CHEST, grantKey);
}
