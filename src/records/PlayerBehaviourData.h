/*
 * Wraps one optional list of stat texts as a record; an absent list differs from an empty one.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Session_Stats"
struct PlayerBehaviourData {
  std::optional<std::vector<std::string>> Stats;
  GAME_JSON_RECORD(PlayerBehaviourData, Stats)
};

using CloudPlayerBehaviourData = CloudData<PlayerBehaviourData>;
