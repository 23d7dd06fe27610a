/*
 * Gathers profile statistics from three places: local preferences, the cloud stats record and the
 * heroes record combined with the design catalogue. Preference values are read and written
 * directly, while the co-op count goes through PlayerStatsCloudDataController, which also saves
 * it. When the cloud hub or a needed controller is absent, the record-based counts read as 0 and
 * the co-op increase does nothing.
 */
#include "records/PlayerStatsController.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "common/GameDataManager.h"
#include "platform/engine/Numbers.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"

namespace {
// Looked up anew on each call and null while there is no hub, so callers test the result.
PlayerStatsCloudDataController* StatsRecord() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->PlayerStatsController : nullptr;
}

// Matches the word null in any letter case. An absent id is not a match, so
// GetUnlockedHuntersCount counts such a hero.
bool IsNullId(const std::optional<std::string>& id) {
  if (!id || id->size() != 4) return false;
  static const char kNull[] = "null";
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>((*id)[i])) != kNull[i]) return false;
  return true;
}
}  // namespace

void PlayerStatsController::SetHighestTrophy(int gainedTrophy) {
  if (gainedTrophy > PlayerPrefsManager::HighestTrophy()) PlayerPrefsManager::SetHighestTrophy(gainedTrophy);
}

int PlayerStatsController::GetCurrentHighestTrophy() const { return PlayerPrefsManager::HighestTrophy(); }

int PlayerStatsController::GetUnlockedHuntersCount() const {
  GameDataManager* catalogue = GameDataManager::Instance();
  CloudSaveController* hub = CloudSaveController::Instance();
  // All three sources are needed; with one missing the count is 0, not an error.
  if (!catalogue || !hub || !hub->HeroProgressDataController) return 0;
  int count = 0;
  for (const CharacterData& hero : catalogue->CharacterDatas())
    if (!IsNullId(hub->HeroProgressDataController->GetPlayerCharacterData(hero.CharacterID).ID)) ++count;
  return count;
}

void PlayerStatsController::IncreaseCoopPlayCount() {
  // Passing false raises Play by one and leaves Win alone; the call also starts a save.
  if (auto* stats = StatsRecord()) stats->GameCompleted(Enums::GameMode::Coop, false, 1);
}

int PlayerStatsController::GetTotalPlayedCoopCount() const {
  auto* stats = StatsRecord();
  // Reading can change the held record: a missing co-op entry is appended with zero counters,
  // unsaved.
  return stats ? stats->GetModeData(Enums::GameMode::Coop).Play : 0;
}

void PlayerStatsController::IncreaseHuntModeFirstPlaceCount() {
  PlayerPrefsManager::SetHuntModeFirstPlaceCount(
      engine::SaturatingToInt(static_cast<double>(PlayerPrefsManager::HuntModeFirstPlaceCount()) + 1));
}

int PlayerStatsController::GetHuntModeFirstPlaceCount() const { return PlayerPrefsManager::HuntModeFirstPlaceCount(); }

void PlayerStatsController::IncreaseTotalPlayTime(int seconds) {
  PlayerPrefsManager::SetTotalPlaytime(
      engine::SaturatingToInt(static_cast<double>(PlayerPrefsManager::TotalPlaytime()) + seconds));
}

int PlayerStatsController::GetTotalPlayTime() const { return PlayerPrefsManager::TotalPlaytime(); }

void PlayerStatsController::AddMostPlayedCharacter(const std::string& characterName) {
  // GetMostPlayedCharacter splits the stored text at commas, so a name containing one would be
  // counted in pieces.
  PlayerPrefsManager::SetPlayedCharacters(characterName);
}

std::string PlayerStatsController::GetMostPlayedCharacter() const {
  // Names in order of first appearance, each with its count.
  std::vector<std::pair<std::string, int>> counts;
  const std::string text = PlayerPrefsManager::PlayedCharacters();
  size_t start = 0;
  // For "Fox,Owl,Fox" start takes 0, 4 and 8; the last name ends at size 11, start becomes 12 and
  // the loop stops. An empty text takes one pass and adds nothing.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string name = text.substr(start, comma - start);
    // Skips the gaps left by leading, doubled or trailing commas.
    if (!name.empty()) {
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
      if (it == counts.end())
        counts.emplace_back(std::move(name), 1);
      else
        ++it->second;
    }
    start = comma + 1;
  }
  std::string best;
  int bestCount = 0;
  // The strict comparison keeps the earlier name on a tie; Fox with 2 beats Owl with 1.
  for (const auto& [name, count] : counts)
    if (count > bestCount) {
      best = name;
      bestCount = count;
    }
  return best;
}
