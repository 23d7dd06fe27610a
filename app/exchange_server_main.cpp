// exchange-server: the exchange the wallet pays out to, on 127.0.0.1 over HTTP with its own accounts
// and transfers in DIR/exchange.db, for tests and local play (the game's settings "exchange.url" =
// http://127.0.0.1:<port> and "wallet.exchange_api_url" for the price). The partner key the cloud
// service sends is the setting "exchange.partnerKey", from the environment or DIR/settings.json.
//   exchange-server --port N --data DIR [--testing]; --help lists the switches.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/Application.h"
#include "server/ExchangeServer.h"

namespace {
const char* const kUsage =
    "usage: exchange-server --port N --data DIR [--testing]\n"
    "\n"
    "Serves the exchange on 127.0.0.1:N from DIR/exchange.db (DIR 0700, its files 0600).\n"
    "  GET  /api/v3/ticker/price?symbol=ZQVUSDT   the coin price\n"
    "  POST /partner/v1/validateId, /partner/v1/transfers; GET /partner/v1/transfers/ID,\n"
    "       /partner/v1/referrals/SUBID          the partner API (header X-Partner-Key)\n"
    "  --testing   adds POST /testing/price {price|null}, /testing/payId {payId, email, valid},\n"
    "              /testing/next {mode: status|malformed|late|closed|none, count, status, seconds},\n"
    "              /testing/referral {subId, signedUp, traded}; GET /testing/transfers\n"
    "\n"
    "Settings (GAME_<KEY> environment variables with dots as underscores, or DIR/settings.json):\n"
    "  exchange.partnerKey            the key the cloud service sends; without it every partner call is 401\n"
    "  exchange.server.price          0.1    the price until a test sets another\n"
    "  exchange.server.readSeconds 10, .idleSeconds 5, .threads 16, .queueLength 32, .maxBodyBytes 65536\n";

int Usage(const char* why) {
  std::fprintf(stderr, "exchange-server: %s\n%s", why, kUsage);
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
  ExchangeServer::Config config = ExchangeServer::Config::FromSettings();
  config.Testing = testing;
  if (config.PartnerKey.Empty())
    std::fprintf(stderr, "exchange-server: exchange.partnerKey is not set; every partner call is refused\n");
  ExchangeServer server(std::move(config));
  std::string error;
  if (!server.Open(data, &error)) {
    std::fprintf(stderr, "exchange-server: cannot open %s: %s\n", data.c_str(), error.c_str());
    return 1;
  }

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (server.Bind(port) < 0) {
    std::fprintf(stderr, "exchange-server: cannot bind 127.0.0.1:%d\n", port);
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  std::printf("exchange-server listening on %s\n", server.Url().c_str());
  std::fflush(stdout);
  server.Listen();
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  return 0;
}
