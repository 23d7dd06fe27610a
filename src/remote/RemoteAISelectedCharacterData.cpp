/*
 * Answers bot hero lookups by scanning the authored modes in list order and returning a copy of
 * the matching list.
 */
#include "remote/RemoteAISelectedCharacterData.h"

std::optional<std::vector<int>> RemoteAISelectedCharacterData::GetHeroList(Enums::GameMode currentMode,
                                                                           int playCount) const {
  // Every entry of the mode is tried, so a later duplicate can still supply the play count.
  for (auto& mode : Modes) {
    if (mode.Id != currentMode) continue;
    for (auto& entry : mode.HeroData)
      if (entry.Play == playCount) return entry.HeroId;
  }
  return std::nullopt;
}

std::optional<std::vector<int>> RemoteAISelectedCharacterData::GetBannedHeroList(Enums::GameMode currentMode) const {
  for (auto& mode : Modes)
    if (mode.Id == currentMode) return mode.BannedHeroes;
  return std::nullopt;
}

std::string RemoteAISelectedCharacterData::CopyShopContentJSON() const { return engine::json::ToJsonText(*this); }
