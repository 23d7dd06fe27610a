#pragma once
// The cloud player services, as the game calls them. CloudServices initialises them for an
// environment; Authentication, CloudSave, CloudFunctions, RemoteConfig and Analytics are the parts.
// Every asynchronous call returns a task that completes on the main thread.
//
// Backend: the embedded local service on SQLite (cloud.db in the data directory) unless the setting
// "cloud.url" names a cloud-server (https, or plain http to this machine only).
#include <functional>
#include <string>

#include "platform/engine/Task.h"

namespace cloud {

class FunctionRegistry;
class LocalCloudService;

enum class ServicesState { Uninitialized, Initializing, Initialized };

struct InitializationOptions {
  std::string EnvironmentName = "production";  // "production" or "testing"
};

struct InitializationResult {
  bool Ok = false;
  std::string Error;
};

class CloudServices {
 public:
  // Fresh options on every call; overlapping calls each complete on their own.
  static engine::Task<InitializationResult> Initialize(InitializationOptions options);
  static ServicesState State();
  static bool IsInitialized() { return State() == ServicesState::Initialized; }
  static std::string EnvironmentName();
  // The environment id the services know the environment by (remote configuration takes it).
  static std::string EnvironmentId();

  // The game's server-side functions: installed on the embedded service when it is created (and at
  // once when it already runs). cloud-server installs the same ones itself.
  static void SetFunctionInstaller(std::function<void(FunctionRegistry&)> installer);
  // What the embedded service does once it has opened (cloud-server does the same at its start).
  static void SetServiceStarter(std::function<void(LocalCloudService&)> starter);
  // The embedded service once initialised without "cloud.url"; null otherwise. Tests inject faults here.
  static LocalCloudService* LocalService();
  // Drops the backend, the embedded service and every session held in memory; the engine's reset
  // does this too. Requests still on their way end as failures ("Cloud services were shut down").
  // Cached credentials on disk stay.
  static void Shutdown();
};

}  // namespace cloud
