#pragma once
// What a match of each mode can be and earn, in the service's own time: the least length an end
// must come after its start to count, the length over which its dollar cap is reached, and the
// most trophies and battle tokens it can grant per period of play. Each value is a setting
// "cloud.match.<Mode>.<name>" (Mode as the game mode's name: Hunt, Coop, SurvivorIO, ...).
#include <string>

#include "common/Enums.h"

struct ServerMatchRules {
  double MinSeconds = 90;
  // The dollar cap of a match grows with its length up to this many seconds.
  double CreditFullSeconds = 90;
  // Trophies and battle tokens: at most these per period started of the match's length.
  double GrantPeriodSeconds = 90;
  int MaxTrophies = 0;
  int MaxBattleTokens = 0;

  static ServerMatchRules For(Enums::GameMode mode);
  static std::string ModeName(Enums::GameMode mode);
  // The most matches one player may start in 24 hours: as many of the shortest mode as fit.
  static int MaxMatchesPerDay();
  // The most of a counter (4 battle tokens, 5 trophies) a match `seconds` long may grant.
  int MaxGrant(int rewardType, double seconds) const;
};
