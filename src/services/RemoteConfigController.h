#pragma once
// Fetches the remote configuration once the cloud services are up, keeps the JSON text of its 25 keys
// and raises OnDatasFetched when a fetch succeeded. A failed fetch is tried again 3 s later (real
// time: the social SDK may stop game time), without limit.
//
// One fetch at a time: while a fetch or its retry is pending, a further services-initialised event
// starts nothing, and the completion handler is subscribed once for the controller's lifetime, so
// one completion is handled once.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "services/RemoteConfigTexts.h"

namespace cloud {
struct ConfigResponse;
}

class RemoteConfigController : public engine::Component,
                               public engine::Singleton<RemoteConfigController>,
                               public RemoteConfigTexts {
 public:
  static inline engine::Event<> OnDatasFetched;
  static constexpr float RetryDelaySeconds = 3.0f;
  // The environment id the start-up selected; unset or empty, the services' own.
  static inline std::function<std::string()> EnvironmentIdSource;

  // Handler of CloudServicesManager::OnCloudServicesInitialized: starts a fetch, not awaited.
  void CloudServicesInited();
  // One fetch attempt. Nothing when a fetch or a retry is already pending.
  engine::Task<void> InitializeRemoteConfigAsync();
  // Handler of the service's fetch-completed notice: reads every key's text (whatever the status),
  // then raises OnDatasFetched on success or schedules the retry.
  void ApplyRemoteSettings(const cloud::ConfigResponse& response);

  bool IsFetchPending() const { return _fetchPending; }
  bool IsRetryPending() const { return _retryRoutine.IsRunning(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine RetryRemoteDataFetch();
  void ScheduleRetry();

  engine::RoutineHandle _retryRoutine;
  bool _fetchPending = false;
  engine::Subscriptions _subscriptions;
  engine::Subscription _fetchCompleted;
};
