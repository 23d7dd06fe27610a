#pragma once
// The remote configuration as the server-side functions read it: the environment's file under
// content/remote_config, read once per environment. Claims take their thresholds and rewards from
// here, never from the client.
#include <optional>
#include <string>

#include "remote/BestiaryRewardData.h"
#include "remote/CashRallyData.h"
#include "remote/InGameCashRewardData.h"
#include "remote/InGameMiniBossData.h"
#include "remote/LevelUpRequirementData.h"
#include "remote/PiggyBankRemoteData.h"
#include "remote/PiggyWheelData.h"
#include "remote/RandomlyChestRemoteData.h"
#include "remote/RandomlyRemoteShopData.h"
#include "remote/RemoteGameConfigData.h"
#include "remote/RewardPath.h"
#include "remote/SeasonDateData.h"
#include "remote/SeasonPassData.h"
#include "remote/WheelData.h"

struct ServerConfigSnapshot {
  RewardPath TrophyPath;
  SeasonPassData SeasonPassFree;
  SeasonPassData SeasonPassPremium;
  SeasonDateData SeasonDates;
  CashRallyData CashRally;
  InGameMiniBossData MiniBosses;
  InGameCashRewardData CashPickups;
  WheelData Wheels;
  PiggyBankRemoteData PiggyBank;
  PiggyWheelData PiggyWheel;
  RandomlyChestRemoteData Boxes;
  RemoteGameConfigData Game;
  // The shop's card candidates and the free-rewards ladder's path.
  RandomlyRemoteShopData Shop;
  RewardPath RewardLadder;
  LevelUpRequirementData LevelUps;
  BestiaryRewardData Bestiary;

  // The path of a season's track (0 free, 1 premium); null when the season has none.
  const RewardPath* SeasonPath(int seasonId, int trackIndex) const;
};

class ServerRemoteConfig {
 public:
  // The snapshot of an environment ("production", "testing"); keys that are missing or malformed
  // read as empty records, with a log line.
  static const ServerConfigSnapshot& For(const std::string& environment);
  // Forgets what was read (tests that write their own configuration).
  static void Clear();
};
