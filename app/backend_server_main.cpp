// backend-server: the game's REST backend on 127.0.0.1 over HTTP, with its own accounts and tokens in
// DIR/backend.db, for tests and local play (the game's setting "backend.url" =
// http://127.0.0.1:<port>/). The client credentials and the service account it accepts are the
// settings the game sends (backend.client_id, backend.client_secret, backend.user_name,
// backend.password, backend.grant_type, backend.scope), from the environment or DIR/settings.json.
//   backend-server --port N --data DIR [--testing]
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/Application.h"
#include "server/BackendServer.h"

namespace {
int Usage(const char* why) {
  std::fprintf(stderr, "backend-server: %s\nusage: backend-server --port N --data DIR [--testing]\n", why);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  std::string data;
  bool testing = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--testing") {
      testing = true;
    } else if ((a == "--port" || a == "--data") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--port") {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != '\0' || n < 0 || n > 65535) return Usage("--port takes a port number from 0 to 65535");
        port = static_cast<int>(n);
      } else {
        data = v;
      }
    } else {
      return Usage(("unknown option or missing value: \"" + a + "\"").c_str());
    }
  }
  if (port < 0) return Usage("--port is needed");
  if (data.empty()) return Usage("--data is needed");

  engine::Application::SetDataPath(data);
  BackendServer::Config config = BackendServer::Config::FromSettings();
  config.Testing = testing;
  if (config.ClientSecret.Empty() || config.Password.Empty())
    std::fprintf(stderr,
                 "backend-server: backend.client_secret or backend.password is not set; token requests are refused\n");
  BackendServer server(std::move(config));
  std::string error;
  if (!server.Open(data, &error)) {
    std::fprintf(stderr, "backend-server: cannot open %s: %s\n", data.c_str(), error.c_str());
    return 1;
  }

  // SIGINT and SIGTERM are taken by a thread of their own; every thread started later inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (server.Bind(port) < 0) {
    std::fprintf(stderr, "backend-server: cannot bind 127.0.0.1:%d\n", port);
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  std::printf("backend-server listening on %s\n", server.Url().c_str());
  std::fflush(stdout);
  server.Listen();
  // Wakes the signal-waiting stopper thread so it can be joined.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  return 0;
}
