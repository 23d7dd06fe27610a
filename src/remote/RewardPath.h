#pragma once
// A reward track: the season pass (per season and track), the trophy road and the free-rewards ladder.
// Steps are indexes into remote lists, so every read of a step is checked.
#include <optional>
#include <string>
#include <vector>

#include "common/SingleRewardContent.h"
#include "platform/engine/Json.h"

struct RewardPath {
  int SeasonId = 0;
  std::vector<int> RoadValues;
  std::vector<SingleRewardContent> PathRewards;

  int GetStepCount() const { return static_cast<int>(RoadValues.size()); }
  // The counter value that unlocks `step`; nothing for a step the path does not have.
  std::optional<int> GetRoadValue(int step) const;
  // The reward of `step`; null for a step the path has no reward for.
  const SingleRewardContent* GetPathReward(int step) const;
  // Authoring aid: puts the record's JSON on the system clipboard and returns it. Defined only in
  // the developer build (src/devtools/developer), so nothing in a release build can call it.
  std::string CopyShopContentJSON() const;

  GAME_JSON_RECORD(RewardPath, SeasonId, RoadValues, PathRewards)
};
