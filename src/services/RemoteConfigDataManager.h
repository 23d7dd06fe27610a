#pragma once
// Holds one typed record per remote-configuration key and answers the game's queries on them.
// Every successful fetch parses all keys again, in a fixed order, and raises
// OnRemoteDatasParsedAndReadyToUse. A key that does not read as its record is logged with its name
// and keeps the record it had; the other keys still parse and the ready event is still raised.
// Before the first parse the records hold the values authored in content/remote_config/defaults.json,
// which is also the only source of the two keys the game never parses (spawn time rates, bot heroes).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ShopContentUIDatas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "records/RecordServices.h"
#include "remote/AdvertisementTimeRemoteData.h"
#include "remote/BestiaryRewardData.h"
#include "remote/CashRallyData.h"
#include "remote/InGameCashRewardData.h"
#include "remote/InGameMiniBossData.h"
#include "remote/InitialMatchsEnemyBalanceData.h"
#include "remote/LeaderboardSeasonalRewardData.h"
#include "remote/LevelUpRequirementData.h"
#include "remote/PiggyBankRemoteData.h"
#include "remote/PiggyWheelData.h"
#include "remote/RandomlyChestRemoteData.h"
#include "remote/RandomlyRemoteShopData.h"
#include "remote/RemoteAISelectedCharacterData.h"
#include "remote/RemoteGameConfigData.h"
#include "remote/RemoteGameModeData.h"
#include "remote/RemoteHeroOfferInfo.h"
#include "remote/RemoteMapSpawnTimeRateData.h"
#include "remote/RewardPath.h"
#include "remote/SeasonDateData.h"
#include "remote/SeasonPassData.h"
#include "remote/WheelData.h"
#include "services/RemoteConfigTexts.h"

class RemoteConfigDataManager : public engine::Component,
                                public engine::Singleton<RemoteConfigDataManager>,
                                public IRecordRemoteTables {
 public:
  static inline engine::Event<> OnRemoteDatasParsedAndReadyToUse;

  // The records. Several fields share their type's name, so types are spelled with :: in this class.
  std::vector<::RemoteMapSpawnTimeRateData> MapSpawnTimeRates;
  ::RemoteGameConfigData GameConfigData;
  ::RemoteGameModeData RemoteGameModeData;
  ::RemoteGameModeData RemoteGameModeDataSurvive;
  ::RewardPath RewardLadderPathData;
  ::InitialMatchsEnemyBalanceData InitialMatchsEnemyData;
  ::InGameMiniBossData MiniBossData;
  ::InGameCashRewardData GameCashRewardData;
  ::RewardPath TrophyPathData;
  ::SeasonPassData SeasonPassPathData;
  ::SeasonPassData SeasonPassPremiumPathData;
  ::SeasonDateData SeasonDateData;
  ::BestiaryRewardData BestiaryRewardData;
  ::WheelData WheelDatas;
  ::AdvertisementTimeRemoteData AdvertisementTimeData;
  ::LevelUpRequirementData LevelUpRequirementData;
  ::RandomlyChestRemoteData RandomlyChestRemoteData;
  ::RandomlyRemoteShopData RandomlyRemoteShopData;
  ::ShopContentUIDatas ShopContentUIData;
  ::LeaderboardSeasonalRewardData LeaderboardSeasonalRewardData;
  ::CashRallyData CashRallyRemoteData;
  ::RemoteHeroOfferInfo RemoteHeroOfferInfo;
  ::RemoteAISelectedCharacterData RemoteAISelectedCharacterData;
  ::PiggyBankRemoteData PiggyBankData;
  ::PiggyWheelData PiggyWheelData;

  // False until the first complete parse; never false again.
  bool AreRemoteDataParsed = false;

  // Handler of RemoteConfigController::OnDatasFetched: parses the controller's texts.
  void DatasFetchedFromCloudService();
  // The whole parse over a set of texts, in the fixed order; then the ready event.
  void ParseAll(const RemoteConfigTexts& texts);
  // Replaces every record, the two unparsed keys included, from `texts` (the authored values).
  void ApplyDefaults(const RemoteConfigTexts& texts);

  // Queries. None changes a record.
  const ::RemoteGameModeData& GetGameModeData() const;
  int GetFirstMode() const;
  int GetFirstEventMode() const;
  ::RemoteGameModeInfo GetModeData(Enums::GameMode gameMode) const;
  ::RewardPath GetSeasonPassData(int seasonId, int trackIndex) const override;
  int GetActiveSeasonId() const override;
  // The tables the player records read.
  const ::RewardPath& GetTrophyPathData() const override { return TrophyPathData; }
  std::string GetUSDResetTime() const override { return GameConfigData.USDResetTime; }
  const ::PiggyBankRemoteData& GetPiggyBankRemoteData() const override { return PiggyBankData; }
  const ::LevelUpRequirementData& GetLevelUpRequirementData() const override { return LevelUpRequirementData; }
  ::SeasonDate GetCurrentActiveSeasonDate(int seasonId) const;
  // The offer of the current mode at the player's play count of that mode (both passed by the caller).
  ::HeroOfferInfo GetActiveHeroOffer(Enums::GameMode currentMode, int playCount) const;
  // The price of a micro-task step as en-US text; "-1" for a step the price list does not hold.
  std::string GetMicroTaskEarnedCash(int stepID) const;
  ::SingleWheelData GetWheelData(Enums::WheelType wheelType) const;
  // The remote wave rates of an area of a map (names compared ignoring case); null when there are none.
  const ::RemoteSpawnAreaWaveSpawnTimeRateData* GetSpawnTimeRateData(std::string_view mapName,
                                                                     std::string_view areaName) const;
  // Rows for `itemCount` cards of a shop section; one row when its layout is missing or has no width.
  int GetShopLineCount(Enums::ShopContentType contentType, int itemCount) const;

  // The authored values the records start from.
  static std::string DefaultsPath();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Reads one key into its record; on any failure logs the key's name and leaves the record as it was.
  template <class T>
  bool ReadKey(std::string_view key, const std::string& text, T& record, bool typeNames = false);

  void ParseGameConfigData(const RemoteConfigTexts& t);
  void ParseRemoteGameModeData(const RemoteConfigTexts& t);
  void ParseRemoteGameModeDataSurvive(const RemoteConfigTexts& t);
  void ParseInGameMiniBossRemoteData(const RemoteConfigTexts& t);
  void ParseInGameCashRewardRemoteData(const RemoteConfigTexts& t);
  void ParseTrophyPassData(const RemoteConfigTexts& t);
  void ParseSeasonPassData(const RemoteConfigTexts& t);
  void ParseSeasonPassPremiumData(const RemoteConfigTexts& t);
  void ParseInitialMatchBalanceRemoteData(const RemoteConfigTexts& t);
  void ParseRewardLadderData(const RemoteConfigTexts& t);
  void ParseSeasonDateData(const RemoteConfigTexts& t);
  void ParseGromWheelData(const RemoteConfigTexts& t);
  void ParseBestiaryData(const RemoteConfigTexts& t);
  void ParseInGameAdsTresholdData(const RemoteConfigTexts& t);
  void ParseHeroUpgradeData(const RemoteConfigTexts& t);
  void ParseRandomlyChestRemoteData(const RemoteConfigTexts& t);
  void ParseRandomlyRemoteShopData(const RemoteConfigTexts& t);
  void ParseRemoteShopUIData(const RemoteConfigTexts& t);
  void ParseLeaderboardRewardData(const RemoteConfigTexts& t);
  void ParseCashRallyData(const RemoteConfigTexts& t);
  void ParseRemoteHeroOfferInfo(const RemoteConfigTexts& t);
  void ParsePiggyBankData(const RemoteConfigTexts& t);
  void ParsePiggyWheelData(const RemoteConfigTexts& t);
  void ParseRecords(const RemoteConfigTexts& t);
  void LoadDefaults();

  engine::Subscriptions _subscriptions;
};
