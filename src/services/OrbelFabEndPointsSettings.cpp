/*
 * Reads the base URL setting afresh on every call.
 */
#include "services/OrbelFabEndPointsSettings.h"

#include "platform/engine/Application.h"

std::string OrbelFabEndPointsSettings::PROD_ENV() const {
  std::string url = engine::Settings::GetString(UrlSettingKey, "");
  // The empty check comes first because back() on an empty string is undefined.
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}
