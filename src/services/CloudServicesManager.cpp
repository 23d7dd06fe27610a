/*
 * Runs one cloud initialisation per request and passes the outcome to the start-up chain:
 * InitializeCloudServices starts the coroutine without waiting for it, success raises
 * OnCloudServicesInitialized, and failure only logs a warning.
 */
#include "services/CloudServicesManager.h"

#include "platform/cloud/CloudServices.h"
#include "platform/engine/Debug.h"

void CloudServicesManager::Awake() { ClaimInstance(this, true); }

void CloudServicesManager::OnDestroy() { ReleaseInstance(this); }

void CloudServicesManager::InitializeCloudServices() { InitializeCloudServiceAsync(); }

bool CloudServicesManager::IsCloudServicesInited() const { return cloud::CloudServices::IsInitialized(); }

engine::Task<void> CloudServicesManager::InitializeCloudServiceAsync() {
  engine::Debug::Log("Initializing cloud services");
  cloud::InitializationOptions options;
  options.EnvironmentName = EnvironmentNameSource ? EnvironmentNameSource() : "production";
  auto initialization = cloud::CloudServices::Initialize(options);
  cloud::InitializationResult result = co_await initialization.Guard(this);
  // Both the result and the services' own state must say yes. Otherwise no event is raised, and a
  // waiting caller learns of the failure from IsCloudServicesInited.
  if (result.Ok && cloud::CloudServices::IsInitialized()) {
    engine::Debug::Log("Cloud services initialized");
    OnCloudServicesInitialized.Raise();
  } else {
    engine::Debug::LogWarning("Cloud services could not be initialized. There may be no internet connection. {0}",
                              result.Error);
  }
}
