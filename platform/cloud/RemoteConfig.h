#pragma once
// Remote configuration: key -> JSON text, fetched for a user id and an environment id. A failed
// fetch keeps what an earlier fetch of this run brought (origin Cached), else nothing (Default).
#include <string>

#include "platform/cloud/ConfigResponse.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Task.h"

namespace cloud {

class RemoteConfig {
 public:
  static void SetCustomUserId(std::string userId);
  // Empty: the environment the services were initialised with.
  static void SetEnvironmentId(std::string environmentId);
  // Raises FetchCompleted, then completes. A fetch that throws (a fault tests can inject) completes
  // the task as faulted and raises nothing.
  static engine::Task<ConfigResponse> FetchConfigs(engine::Json userAttributes, engine::Json appAttributes);
  // The JSON text of a key of the last fetch; a text value is returned as it is.
  static std::string GetJson(const std::string& key, const std::string& defaultValue);
  static bool HasKey(const std::string& key);

  static inline engine::Event<const ConfigResponse&> FetchCompleted;
};

}  // namespace cloud
