#include "progression/CreateReward.h"

#include <random>
#include <utility>

#include "common/AppConstants.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
bool Owned(int id) {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->HeroProgressDataController && hub->HeroProgressDataController->IsHaveCharacter(id);
}
}  // namespace

void CreateReward::Shuffle(std::vector<int>& list) {
  std::mt19937 generator;  // a new generator with the default seed at every call
  size_t n = list.size();
  while (n > 1) {
    std::uniform_int_distribution<size_t> pick(0, n - 1);
    const size_t k = pick(generator);
    --n;
    std::swap(list[k], list[n]);
  }
}

std::vector<int> CreateReward::GetUnlockedHeroes() {
  std::vector<int> ids;
  for (int id = 0; id < GromvarConstants::AppConstants::CharacterCount; ++id)
    if (Owned(id)) ids.push_back(id);
  Shuffle(ids);
  return ids;
}

std::vector<int> CreateReward::GetGainableLockedHeroes(const std::vector<int>& ids) {
  std::vector<int> out;
  for (int id : ids)
    if (!Owned(id)) out.push_back(id);
  Shuffle(out);
  return out;
}

SingleRewardContent CreateReward::RandomBox(Enums::RewardContentType contentType) {
  RandomlyChestData chest;
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    chest = remote->RandomlyChestRemoteData.GetChestData(contentType);
  const std::vector<int> owned = GetUnlockedHeroes();
  const std::vector<int> gainable = GetGainableLockedHeroes(chest.GainableCharacterIDs);
  size_t ownedAt = 0;
  size_t gainableAt = 0;
  SingleRewardContent box;
  box.RewardContentType = contentType;
  for (const RandomlyRewardData& line : chest.RandomlyRewardData) {
    SingleReward entry{line.RewardType, line.MinAmount, line.MaxAmount, 0};
    if (line.RewardType == Enums::RewardType::CharacterToken) {
      if (line.UnlockHero && gainableAt < gainable.size()) {
        entry.RewardID = gainable[gainableAt++];
      } else if (ownedAt < owned.size()) {
        entry.RewardID = owned[ownedAt++];
      } else {
        entry = SingleReward{Enums::RewardType::Gold, 50, 150, 0};
      }
    }
    box.Reward.push_back(entry);
  }
  return box;
}
