/*
 * Reads deployment settings by the keys in the header and holds the language list. The settings
 * are looked up at each call with an empty text as the fallback, so a caller has to cope with a
 * value that is not configured.
 */
#include "common/AppConstants.h"

#include "platform/engine/Application.h"

namespace GromvarConstants {

const std::vector<std::string>& AppConstants::Languages() {
  // Built at the first call and shared from then on; callers get a reference to this one list.
  static const std::vector<std::string> languages = {"ENGLISH", "HINDI", "URDU", "Portuguese (Brazil)",
                                                     "Spanish (Latin Americas)"};
  return languages;
}

std::string AppConstants::CLOUD_ProjectID() { return engine::Settings::GetString(CloudProjectIdKey, ""); }
std::string AppConstants::CLOUD_TestEnvironmentID() {
  return engine::Settings::GetString(CloudTestEnvironmentIdKey, "");
}
std::string AppConstants::CLOUD_ProductionEnvironmentID() {
  return engine::Settings::GetString(CloudProductionEnvironmentIdKey, "");
}
std::string AppConstants::GROMVAR_Password() { return engine::Settings::GetString(BackendPasswordKey, ""); }
std::string AppConstants::GROMVAR_UName() { return engine::Settings::GetString(BackendUserNameKey, ""); }
std::string AppConstants::GROMVAR_Secret() { return engine::Settings::GetString(BackendSecretKey, ""); }
std::string AppConstants::GROMVAR_ClientID() { return engine::Settings::GetString(BackendClientIdKey, ""); }

}  // namespace GromvarConstants
