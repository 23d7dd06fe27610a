// backend-server: the game's REST backend on 127.0.0.1 over HTTP, with its own accounts and tokens in
// DIR/backend.db, for tests and local play (the game's setting "backend.url" =
// http://127.0.0.1:<port>/). The client credentials and the service account it accepts are the
// settings the game sends (backend.client_id, backend.client_secret, backend.user_name,
// backend.password, backend.grant_type, backend.scope), from the environment or DIR/settings.json.
//   backend-server --port N --data DIR [--testing]; --help lists the limits and their settings.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/Application.h"
#include "server/BackendServer.h"

namespace {
const char* const kUsage =
    "usage: backend-server --port N --data DIR [--testing]\n"
    "\n"
    "Serves the game's REST backend on 127.0.0.1:N from DIR/backend.db (DIR 0700, its files 0600).\n"
    "  --testing   adds POST /testing/fault (mode status|not_json|empty_ids|delay)\n"
    "\n"
    "Settings (GAME_<KEY> environment variables with dots as underscores, or DIR/settings.json):\n"
    "  backend.client_id, backend.client_secret, backend.grant_type, backend.user_name, backend.password,\n"
    "  backend.scope                      the service account; token requests are refused without the secret\n"
    "  backend.playerProofKey             checks the cloud service's proof that a login is its player\n"
    "                                     (the cloud service's cloud.playerProofKey); without it no\n"
    "                                     player gets a user token (503)\n"
    "Limits:\n"
    "  backend.server.maxBodyBytes  65536  a larger body is refused with 413 before it is read\n"
    "  backend.server.readSeconds   10     a whole request must arrive within this of its first byte\n"
    "  backend.server.idleSeconds   5      a kept-alive connection waits this long for its next request\n"
    "  backend.server.threads       16     workers\n"
    "  backend.server.queueLength   32     connections waiting for a worker; past it 503 at once\n"
    "  tokens: server 1 hour, user 30 days; expired ones are deleted\n";

int Usage(const char* why) {
  std::fprintf(stderr, "backend-server: %s\n%s", why, kUsage);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  std::string data;
  bool testing = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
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
