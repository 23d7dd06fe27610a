#pragma once
// The first scene's long-lived service objects and the start-up from cloud initialisation to
// "records loaded", as the app, the match fixture and the benchmarks run it.
#include <functional>
#include <string>

class CloudServicesManager;

namespace engine {
class GameObject;
}

class CloudStartup {
 public:
  // Steps the app until the predicate holds; false when it gave up.
  using Pump = std::function<bool(const std::function<bool()>&)>;

  // The service components on one object. The caller installs the server functions the embedded
  // service answers (`GameServerFunctions::UseWithCloudServices`) before the services start.
  static CloudServicesManager* CreateServiceObjects();
  // Cloud initialisation, the remote configuration fetched and parsed, sign-in and the load of every
  // record, then the saves that load queued.
  // False with the stage that failed in `error`.
  static bool RunToRecordsLoaded(CloudServicesManager& manager, const Pump& pump, std::string& error);
};
