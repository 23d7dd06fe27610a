/*
 * Carries the outcome of a configuration request in one value: where the settings came from, how
 * the request ended, any error text, and the settings themselves.
 */
#pragma once
#include <map>
#include <string>

namespace cloud {

enum class ConfigOrigin { Default, Cached, Remote };
enum class ConfigRequestStatus { None, Failed, Success, Pending };

const char* ConfigOriginName(ConfigOrigin origin);
const char* ConfigRequestStatusName(ConfigRequestStatus status);

struct ConfigResponse {
  ConfigOrigin Origin = ConfigOrigin::Default;
  ConfigRequestStatus Status = ConfigRequestStatus::None;
  std::string Error;
  std::map<std::string, std::string> Configs;  // key -> JSON text
};

}  // namespace cloud
