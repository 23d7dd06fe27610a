#pragma once
// The REST backend for tests and local play, on 127.0.0.1 over HTTP with its own SQLite file. It
// issues and checks tokens of its own: a server token for the game's service account (the client id,
// secret and account from settings, the same keys the game reads), bound to the first player who logs
// in or is created with it; a user token per login. A login or user creation names its player and
// must carry the cloud service's proof for that player ("player_proof"): the shared settings alone
// get no player's token. It authorises by the bearer token only, checks each request hash's form and
// digest, and lets user creation and score posts act only for the token's player. A score is kept
// only with the cloud service's signature for that player, board, hero and score ("score_proof",
// ScoreProof). With `Testing` on, POST /testing/fault switches it to answer an error status, a body
// that is not JSON, empty "token" and "qx_id", or late.
//
// Under hostile clients it keeps the limits of cloud::HardenedHttpServer with the settings
// "backend.server.readSeconds" (10), ".idleSeconds" (5), ".threads" (16) and ".queueLength" (32;
// 503 past it), caps bodies at "backend.server.maxBodyBytes" before they are read, and answers
// JSON to everything.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sdk/Secret.h"
#include "server/BackendStore.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace cloud {
class HardenedHttpServer;
}

class BackendServer {
 public:
  struct Config {
    std::string ClientId;
    sdk::Secret ClientSecret;
    std::string GrantType = "password";
    std::string UserName;
    sdk::Secret Password;
    std::string Scope;
    // Checks the cloud service's proof that a caller is the player it logs in or creates
    // ("player_proof", PlayerProof); without it no player gets a user token.
    sdk::Secret PlayerProofKey;
    bool Testing = false;
    int PageSize = 50;
    // "backend.server.maxBodyBytes" (64 KiB): a larger body is refused with 413 unread.
    size_t MaxBodyBytes = 65536;
    // From the settings the game reads for the same values.
    static Config FromSettings();
  };

  explicit BackendServer(Config config);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  bool Open(const std::filesystem::path& dataFolder, std::string* error);
  // Binds 127.0.0.1 (port 0: any free port); the port, or -1.
  int Bind(int port);
  // Serves until Stop (blocking).
  bool Listen();
  // Binds and serves on a thread of its own; the port, or -1.
  int Start(int port = 0);
  void Stop();
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  struct Fault {
    std::string Mode;  // "", "status", "not_json", "empty_ids", "delay"
    int Status = 500;
    double Seconds = 0;
    std::string Path;  // only requests whose path starts with it; empty: all
  };

  void Routes();
  bool ApplyFault(const httplib::Request& req, httplib::Response& res);
  void Reply(httplib::Response& res, int status, const std::string& jsonText);
  void LoginReply(httplib::Response& res, const BackendStore::User& user, bool created);

  // The request's "player_proof" names `qxId`, signed by the cloud service; else the refusal is set.
  bool ProvesPlayer(const httplib::Request& req, httplib::Response& res, const std::string& qxId);
  void ServerToken(const httplib::Request& req, httplib::Response& res);
  void GuestLogin(const httplib::Request& req, httplib::Response& res);
  void CreateUser(const httplib::Request& req, httplib::Response& res);
  void GoogleLogin(const httplib::Request& req, httplib::Response& res, const std::string& bearer);
  void Leaderboard(const httplib::Request& req, httplib::Response& res);
  void Score(const httplib::Request& req, httplib::Response& res, bool withHero);

  Config _config;
  BackendStore _store;
  std::unique_ptr<cloud::HardenedHttpServer> _server;
  std::thread _thread;
  int _port = -1;
  std::mutex _faultMutex;
  Fault _fault;
};
