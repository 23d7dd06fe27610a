#pragma once
// "Player_Season_Pass_Data": per season, the battle tokens reached and the claimed steps of the free
// and premium tracks. The server writes the claims and starts a new season's entry; the client
// mirrors the bank's battle tokens into the active season.
#include <string>

#include "platform/engine/Task.h"
#include "records/CloudRecordController.h"
#include "records/SeasonPassProgressData.h"

class SeasonPassProgressDataController : public CloudRecordController<SeasonPassProgressData> {
 public:
  SeasonPassProgressDataController();
  CloudSeasonPassProgressData& SeasonPassData = _held;

  // Absent: an empty record, saved when the progress record was loaded and a season is active,
  // otherwise the server is asked to start the current season.
  void Init(bool isExist) override;
  // Asks the server to start the remote calendar's active season; it then reloads this record and
  // resets the bank's battle tokens.
  void SetNewSeason();
  // Saves the whole record (awaitable); raises no event.
  engine::Task<bool> SaveSeasonPassProgressData();
  // Re-read; raises no event.
  engine::Task<RecordReadOutcome> UpdateData();

  // The entry of that season (-1: the active season of the progress record); null when none.
  SingleSeasonData* GetPlayerProgressData(int season);
  // The first track entry with that id among the active season's entries; null when none.
  SingleSeasonTrackData* GetRelatedTrackData(int trackIndex);
  // The first track entry with that id inside one season entry; null when none.
  static SingleSeasonTrackData* GetTrackProgress(SingleSeasonData& season, int trackIndex);
  // The claimed flag of a step of the active season; false outside the stored flags.
  bool IsRewardClaimed(int trackIndex, int rewardIndex);
  int ActiveSeasonId() const;
};
