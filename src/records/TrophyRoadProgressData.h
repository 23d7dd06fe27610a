/*
 * Holds the claimed flags of the trophy road and converts them to and from JSON by hand-written
 * functions instead of the record macro.
 */
#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"
#include "records/RecordJson.h"

// "Player_Trophy_Road_Data": the claimed flag of step i at index i.
struct TrophyRoadProgressData {
  std::optional<std::vector<bool>> Progress;

  friend void ReadRecord(const engine::Json& j, TrophyRoadProgressData& v) {
    engine::json::ReadField(j, "Progress", v.Progress);
  }
  friend void WriteRecord(engine::Json& j, const TrophyRoadProgressData& v) {
    // The optional itself is passed, so WriteBoolList also receives a missing list.
    j["Progress"] = RecordJson::WriteBoolList(v.Progress);
  }
};

using CloudTrophyProgressData = CloudData<TrophyRoadProgressData>;
