#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// "Player_Cash_Rally_Data": the TaskIDs already claimed, in claim order.
struct CashRallyProgressData {
  std::optional<std::vector<int>> Progress;
  GAME_JSON_RECORD(CashRallyProgressData, Progress)
};

using CloudCashRallyProgressData = CloudData<CashRallyProgressData>;
