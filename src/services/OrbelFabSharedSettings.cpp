/*
 * Each getter fetches its value at the call and keeps nothing: the two names come from
 * AppConstants, the two credentials from the secret store as sdk::Secret, and the grant type and
 * scope from engine settings.
 */
#include "services/OrbelFabSharedSettings.h"

#include "common/AppConstants.h"
#include "platform/engine/Application.h"
#include "platform/sdk/Secrets.h"

using GromvarConstants::AppConstants;

std::string OrbelFabSharedSettings::ClientId() const { return AppConstants::GROMVAR_ClientID(); }
sdk::Secret OrbelFabSharedSettings::ClientSecret() const {
  return sdk::Secrets::Get(AppConstants::BackendSecretKey, "");
}
std::string OrbelFabSharedSettings::GrantType() const { return engine::Settings::GetString(GrantTypeKey, "password"); }
std::string OrbelFabSharedSettings::UserName() const { return AppConstants::GROMVAR_UName(); }
sdk::Secret OrbelFabSharedSettings::Password() const { return sdk::Secrets::Get(AppConstants::BackendPasswordKey, ""); }
std::string OrbelFabSharedSettings::Scope() const { return engine::Settings::GetString(ScopeKey, ""); }
