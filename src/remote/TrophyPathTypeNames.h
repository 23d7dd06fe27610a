#pragma once
// The trophy path may arrive with type annotations ("$type" on objects, lists wrapped as
// {"$type": ..., "$values": [...]}). Only the path's own types are allowed, each where it belongs:
// RewardPath at the top, lists of SingleRewardContent in PathRewards, lists of SingleReward in Reward.
// Names never select what gets built; any other name refuses the whole text.
#include <string>

#include "platform/engine/Json.h"

class TrophyPathTypeNames {
 public:
  // Checks and removes the annotations in place; false (with the reason) when one is not allowed.
  static bool Strip(engine::Json& root, std::string& error);

  // Whether a type name names `typeName`, bare or with an assembly qualifier ("RewardPath, Assembly-CSharp").
  static bool NamesType(const std::string& annotation, const std::string& typeName);
  // Whether a type name names a list (List`1 or array) of `elementType`.
  static bool NamesListOf(const std::string& annotation, const std::string& elementType);
};
