/*
 * Routes each read and write to one of two stores by its key: text, delete and existence calls ask
 * IsProtectedKey first, while int and float calls go straight to the plain preferences. The named
 * helpers build on those calls, and some getters also write, so the order of reads matters. The
 * played match count bypasses both stores and lives in the cloud hub's basic record.
 */
#include "records/PlayerPrefsManager.h"

#include "platform/engine/DateTime.h"
#include "platform/engine/PlayerPrefs.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/ProtectedPrefsStore.h"

bool PlayerPrefsManager::IsProtectedKey(const std::string& key) {
  return key == "OrbelfabServerToken" || key == "OrbelfabUserToken" || key == "GoogleAccessToken";
}

int PlayerPrefsManager::GetIntPlayerData(const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0); }
void PlayerPrefsManager::SaveIntPlayerData(const std::string& key, int value) {
  engine::PlayerPrefs::SetInt(key, value);
}

std::string PlayerPrefsManager::GetStringPlayerData(const std::string& key) {
  if (IsProtectedKey(key)) return ProtectedPrefsStore::Get(key).value_or("");
  return engine::PlayerPrefs::GetString(key, "");
}

void PlayerPrefsManager::SetStringPlayerData(const std::string& key, const std::string& value) {
  if (IsProtectedKey(key))
    ProtectedPrefsStore::Set(key, value);
  else
    engine::PlayerPrefs::SetString(key, value);
}

float PlayerPrefsManager::GetFloatPlayerData(const std::string& key) { return engine::PlayerPrefs::GetFloat(key, 0); }
void PlayerPrefsManager::SaveFloatPlayerData(const std::string& key, float value) {
  engine::PlayerPrefs::SetFloat(key, value);
}

void PlayerPrefsManager::DeletePlayerPrefKey(const std::string& key) {
  if (IsProtectedKey(key))
    ProtectedPrefsStore::Delete(key);
  else
    engine::PlayerPrefs::DeleteKey(key);
}

bool PlayerPrefsManager::HasKey(const std::string& key) {
  return IsProtectedKey(key) ? ProtectedPrefsStore::Has(key) : engine::PlayerPrefs::HasKey(key);
}

void PlayerPrefsManager::DeletePlayerLoginData() {
  SetStringPlayerData("PlayerGoogleID", "");
  SetStringPlayerData("PlayerEmail", "");
  SetStringPlayerData("UserNameForSignin", "");
  // This key is a protected one, so the blank goes to ProtectedPrefsStore, unlike the three above.
  SetStringPlayerData("GoogleAccessToken", "");
}

void PlayerPrefsManager::DeleteAll() {
  engine::PlayerPrefs::DeleteAll();
  // The token keys live in this second store, so both have to be cleared.
  ProtectedPrefsStore::DeleteAll();
}

std::string PlayerPrefsManager::TimeOrNow(const std::string& key) {
  // Only the first call stores the time; later calls return that same time until it is replaced or
  // the key is deleted.
  if (!HasKey(key)) SetStringPlayerData(key, engine::DateTime::UtcNow().ToGeneralString());
  return GetStringPlayerData(key);
}

std::string PlayerPrefsManager::LastCorvaniOfferDisplayTime() { return TimeOrNow("LastCorvaniOfferDisplayTime"); }
std::string PlayerPrefsManager::LastEnergyRecoveryTime() { return TimeOrNow("LastEnergyRecoveryTime"); }

void PlayerPrefsManager::SetPlayedCharacters(const std::string& v) {
  const std::string key = "PlayedCharacters";
  // With "3" stored, adding "5" gives "3,5".
  if (HasKey(key))
    SetStringPlayerData(key, GetStringPlayerData(key) + "," + v);
  else
    SetStringPlayerData(key, v);
}

int PlayerPrefsManager::USDMultiply() {
  int stored = GetIntPlayerData("USDMultiply");
  // A stored 0 or -4 gives 1 and a stored 3 gives 3, so multiplying by the result cannot zero an
  // amount or flip its sign.
  return stored < 2 ? 1 : stored;
}

int PlayerPrefsManager::LastSelectedHero() { return engine::PlayerPrefs::GetInt("RewardedHeroLast", -1); }

int PlayerPrefsManager::TotalPlayedMatchCount() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Without the hub or its basic controller the answer is 0, the same as for a player with no
  // matches.
  if (!hub || !hub->PlayerBasicDataController) return 0;
  return hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch;
}

void PlayerPrefsManager::SetTotalPlayedMatchCount(int v) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->PlayerBasicDataController) return;
  // The held record changes before the save starts, so a getter called right after sees the new
  // count.
  hub->PlayerBasicDataController->BasicData.Data.TotalPlayedMatch = v;
  hub->PlayerBasicDataController->SavePlayerBasicData();
}

void PlayerPrefsManager::SetPresence(const std::string& key, bool v) {
  if (v)
    SaveIntPlayerData(key, 1);
  else
    DeletePlayerPrefKey(key);
}

bool PlayerPrefsManager::UsdGainedOnLastSession() {
  const std::string key = "UsdGainedOnLastSession";
  if (!HasKey(key)) return false;
  // Deleting before the return makes the next call answer false until the setter stores the key
  // again.
  DeletePlayerPrefKey(key);
  return true;
}

bool PlayerPrefsManager::FirstRead(const std::string& key) {
  if (HasKey(key)) return true;
  SaveIntPlayerData(key, 1);
  return false;
}
