#pragma once
// State shared by the parts of the client API. Internal to platform/cloud: game code uses
// CloudServices, Authentication, CloudSave, CloudFunctions, RemoteConfig and Analytics.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/BackendReply.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/ICloudBackend.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/cloud/PlayerInfo.h"
#include "platform/engine/DateTime.h"

namespace cloud {

class CloudClient {
 public:
  static CloudClient& Get();

  ServicesState State = ServicesState::Uninitialized;
  std::string Environment;
  std::string EnvironmentId;
  std::unique_ptr<LocalCloudService> Embedded;
  std::unique_ptr<ICloudBackend> Backend;
  std::function<void(FunctionRegistry&)> Installer;
  std::function<void(LocalCloudService&)> Starter;

  std::string SessionToken;  // empty when nobody is signed in
  std::string PlayerId;
  std::optional<PlayerInfo> Player;
  engine::DateTime ExpiresAt;
  bool Expired = false;

  std::string CustomUserId;
  std::string ConfigEnvironmentId;
  std::map<std::string, std::string> Configs;
  bool HasFetchedConfigs = false;

  std::string InstallationId;  // read once per run
  // The last analytics event on its way: events go out one after another, in the order recorded.
  engine::Task<void> AnalyticsChain = engine::Task<void>::Completed();
  // Nothing is recorded before this run's consent check has succeeded: events wait here, in order,
  // the newest AnalyticsHeldLimit of them; the older ones are counted and dropped.
  struct HeldEvent {
    std::string Name;
    engine::Json Parameters;
  };
  static constexpr size_t AnalyticsHeldLimit = 1000;
  bool AnalyticsConsented = false;
  std::deque<HeldEvent> AnalyticsHeld;
  uint64_t AnalyticsHeldDropped = 0;

  // Bumped by Reset: replies that belong to an earlier run are ignored.
  uint64_t Generation = 0;
  // Backend requests on their way, by id; Reset ends them, so nobody waits on a backend that is gone.
  std::map<uint64_t, engine::TaskSource<BackendReply>> InFlight;
  uint64_t LastRequestId = 0;

  // Setting "cloud.timeoutSeconds" (10 by default).
  static double TimeoutSeconds();
  bool CreateBackend(std::string& error);
  // Every backend request goes through here (see InFlight).
  engine::Task<BackendReply> Send(const std::string& operation, const std::string& bearerToken,
                                  const engine::Json& body);

  // One request. With needsSession the session goes along; an expired session is refreshed once
  // with the cached credential and the request repeated.
  engine::Task<BackendReply> Request(std::string operation, engine::Json body, bool needsSession);
  // Takes the session of a sign-in reply; false when the reply does not hold one.
  bool AcceptSession(const engine::Json& body);
  void ForgetSession();
  engine::Task<bool> Refresh();
  // Back to a fresh start, keeping the function installer (the engine reset drops that as well).
  void Reset();

  static PlayerInfo ParsePlayerInfo(const engine::Json& j);
  static BackendReply NotInitialized();
  static BackendReply ShutDown();
};

}  // namespace cloud
