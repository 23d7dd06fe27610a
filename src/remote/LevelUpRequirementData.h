#pragma once
// Record of the remote key "LevelUpRequirementData": hero level-up costs, indexed by the current level.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

struct LevelUpRequirement {
  std::string Level;
  int Gold = 0;
  int CharacterToken = 0;

  GAME_JSON_RECORD(LevelUpRequirement, Level, Gold, CharacterToken)
};

struct LevelUpRequirementData {
  std::vector<LevelUpRequirement> LevelUpRequirementDatas;

  // The row for a hero at `level`; null at or past the end of the table.
  const LevelUpRequirement* GetRequirement(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= LevelUpRequirementDatas.size()) return nullptr;
    return &LevelUpRequirementDatas[static_cast<size_t>(level)];
  }

  GAME_JSON_RECORD(LevelUpRequirementData, LevelUpRequirementDatas)
};
