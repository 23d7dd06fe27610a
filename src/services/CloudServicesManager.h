#pragma once
// Initialises the cloud player services for the environment the start-up selected, and owns the two
// events the start-up chain moves on: OnCloudServicesInitialized (the services can be used; the
// remote-configuration fetch starts) and OnCloudServicesReady (remote configuration is parsed and
// the app version accepted; sign-in and analytics start). It signs nobody in.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class CloudServicesManager : public engine::Component, public engine::Singleton<CloudServicesManager> {
 public:
  static inline engine::Event<> OnCloudServicesInitialized;
  // Raised by the start-up once remote configuration is parsed and the version is accepted.
  static inline engine::Event<> OnCloudServicesReady;
  // The start-up's selected environment name ("production" or "testing"); "production" when unset.
  static inline std::function<std::string()> EnvironmentNameSource;

  // Starts an initialisation and returns at once; each call runs on its own with fresh options.
  void InitializeCloudServices();
  // True exactly when the services report that they are initialised.
  bool IsCloudServicesInited() const;
  // The initialisation itself (tests await it).
  engine::Task<void> InitializeCloudServiceAsync();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
