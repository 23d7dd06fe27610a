/*
 * Stores quest progress as one flat list in which entries of different save types sit side by
 * side, so readers filter by QuestSaveType.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"
#include "records/CloudData.h"

// A quest is identified by its type, save type and conditionals text together.
struct SingleQuestData {
  int CurrentAmount = 0;
  // QuestsCloudSaveDataController only ever turns this on for an existing entry.
  bool IsClaim = false;
  Enums::QuestType QuestType = Enums::QuestType::EnemyKill;
  // Optional, so a reader has to handle an entry without the text.
  std::optional<std::string> Conditionals;
  Enums::QuestSaveType QuestSaveType = Enums::QuestSaveType::General;
  GAME_JSON_RECORD(SingleQuestData, CurrentAmount, IsClaim, QuestType, Conditionals, QuestSaveType)
};

// "Player_Quest_Data"
struct PlayerQuestsData {
  std::vector<SingleQuestData> QuestsDatas;
  GAME_JSON_RECORD(PlayerQuestsData, QuestsDatas)
};

using CloudPlayerQuestsData = CloudData<PlayerQuestsData>;
