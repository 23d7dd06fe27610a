// backend-server: the game's REST backend on 127.0.0.1 over HTTP, with its own accounts and tokens in
// DIR/backend.db, for tests and local play (the game's setting "backend.url" =
// http://127.0.0.1:<port>/). The client credentials and the service account it accepts are the
// settings the game sends (backend.client_id, backend.client_secret, backend.user_name,
// backend.password, backend.grant_type, backend.scope), from the environment or DIR/settings.json.
//   backend-server --port N --data DIR [--testing]; --help lists the limits and their settings.
#include <cstdio>
#include <string>

#include "ServerMain.h"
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

}  // namespace

int main(int argc, char** argv) {
  servermain::Options options;
  if (int code = servermain::Parse("backend-server", kUsage, argc, argv, options); code >= 0) return code;
  const std::string& data = options.Data;

  engine::Application::SetDataPath(data);
  BackendServer::Config config = BackendServer::Config::FromSettings();
  config.Testing = options.Testing;
  if (config.ClientSecret.Empty() || config.Password.Empty())
    std::fprintf(stderr,
                 "backend-server: backend.client_secret or backend.password is not set; token requests are refused\n");
  BackendServer server(std::move(config));
  std::string error;
  if (!server.Open(data, &error)) {
    std::fprintf(stderr, "backend-server: cannot open %s: %s\n", data.c_str(), error.c_str());
    return 1;
  }

  return servermain::Serve("backend-server", server, options.Port);
}
