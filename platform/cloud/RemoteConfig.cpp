/*
 * Fetches remote configuration through the shared CloudClient and answers key lookups from the
 * values it holds there. The setters, the fetch and the lookups share no state but that client, so
 * an id must be set before the fetch that is to send it. A successful fetch replaces the whole key
 * set, and lookups read that set without sending a request.
 */
#include "platform/cloud/RemoteConfig.h"

#include <stdexcept>

#include "platform/cloud/CloudClient.h"

namespace cloud {

const char* ConfigOriginName(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::Default:
      return "Default";
    case ConfigOrigin::Cached:
      return "Cached";
    case ConfigOrigin::Remote:
      return "Remote";
  }
  // Reached only by a value outside the enumerators.
  return "Default";
}

const char* ConfigRequestStatusName(ConfigRequestStatus status) {
  switch (status) {
    case ConfigRequestStatus::None:
      return "None";
    case ConfigRequestStatus::Failed:
      return "Failed";
    case ConfigRequestStatus::Success:
      return "Success";
    case ConfigRequestStatus::Pending:
      return "Pending";
  }
  return "None";
}

void RemoteConfig::SetCustomUserId(std::string userId) { CloudClient::Get().CustomUserId = std::move(userId); }
void RemoteConfig::SetEnvironmentId(std::string environmentId) {
  CloudClient::Get().ConfigEnvironmentId = std::move(environmentId);
}

engine::Task<ConfigResponse> RemoteConfig::FetchConfigs(engine::Json userAttributes, engine::Json appAttributes) {
  auto& c = CloudClient::Get();
  engine::Json body = {{"environmentId", c.ConfigEnvironmentId.empty() ? c.EnvironmentId : c.ConfigEnvironmentId},
                       {"userId", c.CustomUserId},
                       {"userAttributes", std::move(userAttributes)},
                       {"appAttributes", std::move(appAttributes)}};
  auto request = c.Request("config/fetch", std::move(body), false);
  auto reply = co_await request;
  // Only this status and code pair throws; another 503 takes the failure branch below.
  if (reply.Status == 503 && reply.Code() == "FetchThrown")
    throw std::runtime_error("Remote configuration fetch threw");
  ConfigResponse response;
  auto configs = reply.Body.find("configs");
  if (reply.Ok() && configs != reply.Body.end() && configs->is_object()) {
    // Clearing first makes a key that is gone from the new reply disappear here too.
    c.Configs.clear();
    // Text is stored without JSON quotes, other values as serialised JSON: "on" becomes on, while
    // 5 becomes 5 and true becomes true.
    for (auto it = configs->begin(); it != configs->end(); ++it)
      c.Configs[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
    c.HasFetchedConfigs = true;
    response.Origin = ConfigOrigin::Remote;
    response.Status = ConfigRequestStatus::Success;
  } else {
    // The flag, not the map's size, decides, so an earlier successful fetch of zero keys still
    // gives Cached.
    response.Origin = c.HasFetchedConfigs ? ConfigOrigin::Cached : ConfigOrigin::Default;
    response.Status = ConfigRequestStatus::Failed;
    response.Error = reply.Ok() ? "Malformed remote configuration reply" : reply.Describe();
  }
  response.Configs = c.Configs;
  FetchCompleted.Raise(response);
  co_return response;
}

std::string RemoteConfig::GetJson(const std::string& key, const std::string& defaultValue) {
  auto& configs = CloudClient::Get().Configs;
  auto it = configs.find(key);
  return it != configs.end() ? it->second : defaultValue;
}

bool RemoteConfig::HasKey(const std::string& key) { return CloudClient::Get().Configs.count(key) > 0; }

}  // namespace cloud
