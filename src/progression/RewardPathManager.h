#pragma once
// The menu's lookup of how rewards look: the name and picture of each reward type, and the pictures
// of the box kinds. The type list comes from the design data; a type missing from it has no picture.
#include <string>
#include <vector>

#include "common/ClaimableRewardData.h"
#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class RewardPathManager : public engine::Component, public engine::Singleton<RewardPathManager> {
 public:
  // The persistent object, created (with the design data's list) when there is none.
  static RewardPathManager* Ensure();
  void SetRewards(std::vector<ClaimableRewardData> rewards) { _rewards = std::move(rewards); }

  // The first entry of that type; null when the list has none.
  const ClaimableRewardData* GetRewardData(Enums::RewardType type) const;
  // The gold picture, whatever the type.
  const std::string& GetSingleImage(Enums::RewardType type) const;
  // The box kinds' pictures; any other content type gets the special box.
  const std::string& GetBoxImage(Enums::RewardContentType type) const;
  // Gold, Diamond and USD costs name their reward type's data; IAP has none.
  const ClaimableRewardData* GetConvertCostRewardData(Enums::CostType type) const;
  // 0 to 7 stand for themselves; anything else for battle tokens.
  static Enums::RewardType GetConvertedReward(int value);

  // The display name term of a reward type ("" when unknown).
  std::string DisplayName(Enums::RewardType type) const;

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  std::vector<ClaimableRewardData> _rewards;
  std::string _gainGoldImage = "reward_gold";
  std::string _regularBoxImage = "box_regular";
  std::string _specialBoxImage = "box_special";
  std::string _bigBoxImage = "box_big";
  std::string _megaBoxImage = "box_mega";
  std::string _gameEndBoxImage = "box_game_end";
};
