#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"
#include "records/RecordJson.h"

// One track of a season: 0 free, 1 premium. Made in memory it starts at -1; read from a text that
// lacks the member it reads 0.
struct SingleSeasonTrackData {
  int TrackId = -1;
  std::optional<std::vector<bool>> Progress;

  friend void ReadRecord(const engine::Json& j, SingleSeasonTrackData& v) {
    v.TrackId = 0;
    engine::json::ReadField(j, "TrackId", v.TrackId);
    engine::json::ReadField(j, "Progress", v.Progress);
  }
  friend void WriteRecord(engine::Json& j, const SingleSeasonTrackData& v) {
    j["TrackId"] = v.TrackId;
    j["Progress"] = RecordJson::WriteBoolList(v.Progress);
  }
};

struct SingleSeasonData {
  int seasonId = 0;
  int MaxProgress = 0;
  std::optional<std::vector<SingleSeasonTrackData>> SeasonData;
  GAME_JSON_RECORD(SingleSeasonData, seasonId, MaxProgress, SeasonData)
};

// "Player_Season_Pass_Data": one entry per season the player took part in.
struct SeasonPassProgressData {
  std::optional<std::vector<SingleSeasonData>> Progress;
  GAME_JSON_RECORD(SeasonPassProgressData, Progress)
};

using CloudSeasonPassProgressData = CloudData<SeasonPassProgressData>;
