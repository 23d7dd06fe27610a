#pragma once
// Records of the remote keys "RemoteGameModeData" and "RemoteGameModeDataSurvive": the game-mode lists.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Json.h"

// Numbers a mode's own code reads by position.
struct ModeFeatures {
  std::vector<float> FeatureValues;

  // The value at the position, or the fallback when the list is shorter.
  float GetFeatureValue(int index, float fallback = 0.0f) const;

  GAME_JSON_RECORD(ModeFeatures, FeatureValues)
};

struct RemoteGameModeInfo {
  std::string ModeName;
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  int MinTrophy = 0;
  bool IsActive = false;
  ::ModeFeatures ModeFeatures;

  GAME_JSON_RECORD(RemoteGameModeInfo, ModeName, GameMode, MinTrophy, IsActive, ModeFeatures)
};

struct RemoteGameModeData {
  std::vector<RemoteGameModeInfo> Modes;
  std::vector<int> EventsTabModeIds;
  std::vector<int> ChangeModePanelModeIds;
  int FirstGameMode = 0;
  int FirstEventMode = 0;

  // The first entry of the mode; null when the list has none.
  const RemoteGameModeInfo* FindMode(Enums::GameMode mode) const;

  GAME_JSON_RECORD(RemoteGameModeData, Modes, EventsTabModeIds, ChangeModePanelModeIds, FirstGameMode, FirstEventMode)
};
