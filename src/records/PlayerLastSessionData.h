#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// A dollar-paying kill: match time in whole seconds and the reward already multiplied.
struct PlayerLastSessionKilledBoss {
  int KillTime = 0;
  float Reward = 0;
  GAME_JSON_RECORD(PlayerLastSessionKilledBoss, KillTime, Reward)
};

// "Player_LastSession_Data"
struct PlayerLastSessionData {
  std::optional<std::string> SessionId;
  std::optional<std::vector<PlayerLastSessionKilledBoss>> KilledBossData;
  GAME_JSON_RECORD(PlayerLastSessionData, SessionId, KilledBossData)
};

using CloudPlayerLastSessionData = CloudData<PlayerLastSessionData>;
