#pragma once
// The game's client credentials and service account on the backend: deployment settings, read when a
// request is built and never logged (the secret and the password print as "***").
#include <string>

#include "platform/sdk/Secret.h"

class OrbelFabSharedSettings {
 public:
  static constexpr const char* GrantTypeKey = "backend.grant_type";
  static constexpr const char* ScopeKey = "backend.scope";

  std::string ClientId() const;
  sdk::Secret ClientSecret() const;
  std::string GrantType() const;
  std::string UserName() const;
  sdk::Secret Password() const;
  std::string Scope() const;
};
