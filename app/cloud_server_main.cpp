// cloud-server: the local cloud player services over HTTP on 127.0.0.1, for a client in another
// process (setting "cloud.url" = http://127.0.0.1:<port>).
//   cloud-server --port N --data DIR [--content DIR] [--hold-at inside|committed:FUNCTION]
// --hold-at is a fault point for crash tests only: every call of FUNCTION stops inside its
// transaction (writes done, not committed) or after its commit (before the reply), prints
// "held FUNCTION inside|committed" and waits to be killed.
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/cloud/CloudHttpServer.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "server/GameServerFunctions.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: cloud-server --port N --data DIR [--content DIR] [--hold-at inside|committed:FUNCTION]\n");
  return 2;
}

// The testing fault point: "inside:name" or "committed:name".
bool InstallHold(cloud::FunctionRegistry& registry, const std::string& spec) {
  auto colon = spec.find(':');
  if (colon == std::string::npos || colon + 1 >= spec.size()) return false;
  std::string where = spec.substr(0, colon), function = spec.substr(colon + 1);
  if (where != "inside" && where != "committed") return false;
  cloud::HoldPoint point = where == "inside" ? cloud::HoldPoint::InsideTransaction : cloud::HoldPoint::AfterCommit;
  engine::Debug::LogWarning("cloud-server holds every call of {0} {1} its commit (testing only)", function,
                            where == "inside" ? "before" : "after");
  registry.SetHoldHook([function, point, where](const std::string& name, cloud::HoldPoint at) {
    if (name != function || at != point) return;
    std::printf("held %s %s\n", name.c_str(), where.c_str());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(5));
  });
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  std::string data, content, hold;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--port")
      port = std::atoi(argv[++i]);
    else if (a == "--data")
      data = argv[++i];
    else if (a == "--content")
      content = argv[++i];
    else if (a == "--hold-at")
      hold = argv[++i];
    else
      return Usage();
  }
  if (port < 0 || port > 65535 || data.empty()) return Usage();

  engine::Application::SetDataPath(data);
  if (!content.empty()) engine::Application::SetContentPath(content);

  cloud::LocalServiceOptions options;
  options.DataDirectory = data;
  options.RemoteConfigDirectory = engine::Application::ContentPath() / "remote_config";
  // Nothing steps the engine clock here: server time is the wall clock.
  options.Clock = [] {
    return engine::DateTime::FromUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
  };
  cloud::LocalCloudService service(options);
  std::string error;
  if (!service.Open(&error)) return 1;
  // The game's own functions: saves, claims, bank and dollar changes, refresh timers, server time.
  GameServerFunctions::Install(service.Functions());
  if (!hold.empty() && !InstallHold(service.Functions(), hold)) return Usage();

  // SIGINT and SIGTERM are taken by a thread of their own, never by a handler that could interrupt
  // a write; every thread started from here on inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  cloud::CloudHttpServer server(service);
  if (server.Bind(port) < 0) return 1;
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  std::printf("cloud-server listening on %s\n", server.Url().c_str());
  std::fflush(stdout);
  server.Listen();
  // Wakes the stopper (it waits in sigwait for this signal) if the server ended by itself.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  return 0;
}
