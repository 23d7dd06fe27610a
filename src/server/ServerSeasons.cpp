/*
 * Looks up seasons in the calendar and finds or makes the claimed flags of a season's track,
 * without reading or saving any record itself.
 */
#include "server/ServerSeasons.h"

std::optional<int> ServerSeasons::InForce(const SeasonDateData& calendar, engine::DateTime now) {
  for (const SeasonDate& d : calendar.SeasonDates) {
    auto start = engine::DateTime::Parse(d.StartDate);
    auto end = engine::DateTime::Parse(d.EndDate);
    // The end is exclusive, so when one season ends at the moment the next starts, that moment
    // belongs to the next.
    if (start && end && *start <= now && now < *end) return d.SeasonID;
  }
  return std::nullopt;
}

std::optional<engine::DateTime> ServerSeasons::EndOf(const SeasonDateData& calendar, int seasonId) {
  for (const SeasonDate& d : calendar.SeasonDates)
    if (d.SeasonID == seasonId) return engine::DateTime::Parse(d.EndDate);
  return std::nullopt;
}

// Missing levels are made from the outside in. The reference points into `pass`, so adding another
// season or track may leave it dangling.
std::vector<bool>& ServerSeasons::Flags(SeasonPassProgressData& pass, int seasonId, int track) {
  if (!pass.Progress) pass.Progress = std::vector<SingleSeasonData>{};
  SingleSeasonData* season = nullptr;
  for (auto& s : *pass.Progress)
    if (s.seasonId == seasonId) season = &s;
  if (!season) {
    pass.Progress->push_back(SingleSeasonData{seasonId, 0, std::vector<SingleSeasonTrackData>{}});
    season = &pass.Progress->back();
  }
  if (!season->SeasonData) season->SeasonData = std::vector<SingleSeasonTrackData>{};
  SingleSeasonTrackData* flags = nullptr;
  for (auto& t : *season->SeasonData)
    if (t.TrackId == track) flags = &t;
  if (!flags) {
    season->SeasonData->push_back(SingleSeasonTrackData{track, std::vector<bool>{}});
    flags = &season->SeasonData->back();
  }
  if (!flags->Progress) flags->Progress = std::vector<bool>{};
  return *flags->Progress;
}
