/*
 * Wipes a test player's cloud records and local preferences, separately or together. ResetGame
 * chains the two and then signs out of Google; each operation asks the gate itself, so the partial
 * wipes are guarded when called alone too.
 */
#include "devtools/developer/GameSavedDataController.h"

#include "devtools/developer/DeveloperGate.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudCodeManager.h"
#include "services/GoogleSignInManager.h"

void GameSavedDataController::Awake() { ClaimInstance(this, true); }
void GameSavedDataController::OnDestroy() { ReleaseInstance(this); }

engine::Task<bool> GameSavedDataController::ResetPlayerCloudData() {
  if (!DeveloperGate::Allows("ClearCloudData")) co_return false;
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    engine::Debug::LogWarning("ClearCloudData: the cloud-code client is not running");
    co_return false;
  }
  engine::Debug::Log("!!!IMPORTANT!!!!Debug Reset Cloud Save Data called....{0}", cloud::Authentication::PlayerId());
  // A failed reset ends here, before the reload, so the records in memory stay as they were.
  if (!co_await code->CloudCodeResetPlayerData("all")) co_return false;
  // The records in memory still hold the values from before the reset until they are loaded again.
  // With no hub running there is nothing to reload and the reset still counts as done.
  if (CloudSaveController* hub = CloudSaveController::Instance()) co_await hub->LoadAllRecords();
  co_return true;
}

bool GameSavedDataController::ResetPlayerPrefData() {
  if (!DeveloperGate::Allows("ClearPrefs")) return false;
  engine::Debug::Log("Deleting player prefs DAta...");
  PlayerPrefsManager::DeleteAll();
  return true;
}

engine::Task<bool> GameSavedDataController::ResetGame() {
  if (!DeveloperGate::Allows("ResetGame")) co_return false;
  // Preferences and sign-in go only after the service has reset the records: a refused reset
  // leaves the device as it was.
  if (!co_await ResetPlayerCloudData()) co_return false;
  co_await engine::Delay(ResetGameWaitSeconds);
  ResetPlayerPrefData();
  if (GoogleSignInManager* google = GoogleSignInManager::Instance()) google->SignOutGoogleSignInSDK();
  co_return true;
}
