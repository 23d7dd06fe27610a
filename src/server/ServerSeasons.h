#pragma once
// The service's season calendar and its copy of the season-pass flags, shared by the pass claims,
// the season start and the season-end payout.
#include <optional>
#include <vector>

#include "platform/engine/DateTime.h"
#include "records/SeasonPassProgressData.h"
#include "remote/SeasonDateData.h"

class ServerSeasons {
 public:
  // The season whose dates hold `now`; nothing when the calendar has none (or only unreadable dates).
  static std::optional<int> InForce(const SeasonDateData& calendar, engine::DateTime now);
  // The end of a season of the calendar; nothing when it is missing or its end does not read.
  static std::optional<engine::DateTime> EndOf(const SeasonDateData& calendar, int seasonId);
  // The claimed flags of one track of one season, the entries made when missing.
  static std::vector<bool>& Flags(SeasonPassProgressData& pass, int seasonId, int track);
};
