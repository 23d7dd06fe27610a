#pragma once
// The exchange the wallet pays out to, as a local program on 127.0.0.1 over HTTP with its own SQLite
// file (exchange.db). Public: the coin price the wallet reads ("/api/v3/ticker/price?symbol=ZQVUSDT").
// Partner API, called only by the cloud service with the partner key in "X-Partner-Key":
//   POST /partner/v1/validateId   {email, payId}                  200 valid, 422 not
//   POST /partner/v1/transfers    {transactionId, payId, amount}  200 booked, 422 refused; a repeated
//                                                                 transactionId answers the first result
//   GET  /partner/v1/transfers/ID                                  the transfer's status (404 unknown)
//   GET  /partner/v1/referrals/SUBID                               {signedUp, traded}
// A wrong or missing key answers 401. With `Testing` on, POST /testing/{price,payId,next,referral}
// set the price, a pay id's validity, the next answers of the partner API (a status, malformed, late,
// closed after booking) and a sub id's sign-up or trade; GET /testing/transfers lists the bookings.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Json.h"
#include "platform/sdk/Secret.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace cloud {
class HardenedHttpServer;
}

class ExchangeServer {
 public:
  struct Config {
    sdk::Secret PartnerKey;
    bool Testing = false;
    // The price the ticker answers until a test changes it; empty answers 404.
    std::string Price = "0.1";
    size_t MaxBodyBytes = 65536;
    // "exchange.partnerKey" (the cloud service's key of the same name) and "exchange.server.*".
    static Config FromSettings();
  };

  explicit ExchangeServer(Config config);
  ~ExchangeServer();
  ExchangeServer(const ExchangeServer&) = delete;
  ExchangeServer& operator=(const ExchangeServer&) = delete;

  bool Open(const std::filesystem::path& dataFolder, std::string* error);
  // Binds 127.0.0.1 (port 0: any free port); the port, or -1.
  int Bind(int port);
  bool Listen();
  // Bind and listen on a thread of its own (tests).
  int Start(int port);
  void Stop();
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  // The next partner answers a test asked for.
  struct Fault {
    int Count = 0;
    std::string Mode;  // status | malformed | late | closed
    int Status = 502;
    double Seconds = 0;
  };
  void Routes();
  bool Authorised(const httplib::Request& req, httplib::Response& res) const;
  std::optional<Fault> TakeFault();
  void ValidateId(const engine::Json& body, httplib::Response& res);
  void Transfer(const engine::Json& body, httplib::Response& res);
  void TransferStatus(const std::string& id, httplib::Response& res);
  void Referral(const std::string& subId, httplib::Response& res);
  void Testing(const std::string& what, const engine::Json& body, httplib::Response& res);
  engine::Json BookedTransfers();

  Config _config;
  std::unique_ptr<cloud::HardenedHttpServer> _server;
  std::mutex _mutex;  // the database, the price and the fault
  cloud::CloudDatabase _db;
  std::string _price;
  Fault _fault;
  int _port = -1;
  std::thread _thread;
};
