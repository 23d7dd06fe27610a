/*
 * Tracks the welcome offer's tasks and period in the held record. The two setters change flags in
 * memory only, so a caller that wants them stored must save afterwards. A successful save and a
 * fresh re-read raise the same event, which lets listeners treat both alike.
 */
#include "records/WelcomeOfferCloudSaveDataController.h"

#include "records/CloudDataConstants.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

WelcomeOfferCloudSaveDataController::WelcomeOfferCloudSaveDataController()
    : CloudRecordController(CloudDataConstants::CS_PlayerWelcomeOfferData, "WelcomeOfferData",
                            "Cloud save Welcome Offer data data fetch error: {0}") {}

void WelcomeOfferCloudSaveDataController::Init(bool isExist) {
  if (isExist) {
    SetInitialData();
    return;
  }
  // The leading :: is needed because the class has a member of the same name that hides the record
  // type.
  SetNewRecord(::WelcomeOfferData{});
  SavePlayerWelcomeOfferData();
}

engine::Task<bool> WelcomeOfferCloudSaveDataController::SavePlayerWelcomeOfferData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnWelcomeOfferDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> WelcomeOfferCloudSaveDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome == RecordReadOutcome::Fresh) CloudSaveController::OnWelcomeOfferDataUpdated.Raise();
  co_return outcome;
}

void WelcomeOfferCloudSaveDataController::SetQuestCompleteData(int questNumb) {
  ::WelcomeOfferData& d = _held.Data;
  // Flags are only ever set to true, so repeating a call changes nothing.
  switch (questNumb) {
    case 0:
      d.IsFirstGamePlayed = true;
      break;
    case 1:
      d.IsGoogleSignedIn = true;
      break;
    case 3:
      d.IsAccountVerified = true;
      break;
    default:
      break;
  }
}

void WelcomeOfferCloudSaveDataController::SetQuestClaimData(int questNumb) {
  ::WelcomeOfferData& d = _held.Data;
  // Unlike the done flags, all five tasks have a case here, as the record stores a claimed flag
  // for each.
  switch (questNumb) {
    case 0:
      d.IsFirstGameClaimed = true;
      break;
    case 1:
      d.IsGoogleSignClaimed = true;
      break;
    case 2:
      d.IsCorvaniSignupClaimed = true;
      break;
    case 3:
      d.IsAccountVerifyClaimed = true;
      break;
    case 4:
      d.IsFirstTransferClaimed = true;
      break;
    default:
      break;
  }
}

engine::Task<void> WelcomeOfferCloudSaveDataController::SetStartTime() {
  if (IRecordServerCalls* code = RecordServices::ServerCalls)
    co_await code->SetWelcomeOfferRemainingTime(_held.Data).Guard(this);
  // Runs even when there are no server calls to make; a fresh result also raises the update event.
  co_await UpdateData().Guard(this);
}
