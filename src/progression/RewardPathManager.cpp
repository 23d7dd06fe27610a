/*
 * Looks up how rewards and costs are presented: the display data of a reward type, the image of a
 * box and the reward that stands for a cost. The data lookups search _rewards, so callers must
 * handle null.
 */
#include "progression/RewardPathManager.h"

#include "common/GameDataManager.h"
#include "platform/engine/GameObject.h"

RewardPathManager* RewardPathManager::Ensure() {
  if (RewardPathManager* live = Instance()) return live;
  auto* manager = engine::GameObject::Create("RewardPathManager")->AddComponent<RewardPathManager>();
  // The list is filled here only when the object is created; later Ensure calls return the live
  // object above without touching it.
  if (GameDataManager* data = GameDataManager::Instance()) manager->SetRewards(data->Content().ClaimableRewards);
  return manager;
}

void RewardPathManager::Awake() { ClaimInstance(this, true); }

const ClaimableRewardData* RewardPathManager::GetRewardData(Enums::RewardType type) const {
  // The first entry of a type wins, and the returned pointer leads into _rewards, so do not keep
  // it across a change of that list.
  for (const ClaimableRewardData& r : _rewards)
    if (r.RewardType == type) return &r;
  return nullptr;
}

const std::string& RewardPathManager::GetSingleImage(Enums::RewardType) const { return _gainGoldImage; }

const std::string& RewardPathManager::GetBoxImage(Enums::RewardContentType type) const {
  switch (type) {
    case Enums::RewardContentType::RegularBox:
      return _regularBoxImage;
    case Enums::RewardContentType::BigBox:
      return _bigBoxImage;
    case Enums::RewardContentType::MegaBox:
      return _megaBoxImage;
    case Enums::RewardContentType::GameEndBox:
      return _gameEndBoxImage;
    default:
      return _specialBoxImage;
  }
}

const ClaimableRewardData* RewardPathManager::GetConvertCostRewardData(Enums::CostType type) const {
  switch (type) {
    case Enums::CostType::Gold:
      return GetRewardData(Enums::RewardType::Gold);
    case Enums::CostType::Diamond:
      return GetRewardData(Enums::RewardType::Diamond);
    case Enums::CostType::USD:
      return GetRewardData(Enums::RewardType::USD);
    default:
      return nullptr;
  }
}

Enums::RewardType RewardPathManager::GetConvertedReward(int value) {
  // The range check comes before the cast, so values outside 0 to 7, such as -1 or 8, become
  // BattleToken.
  return value >= 0 && value <= 7 ? static_cast<Enums::RewardType>(value) : Enums::RewardType::BattleToken;
}

std::string RewardPathManager::DisplayName(Enums::RewardType type) const {
  const ClaimableRewardData* data = GetRewardData(type);
  return data ? data->Name : std::string();
}
