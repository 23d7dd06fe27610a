#pragma once
// The cloud player services, run locally on SQLite (cloud.db in the data directory). Every request
// goes through Handle(operation, bearer token, JSON body), which both the in-process client and
// cloud-server call, so the two answer alike. Requests other than initialisation, sign-in, remote
// configuration and analytics act for the player of the bearer's session and for nobody else.
// Handle is thread-safe; register functions before serving.
//
// "auth/delete" deletes the session's player, in the testing environment only (403 elsewhere): in one
// transaction its records, sign-ins and sessions go; the ledger keeps its rows, with one closing row
// per balance that was not 0, so the ledger still sums to what is stored.
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/cloud/AnalyticsSink.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/FaultInjection.h"
#include "platform/cloud/FunctionRegistry.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Json.h"

namespace cloud {

struct LocalServiceOptions {
  std::filesystem::path DataDirectory;          // cloud.db and analytics.jsonl
  std::filesystem::path RemoteConfigDirectory;  // <environment>.json, an object of key -> JSON value
  std::function<engine::DateTime()> Clock;      // server time; the engine's UTC clock when empty
};

struct ServiceResponse {
  int Status = 200;  // HTTP-style: 200, 400, 401, 404, 409, 500, 503
  engine::Json Body = engine::Json::object();
  double LatencySeconds = 0;  // injected: hold the reply back this long
  bool TimedOut = false;      // injected: the reply must not arrive in time
  bool Unreachable = false;   // injected: as if the network were down
  // Set when the answer waits for a function's step after its commit (a call to a partner): the
  // final response, to be run with no lock held (Handle runs it; LocalBackend off the main thread).
  std::function<ServiceResponse()> Finish;
};

class LocalCloudService {
 public:
  explicit LocalCloudService(LocalServiceOptions options);
  ~LocalCloudService();
  LocalCloudService(const LocalCloudService&) = delete;
  LocalCloudService& operator=(const LocalCloudService&) = delete;

  // Opens (or creates) cloud.db; false with the reason when it cannot be used. Nothing stored is
  // ever deleted to make it open.
  bool Open(std::string* error = nullptr);
  bool IsOpen() const;
  // WAL checkpoints finished off the calls' path since Open, and the longest one's seconds.
  int64_t WalCheckpoints();
  double LongestWalCheckpoint();

  ServiceResponse Handle(const std::string& operation, const std::string& bearerToken, const engine::Json& body);
  // The same, from a caller at `sourceAddress` (cloud-server's peer): new anonymous players are
  // limited per address and hour (setting "cloud.signIn.anonymousPerHour", 20; 429 past it). The
  // in-process client has no address and no limit.
  ServiceResponse Handle(const std::string& operation, const std::string& bearerToken, const engine::Json& body,
                         const std::string& sourceAddress);
  // Handle without running the step after a commit: the response's Finish, when set, gives the answer.
  ServiceResponse Begin(const std::string& operation, const std::string& bearerToken, const engine::Json& body,
                        const std::string& sourceAddress = std::string());
  // The service's own work for a player (a start-up step): `handler` under the rules of function
  // `name`, then its step after the commit; 404 when the player is unknown.
  ServiceResponse RunFor(const std::string& playerId, const std::string& name, const FunctionHandler& handler);
  // Reads of the service's own tables under its lock (which players a start-up step concerns).
  void WithDatabase(const std::function<void(CloudDatabase& db)>& read);
  // The service's own work off the caller's thread (a start-up step that calls a partner); the
  // service is not torn down before it ends.
  void RunInBackground(std::function<void(LocalCloudService&)> job);

  FunctionRegistry& Functions() { return _functions; }
  FaultInjection& Faults() { return _faults; }
  const LocalServiceOptions& Options() const { return _options; }

  // Tests: every session of the player reads as expired; with the credentials revoked too, it cannot
  // be refreshed either.
  void ExpireSessions(const std::string& playerId);
  void RevokeCredentials(const std::string& playerId);

  // A server holding back a timed-out reply waits here; Release ends every such wait (shutdown).
  void HoldReply(double seconds);
  void ReleaseHeldReplies();

  static constexpr const char* DatabaseFileName = "cloud.db";
  // The WAL's length at which the background checkpoint copies it into the database (8 MB).
  static constexpr int kCheckpointPages = 2000;
  static constexpr size_t kKnownSessions = 4096;
  static constexpr const char* AnalyticsFileName = "analytics.jsonl";

 private:
  struct Session {
    int Status = 0;  // 0 when valid, else the HTTP status to answer
    std::string Code;
    std::string PlayerId;
    std::string Environment;
  };

  engine::DateTime Now() const;
  void CreateSchema();
  Session ResolveSession(const std::string& bearerToken);
  std::optional<std::string> EnvironmentByName(const std::string& name);
  engine::Json PlayerInfo(const std::string& playerId);
  engine::Json IssueSession(const std::string& playerId, const std::string& refreshToken, bool created);
  std::string CreatePlayer(const std::string& environment);

  ServiceResponse Initialize(const engine::Json& body);
  ServiceResponse SignInAnonymously(const engine::Json& body, const std::string& sourceAddress);
  ServiceResponse SignInWithGoogle(const engine::Json& body);
  ServiceResponse LinkGoogle(const Session& s, const engine::Json& body);
  ServiceResponse UnlinkGoogle(const Session& s);
  ServiceResponse DeleteAccount(const Session& s);
  ServiceResponse SignOut(const std::string& bearerToken, const engine::Json& body);
  ServiceResponse LoadKeys(const Session& s, const engine::Json& body);
  ServiceResponse CallFunction(const Session& s, const engine::Json& body);
  ServiceResponse Answer(const Session& s, const std::string& name, FunctionOutcome outcome);
  ServiceResponse FetchConfig(const engine::Json& body);
  ServiceResponse RecordEvent(const std::string& bearerToken, const engine::Json& body);

  LocalServiceOptions _options;
  CloudDatabase _db;
  // Sessions found valid, by token: every call names one, so it is looked up in the database once.
  // Any change to the sessions (a sign-out, an expiry, a deletion) empties it; the expiry is checked
  // on each use.
  struct KnownSession {
    std::string PlayerId;
    std::string Environment;
    int64_t ExpiresAtMs = 0;
  };
  std::unordered_map<std::string, KnownSession> _knownSessions;
  FunctionRegistry _functions;
  FaultInjection _faults;
  std::mutex _mutex;
  AnalyticsSink _analytics;  // after _options, which names its folder

  std::mutex _holdMutex;
  std::condition_variable _holdWake;
  uint64_t _releaseCount = 0;

  // Steps after a commit still running; the service is not destroyed under them.
  std::mutex _finishMutex;
  std::condition_variable _finishDone;
  int _finishing = 0;
};

}  // namespace cloud
