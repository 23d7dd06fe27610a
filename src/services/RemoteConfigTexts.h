#pragma once
// The JSON text of each remote-configuration key, as last read. "{}" until a fetch reads the key.
#include <array>
#include <string>

struct RemoteConfigTexts {
  std::string WaveSpawnTimeRateData = "{}";
  std::string GameConfig = "{}";
  std::string RemoteGameModeData = "{}";
  std::string RemoteGameModeDataSurvive = "{}";
  std::string RewardLadderPathRewards = "{}";
  std::string InitialMatchsEnemyBalanceData = "{}";
  std::string InGameMiniBossRemoteData = "{}";
  std::string InGameCashRewardRemoteData = "{}";
  std::string TrophyPathRewards = "{}";
  std::string SeasonPassPathRewards = "{}";
  std::string SeasonPassPremiumPathRewards = "{}";
  std::string SeasonDateData = "{}";
  std::string BestiaryRewards = "{}";
  std::string WheelDatas = "{}";
  std::string AdvertisementTimeData = "{}";
  std::string HeroUpgradeData = "{}";
  std::string RandomlyChestRemoteData = "{}";
  std::string RandomlyRemoteShopData = "{}";
  std::string RemoteShopUIData = "{}";
  std::string LeaderboardSeasonalRewardsData = "{}";
  std::string CashRallyData = "{}";
  std::string RemoteHeroOfferInfo = "{}";
  std::string RemoteAISelectedCharacterData = "{}";
  std::string PiggyBankData = "{}";
  std::string PiggyWheelData = "{}";

  struct KeyField {
    const char* Key;
    std::string RemoteConfigTexts::*Text;
  };
  static constexpr size_t KeyCount = 25;
  // Every key with its text field, in the order the controller reads them after a fetch.
  static const std::array<KeyField, KeyCount>& Keys();

  // The text field of a key; null for a key that is not one of the 25.
  std::string* Find(const std::string& key);
};
