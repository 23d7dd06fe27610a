#pragma once
// The bots' heroes per mode and play count. Its remote key "AISelectCharacterData" is fetched but never
// parsed: the record keeps the values authored for the manager.
#include <optional>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"

struct AISelectIndexData {
  int Play = 0;
  std::vector<int> HeroId;

  GAME_JSON_RECORD(AISelectIndexData, Play, HeroId)
};

struct GameModePredefinedAIData {
  Enums::GameMode Id = Enums::GameMode::Hunt;
  std::vector<int> BannedHeroes;
  std::vector<AISelectIndexData> HeroData;

  GAME_JSON_RECORD(GameModePredefinedAIData, Id, BannedHeroes, HeroData)
};

struct RemoteAISelectedCharacterData {
  std::vector<GameModePredefinedAIData> Modes;

  // The heroes the bots take in the current mode at the player's play count of that mode, as a new list;
  // nothing when no entry matches. The caller passes the current mode and its play count.
  std::optional<std::vector<int>> GetHeroList(Enums::GameMode currentMode, int playCount) const;
  // The heroes no bot takes in the current mode; nothing when the mode has no entry.
  std::optional<std::vector<int>> GetBannedHeroList(Enums::GameMode currentMode) const;
  // The record as JSON text (an authoring aid; nothing in the game calls it).
  std::string CopyShopContentJSON() const;

  GAME_JSON_RECORD(RemoteAISelectedCharacterData, Modes)
};
