#pragma once
// The batch of bank changes the reward path hands over in one call, and the batch function's reply.
#include <string>
#include <vector>

#include "platform/engine/Json.h"

// One change: Field is the numeric value of a reward type (any integer reads), Amount is signed.
struct SingleBankDataUpdate {
  int Field = 0;
  int Amount = 0;
  GAME_JSON_RECORD(SingleBankDataUpdate, Field, Amount)
};

struct BatchUpdateData {
  int Count = 0;
  std::vector<SingleBankDataUpdate> Data;
  // Not part of the record: the key the call is applied once under ("<match id>:ENDGAME" for the
  // end of a match); empty: a fresh GUID per call.
  std::string RequestId;
  // Not part of the record: the match whose trophies and battle tokens the batch grants (empty: the
  // "<match id>" of an ":ENDGAME" key). The server grants those counters only for a match it saw.
  std::string MatchId;
  GAME_JSON_RECORD(BatchUpdateData, Count, Data)
};

// Reply of "updateBankDataBatch": on a refusal `message` is the JSON text of the entries to undo.
struct UpdateBatchDataResponse {
  bool status = false;
  std::string message;
  GAME_JSON_RECORD(UpdateBatchDataResponse, status, message)
};
