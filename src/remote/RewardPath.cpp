/*
 * Reads the track's two lists, each checked against its own size because nothing here forces equal
 * lengths.
 */
#include "remote/RewardPath.h"

std::optional<int> RewardPath::GetRoadValue(int step) const {
  if (step < 0 || static_cast<size_t>(step) >= RoadValues.size()) return std::nullopt;
  return RoadValues[static_cast<size_t>(step)];
}

// The pointer lasts only while PathRewards is unchanged.
const SingleRewardContent* RewardPath::GetPathReward(int step) const {
  if (step < 0 || static_cast<size_t>(step) >= PathRewards.size()) return nullptr;
  return &PathRewards[static_cast<size_t>(step)];
}
