#pragma once
// The season in force against the player's progress record. A new season is taken once: its id is
// saved and the service is told ("startNewSeason"), which resets the battle tokens itself. With no
// season in force, or one without a free track or an end date, nothing changes: the old id stays,
// nothing is called and no season is shown. The ended season's payout (offer 9) is the service's.
#include <cstdint>
#include <string>
#include <vector>

class SeasonChange {
 public:
  enum class Outcome { Same, Changed, NoSeason };
  struct Result {
    Outcome Kind = Outcome::NoSeason;
    int OldSeason = 0;
    int NewSeason = -1;
    std::string Why;  // for NoSeason
  };
  // Compares and, when the season changed, takes the new one.
  static Result Check();
  // Whole seconds until `season` ends by the remote calendar; -1 when it has no readable end.
  static int64_t SecondsLeft(int season);
  // The pass's shown tier: the last whose threshold the battle tokens satisfy (thresholds need not
  // rise: [0, 300, 200] with 250 is tier 2); -1 for none.
  static int LastSatisfiedTier(const std::vector<int>& roadValues, int tokens);
};
