#pragma once
// Record of the remote key "BestiaryData": the bestiary's fixed tasks and the rules of its random tasks.
#include <vector>

#include "common/Enums.h"
#include "common/SingleReward.h"
#include "platform/engine/Json.h"

// One species task: a reward and a kill count per milestone.
struct BestiaryData {
  std::vector<SingleReward> Rewards;
  std::vector<int> HuntCount;
  Enums::EnemyName EnemyType = Enums::EnemyName::Puffo;

  // Milestones that have both a kill count and a reward.
  int GetMilestoneCount() const {
    return static_cast<int>(Rewards.size() < HuntCount.size() ? Rewards.size() : HuntCount.size());
  }

  GAME_JSON_RECORD(BestiaryData, Rewards, HuntCount, EnemyType)
};

// The rules of a tab's random tasks.
struct BestiaryRandomData {
  int trophyValue = 0;
  int minQuestCount = 0;
  int maxQuestCount = 0;
  int questStarCount = 0;
  int huntCount = 0;
  int giftValue = 0;

  GAME_JSON_RECORD(BestiaryRandomData, trophyValue, minQuestCount, maxQuestCount, questStarCount, huntCount, giftValue)
};

struct BestiaryRewardData {
  // Entries of BestiaryRandomDatas the tabs read.
  static constexpr int DailyRandomDataIndex = 1;
  static constexpr int WeeklyRandomDataIndex = 2;

  std::vector<BestiaryData> BestiaryGeneralData;
  std::vector<BestiaryData> BestiaryDailyData;
  std::vector<BestiaryData> BestiaryWeeklyData;
  std::vector<BestiaryRandomData> BestiaryRandomDatas;

  // The random-task rules at `index`; an all-zero rule (no tasks, unlocked at 0 trophies) when the list is
  // shorter.
  BestiaryRandomData GetRandomData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= BestiaryRandomDatas.size()) return {};
    return BestiaryRandomDatas[static_cast<size_t>(index)];
  }

  GAME_JSON_RECORD(BestiaryRewardData, BestiaryGeneralData, BestiaryDailyData, BestiaryWeeklyData, BestiaryRandomDatas)
};
