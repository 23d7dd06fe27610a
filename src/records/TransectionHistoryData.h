#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Json.h"
#include "records/CloudData.h"

// A withdrawal row, with one-letter members: time, status (0 ok, 1 failed, 2 pending), amount text,
// amount, transaction id, reported to attribution.
struct CS_PlayerTransectionsData {
  std::optional<std::string> T;
  int S = 0;
  std::optional<std::string> A;
  float W = 0;
  std::optional<std::string> R;
  bool E = false;
  GAME_JSON_RECORD(CS_PlayerTransectionsData, T, S, A, W, R, E)
};

// "Player_Transaction_History"
struct TransectionHistoryData {
  int Count = 0;
  std::vector<CS_PlayerTransectionsData> Transactions;
  GAME_JSON_RECORD(TransectionHistoryData, Count, Transactions)
};

using CloudTransectionHistoryData = CloudData<TransectionHistoryData>;
