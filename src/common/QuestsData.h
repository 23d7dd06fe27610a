#pragma once
// One quest list. `Conditionals` are enum member names and quest event keys joined by commas.
#include <string>
#include <vector>

#include "common/SingleReward.h"

struct QuestInfo {
  std::string DescriptionKey;
  Enums::QuestType QuestType = Enums::QuestType::EnemyKill;
  int RequiredAmount = 0;
  std::string Conditionals;
  SingleReward Reward;

  GAME_JSON_RECORD(QuestInfo, DescriptionKey, QuestType, RequiredAmount, Conditionals, Reward)
};

struct QuestsData {
  Enums::QuestSaveType QuestSaveType = Enums::QuestSaveType::General;
  std::vector<QuestInfo> QuestInfos;
  std::string RewardJson;  // not read by the game

  GAME_JSON_RECORD(QuestsData, QuestSaveType, QuestInfos, RewardJson)
};
