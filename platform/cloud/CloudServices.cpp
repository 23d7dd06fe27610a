/*
 * Starts and stops the shared CloudClient and exposes its state. Initialize creates a backend if
 * there is none, sends the environment name and commits the environment only after a good reply,
 * so a failed attempt leaves the previous environment and session in place.
 */
#include "platform/cloud/CloudServices.h"

#include "platform/cloud/CloudClient.h"
#include "platform/engine/Debug.h"

namespace cloud {

engine::Task<InitializationResult> CloudServices::Initialize(InitializationOptions options) {
  auto& c = CloudClient::Get();
  c.State = ServicesState::Initializing;
  // Reset bumps Generation, so a change across the await means this run is over, and its reply
  // must not touch the new state.
  uint64_t generation = c.Generation;
  std::string error;
  if (!c.Backend && !c.CreateBackend(error)) {
    c.State = ServicesState::Uninitialized;
    co_return InitializationResult{false, error};
  }
  engine::Json body = {{"environment", options.EnvironmentName}};
  auto request = c.Send("initialize", "", std::move(body));
  auto reply = co_await request;
  if (generation != c.Generation) co_return InitializationResult{false, "Cloud services were shut down"};
  if (!reply.Ok()) {
    // Another Initialize may have finished during the await; its Initialized state is not
    // overwritten by this failure.
    if (c.State == ServicesState::Initializing) c.State = ServicesState::Uninitialized;
    co_return InitializationResult{false, reply.Describe()};
  }
  if (c.Environment != options.EnvironmentName) {
    // Players belong to one environment; a session of another one does not carry over.
    c.ForgetSession();
    c.PlayerId.clear();
  }
  c.Environment = options.EnvironmentName;
  auto id = reply.Body.find("environmentId");
  c.EnvironmentId = id != reply.Body.end() && id->is_string() ? id->get<std::string>() : std::string();
  c.State = ServicesState::Initialized;
  co_return InitializationResult{true, ""};
}

ServicesState CloudServices::State() { return CloudClient::Get().State; }
std::string CloudServices::EnvironmentName() { return CloudClient::Get().Environment; }
std::string CloudServices::EnvironmentId() { return CloudClient::Get().EnvironmentId; }

void CloudServices::SetFunctionInstaller(std::function<void(FunctionRegistry&)> installer) {
  auto& c = CloudClient::Get();
  c.Installer = std::move(installer);
  // An embedded service that already exists gets the functions at once; the installer is also kept
  // in the client.
  if (c.Embedded && c.Installer) c.Installer(c.Embedded->Functions());
}

void CloudServices::SetServiceStarter(std::function<void(LocalCloudService&)> starter) {
  CloudClient::Get().Starter = std::move(starter);
}

LocalCloudService* CloudServices::LocalService() { return CloudClient::Get().Embedded.get(); }

void CloudServices::Shutdown() { CloudClient::Get().Reset(); }

}  // namespace cloud
