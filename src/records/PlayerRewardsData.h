/*
 * Holds four independent optional texts for boxes and chests; a new record has none of them, and
 * absent differs from an empty text.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Rewards_Data"
struct PlayerRewardsData {
  std::optional<std::string> Boxes;
  std::optional<std::string> Chests;
  std::optional<std::string> LuckBoxes;
  std::optional<std::string> LuckChests;
  GAME_JSON_RECORD(PlayerRewardsData, Boxes, Chests, LuckBoxes, LuckChests)
};

using CloudPlayerRewardsData = CloudData<PlayerRewardsData>;
