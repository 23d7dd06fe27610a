/*
 * Binds the behaviour record to the shared record controller, which does the reading and saving.
 */
#include "records/PlayerBehaviourDataController.h"

#include "records/CloudDataConstants.h"

using GromvarConstants::CloudDataConstants;

PlayerBehaviourDataController::PlayerBehaviourDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerBehaviourData, "PlayerBehaviourData",
                            "Cloud save Player Behaviour data data fetch error: {0}") {}

void PlayerBehaviourDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  PlayerBehaviourData fresh;
  // Gives a new record a present, empty list; the default would leave Stats absent.
  fresh.Stats = std::vector<std::string>{};
  SetNewRecord(std::move(fresh));
  // Comes after SetNewRecord, so that the save works on the fresh record.
  SavePlayerBehaviourData();
}

engine::Task<bool> PlayerBehaviourDataController::SavePlayerBehaviourData() { return SaveRecord(); }

engine::Task<RecordReadOutcome> PlayerBehaviourDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  co_return outcome;
}
