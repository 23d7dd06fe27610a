/*
 * Turns the JSON texts of the remote configuration into typed records and answers queries from
 * them. On waking, the manager publishes itself through two global hooks and fills its records
 * from the authored file; after that, each successful fetch runs the same parse steps over the
 * controller's texts. Every text passes through ReadKey, which replaces a record whole or leaves
 * it alone, so one bad key cannot half-overwrite a table. The queries read the records at the
 * moment of the call, so their answers can change after a fetch.
 */
#include "services/RemoteConfigDataManager.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/GameContext.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "remote/TrophyPathTypeNames.h"
#include "services/RemoteConfigController.h"

namespace {

// Counts the reader's complaints while one key is read, so a member of the wrong form refuses the key.
class WarningCounter {
 public:
  // The sink captures `this`, so the counter must stay at one address until its destructor removes
  // the sink; that is why copying is deleted. It counts whatever is logged at warning level or
  // above while it lives, so its scope should hold the read and little else.
  WarningCounter() {
    _sink = engine::Debug::AddSink([this](const engine::LogEntry& e) {
      if (e.Level >= engine::LogLevel::Warning) ++_count;
    });
  }
  ~WarningCounter() { engine::Debug::RemoveSink(_sink); }
  WarningCounter(const WarningCounter&) = delete;
  WarningCounter& operator=(const WarningCounter&) = delete;
  int Count() const { return _count; }

 private:
  int _sink = 0;
  int _count = 0;
};

// The length test also keeps b[i] in range. The casts to unsigned char are needed because
// std::tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

void LogRefused(std::string_view key, std::string_view why) {
  engine::Debug::LogWarning("Could not fetch remote data: key \"{0}\" {1}; its record is kept as it was", key, why);
}

}  // namespace

void RemoteConfigDataManager::Awake() {
  // A duplicate returns before it touches the global hooks, so they keep pointing at the first
  // instance.
  if (!ClaimInstance(this, true)) return;
  RecordServices::RemoteTables = this;
  // Number and date texts are read and written with '.' and invariant forms everywhere (engine/Numbers),
  // whatever the device's language, so there is no process locale to set here.
  LoadDefaults();
  // The season catalogue and the shared rules read the season of the remote calendar.
  GameContext::ActiveSeasonIdReader = [] {
    // The instance is looked up on each call instead of being captured, so the reader holds no
    // pointer that could dangle. It gives 0 when there is no manager, which differs from the -1 of
    // GetActiveSeasonId when no season is left.
    RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
    return remote ? remote->GetActiveSeasonId() : 0;
  };
}

void RemoteConfigDataManager::OnEnable() {
  if (Instance() != this) return;  // a duplicate on its way out
  _subscriptions += RemoteConfigController::OnDatasFetched.Subscribe(this, [this] { DatasFetchedFromCloudService(); });
}

// While disabled, the manager does not hear of fetches, and its records stay as they were last
// parsed.
void RemoteConfigDataManager::OnDisable() { _subscriptions.Clear(); }

void RemoteConfigDataManager::OnDestroy() {
  // Both hooks are cleared only if they belong to this object, so destroying a duplicate leaves
  // the real manager's hooks in place. ReleaseInstance comes last because this test needs
  // Instance() to be still set.
  if (Instance() == this) GameContext::ActiveSeasonIdReader = nullptr;
  if (RecordServices::RemoteTables == this) RecordServices::RemoteTables = nullptr;
  ReleaseInstance(this);
}

std::string RemoteConfigDataManager::DefaultsPath() {
  return (engine::Application::ContentPath() / "remote_config" / "defaults.json").string();
}

void RemoteConfigDataManager::LoadDefaults() {
  std::ifstream in(DefaultsPath(), std::ios::binary);
  if (!in) {
    engine::Debug::LogWarning("Remote config defaults not found at {0}; records start empty", DefaultsPath());
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto root = engine::json::Parse(buffer.str());
  if (!root || !root->is_object()) {
    engine::Debug::LogWarning("Remote config defaults at {0} are not a JSON object; records start empty",
                              DefaultsPath());
    return;
  }
  RemoteConfigTexts texts;
  for (auto it = root->begin(); it != root->end(); ++it) {
    // Each member is turned back into text and stored in the field its key names, so the authored
    // values pass through the same ReadKey checks as fetched ones. Find gives null for a key it
    // does not know.
    if (std::string* field = texts.Find(it.key()))
      *field = it.value().dump();
    else
      engine::Debug::LogWarning("Remote config defaults: unknown key \"{0}\" ignored", it.key());
  }
  ApplyDefaults(texts);
}

// Unlike ParseAll, this neither sets AreRemoteDataParsed nor raises the ready event, so listeners
// do not mistake authored values for fetched ones.
void RemoteConfigDataManager::ApplyDefaults(const RemoteConfigTexts& texts) {
  ReadKey("WaveSpawnTimeRates", texts.WaveSpawnTimeRateData, MapSpawnTimeRates);
  ReadKey("AISelectCharacterData", texts.RemoteAISelectedCharacterData, RemoteAISelectedCharacterData);
  ParseRecords(texts);
}

void RemoteConfigDataManager::DatasFetchedFromCloudService() {
  auto* controller = RemoteConfigController::Instance();
  if (!controller) {
    engine::Debug::LogError("Remote config parse asked for without a RemoteConfigController");
    return;
  }
  // The controller is itself a RemoteConfigTexts, so its strings are read in place.
  ParseAll(*controller);
}

void RemoteConfigDataManager::ParseAll(const RemoteConfigTexts& texts) {
  ParseRecords(texts);
  // Set before the event, so a handler that checks the flag already finds it true. Both happen
  // even when some keys were refused.
  AreRemoteDataParsed = true;
  OnRemoteDatasParsedAndReadyToUse.Raise();
}

// No step reads a record that another one fills, and ReadKey's result is ignored, so a refused key
// does not stop those after it.
void RemoteConfigDataManager::ParseRecords(const RemoteConfigTexts& t) {
  // The fixed order. "WaveSpawnTimeRates" and "AISelectCharacterData" are fetched but never parsed.
  ParseGameConfigData(t);
  ParseRemoteGameModeData(t);
  ParseRemoteGameModeDataSurvive(t);
  ParseInGameMiniBossRemoteData(t);
  ParseInGameCashRewardRemoteData(t);
  ParseTrophyPassData(t);
  ParseSeasonPassData(t);
  ParseSeasonPassPremiumData(t);
  ParseInitialMatchBalanceRemoteData(t);
  ParseRewardLadderData(t);
  ParseSeasonDateData(t);
  ParseGromWheelData(t);
  ParseBestiaryData(t);
  ParseInGameAdsTresholdData(t);
  ParseHeroUpgradeData(t);
  ParseRandomlyChestRemoteData(t);
  ParseRandomlyRemoteShopData(t);
  ParseRemoteShopUIData(t);
  ParseLeaderboardRewardData(t);
  ParseCashRallyData(t);
  ParseRemoteHeroOfferInfo(t);
  ParsePiggyBankData(t);
  ParsePiggyWheelData(t);
}

// Checks run from the outside in: valid JSON, the right outer form, optional type names, then the
// members. `key` is used only in log messages.
template <class T>
bool RemoteConfigDataManager::ReadKey(std::string_view key, const std::string& text, T& record, bool typeNames) {
  auto j = engine::json::Parse(text);
  if (!j) {
    LogRefused(key, "is not valid JSON");
    return false;
  }
  // A record that is a vector needs a JSON array, any other an object. MapSpawnTimeRates is the
  // one vector among the records read here.
  constexpr bool isList = engine::json::IsVector<T>::value;
  if (isList ? !j->is_array() : !j->is_object()) {
    LogRefused(key, isList ? "is not a JSON array" : "is not a JSON object");
    return false;
  }
  if (typeNames) {
    std::string error;
    // Strip works on the parsed JSON itself, so it has to run before ReadValue sees the members.
    if (!TrophyPathTypeNames::Strip(*j, error)) {
      LogRefused(key, "has " + error);
      return false;
    }
  }
  // Reading into a fresh value keeps a failure halfway through away from `record`, and carries
  // nothing over from the old one.
  T parsed{};
  {
    WarningCounter warnings;
    bool ok = engine::json::ReadValue(*j, parsed);
    // ReadValue can return true and still have logged a warning, so either sign refuses the key.
    if (!ok || warnings.Count() > 0) {
      LogRefused(key, "has a member that does not fit its field");
      return false;
    }
  }
  record = std::move(parsed);
  return true;
}

// In this and the following steps the text is already chosen by the field; changing the key string
// alters only what the log says, not what is fetched.
void RemoteConfigDataManager::ParseGameConfigData(const RemoteConfigTexts& t) {
  ReadKey("GameConfig", t.GameConfig, GameConfigData);
}
void RemoteConfigDataManager::ParseRemoteGameModeData(const RemoteConfigTexts& t) {
  ReadKey("RemoteGameModeData", t.RemoteGameModeData, RemoteGameModeData);
}
void RemoteConfigDataManager::ParseRemoteGameModeDataSurvive(const RemoteConfigTexts& t) {
  ReadKey("RemoteGameModeDataSurvive", t.RemoteGameModeDataSurvive, RemoteGameModeDataSurvive);
}
void RemoteConfigDataManager::ParseInGameMiniBossRemoteData(const RemoteConfigTexts& t) {
  ReadKey("InGameMiniBossData", t.InGameMiniBossRemoteData, MiniBossData);
}
void RemoteConfigDataManager::ParseInGameCashRewardRemoteData(const RemoteConfigTexts& t) {
  ReadKey("InGameCashRewardData", t.InGameCashRewardRemoteData, GameCashRewardData);
}
void RemoteConfigDataManager::ParseTrophyPassData(const RemoteConfigTexts& t) {
  // The only key read with `typeNames` set, so its type names are stripped first.
  ReadKey("TrophyPassData", t.TrophyPathRewards, TrophyPathData, true);
}
void RemoteConfigDataManager::ParseSeasonPassData(const RemoteConfigTexts& t) {
  ReadKey("SeasonPassData", t.SeasonPassPathRewards, SeasonPassPathData);
}
void RemoteConfigDataManager::ParseSeasonPassPremiumData(const RemoteConfigTexts& t) {
  ReadKey("SeasonPassPremiumData", t.SeasonPassPremiumPathRewards, SeasonPassPremiumPathData);
}
void RemoteConfigDataManager::ParseInitialMatchBalanceRemoteData(const RemoteConfigTexts& t) {
  ReadKey("InitialMatchsEnemyBalanceData", t.InitialMatchsEnemyBalanceData, InitialMatchsEnemyData);
}
void RemoteConfigDataManager::ParseRewardLadderData(const RemoteConfigTexts& t) {
  ReadKey("RewardLadderData", t.RewardLadderPathRewards, RewardLadderPathData);
}
void RemoteConfigDataManager::ParseSeasonDateData(const RemoteConfigTexts& t) {
  ReadKey("SeasonDateData", t.SeasonDateData, SeasonDateData);
}
void RemoteConfigDataManager::ParseGromWheelData(const RemoteConfigTexts& t) {
  ReadKey("WheelDatas", t.WheelDatas, WheelDatas);
}
void RemoteConfigDataManager::ParseBestiaryData(const RemoteConfigTexts& t) {
  ReadKey("BestiaryData", t.BestiaryRewards, BestiaryRewardData);
}
void RemoteConfigDataManager::ParseInGameAdsTresholdData(const RemoteConfigTexts& t) {
  ReadKey("AdvertisementTimeData", t.AdvertisementTimeData, AdvertisementTimeData);
}
void RemoteConfigDataManager::ParseHeroUpgradeData(const RemoteConfigTexts& t) {
  ReadKey("LevelUpRequirementData", t.HeroUpgradeData, LevelUpRequirementData);
}
void RemoteConfigDataManager::ParseRandomlyChestRemoteData(const RemoteConfigTexts& t) {
  ReadKey("RandomlyChestRemoteData", t.RandomlyChestRemoteData, RandomlyChestRemoteData);
}
void RemoteConfigDataManager::ParseRandomlyRemoteShopData(const RemoteConfigTexts& t) {
  ReadKey("RandomlyRemoteShopData_2", t.RandomlyRemoteShopData, RandomlyRemoteShopData);
}
void RemoteConfigDataManager::ParseRemoteShopUIData(const RemoteConfigTexts& t) {
  ReadKey("RemoteShopUIData_2", t.RemoteShopUIData, ShopContentUIData);
}
void RemoteConfigDataManager::ParseLeaderboardRewardData(const RemoteConfigTexts& t) {
  ReadKey("LeaderboardSeasonalRewardData", t.LeaderboardSeasonalRewardsData, LeaderboardSeasonalRewardData);
}
void RemoteConfigDataManager::ParseCashRallyData(const RemoteConfigTexts& t) {
  ReadKey("CashRallyData", t.CashRallyData, CashRallyRemoteData);
}
void RemoteConfigDataManager::ParseRemoteHeroOfferInfo(const RemoteConfigTexts& t) {
  ReadKey("RemoteHeroOfferInfo_2", t.RemoteHeroOfferInfo, RemoteHeroOfferInfo);
}
void RemoteConfigDataManager::ParsePiggyBankData(const RemoteConfigTexts& t) {
  ReadKey("PiggyBankData", t.PiggyBankData, PiggyBankData);
}
void RemoteConfigDataManager::ParsePiggyWheelData(const RemoteConfigTexts& t) {
  ReadKey("PiggyWheelData", t.PiggyWheelData, PiggyWheelData);
}

// The flag is read on each call, so a fetch can switch between the two tables. The reference shows
// the live record, whose contents the next parse may replace.
const ::RemoteGameModeData& RemoteConfigDataManager::GetGameModeData() const {
  return GameConfigData.IsFirstGameModeData ? RemoteGameModeData : RemoteGameModeDataSurvive;
}

int RemoteConfigDataManager::GetFirstMode() const { return GetGameModeData().FirstGameMode; }

int RemoteConfigDataManager::GetFirstEventMode() const { return GetGameModeData().FirstEventMode; }

::RemoteGameModeInfo RemoteConfigDataManager::GetModeData(Enums::GameMode gameMode) const {
  if (const auto* mode = GetGameModeData().FindMode(gameMode)) return *mode;
  engine::Debug::Log("<color=#F8CF8B>Game mode not found");
  // A missing mode gives a default record, so the caller gets no separate sign of it.
  return {};
}

::RewardPath RemoteConfigDataManager::GetSeasonPassData(int seasonId, int trackIndex) const {
  // Track 0 is the normal pass and 1 the premium one; any other index, like an unknown season,
  // gives an empty path.
  const ::SeasonPassData* track = trackIndex == 0   ? &SeasonPassPathData
                                  : trackIndex == 1 ? &SeasonPassPremiumPathData
                                                    : nullptr;
  if (track)
    for (auto& path : track->SeasonData)
      if (path.SeasonId == seasonId) return path;
  return {};
}

// Takes the first season in list order that has not ended and looks at no start date, so the list
// order matters. With ends on 1 March and 1 June, 10 February gives the first and 10 April the
// second.
int RemoteConfigDataManager::GetActiveSeasonId() const {
  int64_t nowMs = engine::DateTime::UtcNow().UnixMilliseconds();
  for (auto& season : SeasonDateData.SeasonDates) {
    auto end = engine::DateTime::Parse(season.EndDate);
    if (!end) {
      engine::Debug::LogWarning("Season {0} has an end date that is not a date: \"{1}\"; skipped", season.SeasonID,
                                season.EndDate);
      continue;
    }
    // Whole seconds, truncated toward zero: a season ending today is over.
    int64_t seconds = (end->UnixMilliseconds() - nowMs) / 1000;
    // With 1500 ms left this is 1 and the season still counts; with 900 ms left it is 0 and the
    // search moves on.
    if (seconds > 0) return season.SeasonID;
  }
  return -1;
}

::SeasonDate RemoteConfigDataManager::GetCurrentActiveSeasonDate(int seasonId) const {
  // Matches by id alone, so a season that is already over is returned too.
  for (auto& season : SeasonDateData.SeasonDates)
    if (season.SeasonID == seasonId) return season;
  return {};
}

::HeroOfferInfo RemoteConfigDataManager::GetActiveHeroOffer(Enums::GameMode currentMode, int playCount) const {
  // The count must match exactly: an offer with MatchCount 5 is found at play count 5, not at 4 or
  // 6.
  for (auto& offer : RemoteHeroOfferInfo.HeroOffers)
    if (offer.GameMode == currentMode && offer.MatchCount == playCount) return offer;
  engine::Debug::Log("<color=#F8CF8B>Hero Offer not found");
  return {};
}

std::string RemoteConfigDataManager::GetMicroTaskEarnedCash(int stepID) const {
  if (!GameConfigData.HasMicroTaskPrice(stepID)) return "-1";
  char buf[32];
  // Seven significant digits hide float rounding: the float nearest 0.05 prints as "0.05".
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(GameConfigData.GetMicroTaskPrice(stepID)));
  return buf;
}

::SingleWheelData RemoteConfigDataManager::GetWheelData(Enums::WheelType wheelType) const {
  for (auto& wheel : WheelDatas.Data)
    if (wheel.WheelType == wheelType) return wheel;
  return {};
}

// The pointer leads into MapSpawnTimeRates. Within this class only ApplyDefaults replaces that
// list, so a fetch leaves the pointer valid.
const ::RemoteSpawnAreaWaveSpawnTimeRateData* RemoteConfigDataManager::GetSpawnTimeRateData(
    std::string_view mapName, std::string_view areaName) const {
  if (areaName.empty()) return nullptr;
  for (auto& map : MapSpawnTimeRates) {
    // The search goes on after a map that lacks the area, so a second entry with the same map name
    // is tried as well.
    if (!EqualsIgnoreCase(map.MapName, mapName)) continue;
    for (auto& area : map.AreasSpawnTimeRateData)
      if (EqualsIgnoreCase(area.AreaName, areaName)) return &area;
  }
  return nullptr;
}

int RemoteConfigDataManager::GetShopLineCount(Enums::ShopContentType contentType, int itemCount) const {
  if (itemCount <= 0) return 0;
  for (const ::ShopContentUIData& content : ShopContentUIData.ShopContentUIDataList) {
    if (content.ContentType != contentType) continue;
    // Also keeps the division below from dividing by zero.
    if (content.LineCreateCount <= 0) return 1;
    // Rounds up, so a part-filled row counts: 7 cards at 3 a row give 9 / 3 = 3, and 6 cards give
    // 8 / 3 = 2.
    return (itemCount + content.LineCreateCount - 1) / content.LineCreateCount;
  }
  return 1;
}
