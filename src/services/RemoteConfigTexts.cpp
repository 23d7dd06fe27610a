/*
 * Ties the remote key names to the text fields of RemoteConfigTexts through one table of member
 * pointers. The table refers to no object, so all instances share it, and Find applies a row's
 * pointer to its own instance to reach the text.
 */
#include "services/RemoteConfigTexts.h"

const std::array<RemoteConfigTexts::KeyField, RemoteConfigTexts::KeyCount>& RemoteConfigTexts::Keys() {
  using T = RemoteConfigTexts;
  // Built on the first call and kept. A key and its field may differ in name
  // ("LevelUpRequirementData" fills HeroUpgradeData), so the row is the only link between them.
  // Keep KeyCount equal to the number of rows: a surplus row fails to compile, while a missing one
  // leaves a null Key for Find to compare.
  static const std::array<KeyField, KeyCount> keys = {{
      {"WaveSpawnTimeRates", &T::WaveSpawnTimeRateData},
      {"GameConfig", &T::GameConfig},
      {"RemoteGameModeData", &T::RemoteGameModeData},
      {"RemoteGameModeDataSurvive", &T::RemoteGameModeDataSurvive},
      {"RewardLadderData", &T::RewardLadderPathRewards},
      {"InitialMatchsEnemyBalanceData", &T::InitialMatchsEnemyBalanceData},
      {"InGameMiniBossData", &T::InGameMiniBossRemoteData},
      {"InGameCashRewardData", &T::InGameCashRewardRemoteData},
      {"TrophyPassData", &T::TrophyPathRewards},
      {"SeasonPassData", &T::SeasonPassPathRewards},
      {"SeasonPassPremiumData", &T::SeasonPassPremiumPathRewards},
      {"SeasonDateData", &T::SeasonDateData},
      {"BestiaryData", &T::BestiaryRewards},
      {"WheelDatas", &T::WheelDatas},
      {"AdvertisementTimeData", &T::AdvertisementTimeData},
      {"LevelUpRequirementData", &T::HeroUpgradeData},
      {"RandomlyChestRemoteData", &T::RandomlyChestRemoteData},
      {"RandomlyRemoteShopData_2", &T::RandomlyRemoteShopData},
      {"RemoteShopUIData_2", &T::RemoteShopUIData},
      {"LeaderboardSeasonalRewardData", &T::LeaderboardSeasonalRewardsData},
      {"CashRallyData", &T::CashRallyData},
      {"RemoteHeroOfferInfo_2", &T::RemoteHeroOfferInfo},
      {"AISelectCharacterData", &T::RemoteAISelectedCharacterData},
      {"PiggyBankData", &T::PiggyBankData},
      {"PiggyWheelData", &T::PiggyWheelData},
  }};
  return keys;
}

std::string* RemoteConfigTexts::Find(const std::string& key) {
  // The match is exact: "RemoteShopUIData" finds nothing, because its row reads
  // "RemoteShopUIData_2". The pointer returned leads into this object and must not outlive it.
  for (auto& k : Keys())
    if (key == k.Key) return &(this->*k.Text);
  return nullptr;
}
