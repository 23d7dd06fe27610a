/*
 * Builds the long-lived service components on one object, then drives them stage by stage until
 * the player's records are loaded. Each stage waits through the caller's pump, which steps the app
 * until a predicate holds. Events tie the stages together: initialisation raises the one that
 * starts the configuration fetch, and this code raises OnCloudServicesReady to start sign-in and
 * loading. The first stage that fails ends the run with its own error text.
 */
#include "services/CloudStartup.h"

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "records/CloudSaveController.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudCodeManager.h"
#include "services/CloudServicesManager.h"
#include "services/GoogleSignInManager.h"
#include "services/GromvarAnalyticsController.h"
#include "services/OrbelFabManager.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigController.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"

CloudServicesManager* CloudStartup::CreateServiceObjects() {
  engine::GameObject* services = engine::GameObject::Create("CloudServices");
  services->AddComponent<RemoteConfigDataManager>();
  services->AddComponent<RemoteConfigController>();
  auto* manager = services->AddComponent<CloudServicesManager>();
  services->AddComponent<CloudCodeManager>();
  services->AddComponent<GoogleSignInManager>();
  services->AddComponent<CloudAuthManager>();
  services->AddComponent<CloudSaveController>();
  services->AddComponent<TextLocalizationManager>();
  services->AddComponent<AttributionController>();
  services->AddComponent<GromvarAnalyticsController>();
  services->AddComponent<PlayerSessionAnalyticsData>();
  services->AddComponent<CloudAnalyticsController>();
  // Signs in to the REST backend whenever the records have loaded.
  services->AddComponent<OrbelFabManager>();
  return manager;
}

bool CloudStartup::RunToRecordsLoaded(CloudServicesManager& manager, const Pump& pump, std::string& error) {
  engine::Task<void> init = manager.InitializeCloudServiceAsync();
  // IsDone says only that the attempt has ended, so the second check tells success from failure.
  if (!pump([&] { return init.IsDone(); }) || !manager.IsCloudServicesInited()) {
    error = "the cloud services did not start";
    return false;
  }
  // The fetch starts when the services are initialised and retries until it succeeds.
  if (!pump([] {
        return RemoteConfigDataManager::Instance() && RemoteConfigDataManager::Instance()->AreRemoteDataParsed;
      })) {
    error = "the remote configuration did not arrive";
    return false;
  }
  int loaded = 0;
  // Subscribed before the raise, so a load that finishes while the event is being raised is still
  // counted.
  engine::Subscription sub = CloudSaveController::OnCloudSaveDataLoaded.Subscribe([&] { ++loaded; });
  CloudServicesManager::OnCloudServicesReady.Raise();
  if (!pump([&] { return loaded > 0; })) {
    error = "the player's records did not load";
    return false;
  }
  // Loading queues saves of its own; waiting for zero means a true return leaves none of them
  // pending.
  if (!pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; })) {
    error = "the records' first saves did not finish";
    return false;
  }
  return true;
}
