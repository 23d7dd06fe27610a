#include "services/RemoteConfigController.h"

#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Debug.h"
#include "services/CloudServicesManager.h"

void RemoteConfigController::Awake() {
  if (!ClaimInstance(this, true)) return;
  // Subscribed once for the controller's lifetime, so a fetch that completes while the controller is
  // disabled is still handled and never leaves a fetch marked pending.
  _fetchCompleted = cloud::RemoteConfig::FetchCompleted.Subscribe(
      this, [this](const cloud::ConfigResponse& response) { ApplyRemoteSettings(response); });
}

void RemoteConfigController::OnEnable() {
  if (Instance() != this) return;  // a duplicate on its way out
  _subscriptions += CloudServicesManager::OnCloudServicesInitialized.Subscribe(this, [this] { CloudServicesInited(); });
}

void RemoteConfigController::OnDisable() {
  _subscriptions.Clear();
  // The retry routine stops with the component; a fetch in flight is still handled when it completes.
  _retryRoutine = {};
}

void RemoteConfigController::OnDestroy() {
  _fetchCompleted.Reset();
  ReleaseInstance(this);
}

void RemoteConfigController::CloudServicesInited() { InitializeRemoteConfigAsync(); }

engine::Task<void> RemoteConfigController::InitializeRemoteConfigAsync() {
  if (_fetchPending || IsRetryPending()) {
    engine::Debug::Log("Remote config fetch already pending; no second fetch started");
    co_return;
  }
  _fetchPending = true;
  // The fetch runs before the game's own sign-in step: the id is whatever the services hold now.
  cloud::RemoteConfig::SetCustomUserId(cloud::Authentication::PlayerId());
  const std::string selected = EnvironmentIdSource ? EnvironmentIdSource() : std::string();
  cloud::RemoteConfig::SetEnvironmentId(selected.empty() ? cloud::CloudServices::EnvironmentId() : selected);
  engine::Json userAttributes = {{"expansionFlag", false}};
  engine::Json appAttributes = {{"level", 0}, {"score", 0}, {"appVersion", ""}};
  auto fetch = cloud::RemoteConfig::FetchConfigs(std::move(userAttributes), std::move(appAttributes));
  co_await fetch.Guard(this);
  if (fetch.IsFaulted() && _fetchPending) {
    // A fetch that threw raised no completion: without a retry start-up would wait for ever.
    _fetchPending = false;
    engine::Debug::LogWarning("Remote config fetch failed; trying again in {0} s", RetryDelaySeconds);
    ScheduleRetry();
  }
}

void RemoteConfigController::ApplyRemoteSettings(const cloud::ConfigResponse& response) {
  _fetchPending = false;
  if (_retryRoutine.IsRunning()) StopCoroutine(_retryRoutine);
  _retryRoutine = {};
  engine::Debug::Log("Remote Config Inited with result: ---{0} --- {1}", cloud::ConfigOriginName(response.Origin),
                     cloud::ConfigRequestStatusName(response.Status));
  for (auto& k : Keys()) this->*k.Text = cloud::RemoteConfig::GetJson(k.Key, "{}");
  if (response.Status == cloud::ConfigRequestStatus::Success) {
    OnDatasFetched.Raise();
  } else {
    ScheduleRetry();
  }
}

void RemoteConfigController::ScheduleRetry() {
  if (!IsActiveAndEnabled()) return;
  _retryRoutine = StartCoroutine(RetryRemoteDataFetch());
}

engine::Routine RemoteConfigController::RetryRemoteDataFetch() {
  co_await engine::WaitForSecondsRealtime(RetryDelaySeconds);
  _retryRoutine = {};
  InitializeRemoteConfigAsync();
}
