// exchange-server: the exchange the wallet pays out to, on 127.0.0.1 over HTTP with its own accounts
// and transfers in DIR/exchange.db, for tests and local play (the game's settings "exchange.url" =
// http://127.0.0.1:<port> and "wallet.exchange_api_url" for the price). The partner key the cloud
// service sends is the setting "exchange.partnerKey", from the environment or DIR/settings.json.
//   exchange-server --port N --data DIR [--testing]; --help lists the switches.
#include <cstdio>
#include <string>

#include "ServerMain.h"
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

}  // namespace

int main(int argc, char** argv) {
  servermain::Options options;
  if (int code = servermain::Parse("exchange-server", kUsage, argc, argv, options); code >= 0) return code;
  const std::string& data = options.Data;

  engine::Application::SetDataPath(data);
  ExchangeServer::Config config = ExchangeServer::Config::FromSettings();
  config.Testing = options.Testing;
  if (config.PartnerKey.Empty())
    std::fprintf(stderr, "exchange-server: exchange.partnerKey is not set; every partner call is refused\n");
  ExchangeServer server(std::move(config));
  std::string error;
  if (!server.Open(data, &error)) {
    std::fprintf(stderr, "exchange-server: cannot open %s: %s\n", data.c_str(), error.c_str());
    return 1;
  }

  return servermain::Serve("exchange-server", server, options.Port);
}
