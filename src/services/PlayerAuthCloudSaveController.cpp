/*
 * Keeps the player's authentication record in step with the current sign-in. The setters change
 * _held.Data in memory first and then start SaveAuthenticationData, which writes the whole record
 * and announces a successful write. Init has to run its load before the Google fields are set,
 * because they are laid over the stored record.
 */
#include "services/PlayerAuthCloudSaveController.h"

#include "platform/sdk/GoogleSignIn.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactCloudSaveDataController.h"
#include "services/GoogleSignInManager.h"

using GromvarConstants::CloudDataConstants;

PlayerAuthCloudSaveController::PlayerAuthCloudSaveController()
    : CloudRecordController(CloudDataConstants::CS_PlayerAuthenticationData, "PlayerAuthenticationData",
                            "Cloud save AUTH data data fetch error: {0}") {}

void PlayerAuthCloudSaveController::Init(bool isExist) {
  if (isExist) {
    // An unreadable stored record stays unloaded: its saves are refused, so it is never overwritten.
    if (!SetInitialData()) return;
    auto* google = GoogleSignInManager::Instance();
    // Without a manager or a signed-in user this passes null, which empties the three Google
    // fields; the loaded CorvaniPayID and CorvaniID stay as they are.
    SetPlayerAuthData(google ? google->SignedInUser() : nullptr);
  } else {
    SetNewRecord(PlayerAuthenticationData{});
    SaveAuthenticationData();
  }
}

void PlayerAuthCloudSaveController::SetPlayerAuthData(const sdk::GoogleUser* user) {
  auto& d = _held.Data;
  d.PlayerEmail = user ? user->Email : std::string();
  d.UserNameForSignin = user ? user->DisplayName : std::string();
  d.PlayerGoogleID = user ? user->UserId : std::string();
  // The task is not awaited, so callers of the setter do not learn whether the save succeeded.
  SaveAuthenticationData();
}

void PlayerAuthCloudSaveController::SetPlayerAuthData(const std::string& email, const std::string& name,
                                                      const std::string& /*token*/, const std::string& id) {
  auto& d = _held.Data;
  d.PlayerEmail = email;
  d.UserNameForSignin = name;
  d.PlayerGoogleID = id;
  SaveAuthenticationData();
}

void PlayerAuthCloudSaveController::SetCorvaniIDData(const std::string& id) {
  _held.Data.CorvaniID = id;
  SaveAuthenticationData();
}

engine::Task<bool> PlayerAuthCloudSaveController::SaveAuthenticationData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) CloudSaveController::OnPlayerAuthCloudDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> PlayerAuthCloudSaveController::UpdateData() { return ReRead(); }

bool PlayerAuthCloudSaveController::CheckIfAlreadySigninUser() const {
  CloudSaveController* hub = Hub();
  // A missing hub or controller counts as not new, and the answer then rests on CorvaniID alone.
  bool isNewUser = hub && hub->ImpactDataController && hub->ImpactDataController->ImpactData.Data.IsNewUser;
  return !isNewUser && !_held.Data.CorvaniID.empty();
}

std::string PlayerAuthCloudSaveController::MaskPayId(const std::string& payId) {
  if (payId.empty()) return "";
  constexpr size_t shown = 4;
  // A text of four characters or fewer is hidden whole, as its last four would be all of it.
  // Longer ones keep their length: 12345678 becomes ****5678.
  if (payId.size() <= shown) return std::string(payId.size(), '*');
  return std::string(payId.size() - shown, '*') + payId.substr(payId.size() - shown);
}
