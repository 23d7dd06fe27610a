/*
 * Answers the game's cloud requests in process from a SQLite database: sign-in, sessions, saved
 * records, functions, remote configuration and analytics events. Begin picks the operation while
 * holding _mutex, and the operation methods rely on that lock. A function with work left after its
 * commit yields a Finish step, which calls outside without the lock and takes it again to settle;
 * Handle runs that step inline, other callers may run it later. _finishing counts outstanding
 * steps and background jobs, and the destructor waits for it to reach zero. Until Open succeeds,
 * Begin answers 503.
 */
#include "platform/cloud/LocalCloudService.h"

#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "platform/cloud/GoogleTokenVerifier.h"
#include "platform/cloud/JsonLimits.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/PrivateFiles.h"
#include "platform/http/Sha256.h"
#include "platform/http/WorkerPool.h"

namespace cloud {
namespace {
// Used when the setting "cloud.environment.<name>.id" is absent; CreateSchema writes the chosen id
// into the environments table.
constexpr const char* kDefaultProductionId = "6d1e3b58-2a7c-4f0e-9b43-8f5a2c7d1e90";
constexpr const char* kDefaultTestingId = "c2a7f4e1-8b3d-4e6a-a5c9-0f1b2d3e4a57";

// The body carries a text for people and a short code for programs. HttpBackend, for one, compares
// the code "Unavailable", so changing a code changes how clients react.
ServiceResponse Error(int status, const std::string& code, const std::string& text) {
  ServiceResponse r;
  r.Status = status;
  r.Body = {{"error", text}, {"code", code}};
  return r;
}

ServiceResponse Reply(engine::Json body) {
  ServiceResponse r;
  r.Body = std::move(body);
  return r;
}

// Makes 32 random bytes into 64 hex characters. Used for session tokens and refresh tokens alike.
std::string NewToken() {
  unsigned char bytes[32];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from where it stopped. Another failure throws, which fails the sign-in and leaves no
    // token made from partly filled bytes.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("No system randomness for a session token");
    }
    got += static_cast<size_t>(n);
  }
  static const char* kHex = "0123456789abcdef";
  std::string s;
  for (unsigned char b : bytes) {
    // High half first: the byte 0xA7 becomes "a7".
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

// The tables hold this digest in place of the token, so a lookup hashes what the client presents
// and compares digests. Changing the digest would orphan the stored sessions and credentials.
std::string HashToken(const std::string& token) { return http::Sha256::HexDigest(token); }

// A missing member and one of another type both read as empty text, so callers need a single check
// for "not given".
std::string TextMember(const engine::Json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Null, arrays and objects are not scalars, so RecordEvent refuses them as parameter values.
bool IsScalar(const engine::Json& v) { return v.is_string() || v.is_number() || v.is_boolean(); }
}  // namespace

LocalCloudService::LocalCloudService(LocalServiceOptions options)
    : _options(std::move(options)), _analytics(_options.DataDirectory / AnalyticsFileName) {
  // The game's balances: every change of one of these writes a ledger row, and every credit stays
  // within the caps (per call, per player and UTC day) unless settings say otherwise.
  _functions.DeclareBalance("Player_USD_Balance", "", BalanceKind::Decimal, {50, 100});
  // These fields share one record, Player_Bank_Data, and each is declared as a balance of its own,
  // so its caps are counted apart from the others'.
  for (const char* field : {"PlayerGold", "PlayerDiamond", "PlayerKey", "BattleTokens", "TokenBoost", "MegaCashWheel",
                            "AdSkip", "PiggyWheel"})
    _functions.DeclareBalance("Player_Bank_Data", field, BalanceKind::Integer, {1000000, 1000000});
  // Trophies have tighter caps: at 1000 a call and 5000 a day, five full credits use up a player's
  // day.
  _functions.DeclareBalance("Player_Bank_Data", "PlayerTrophies", BalanceKind::Integer, {1000, 5000});
}

LocalCloudService::~LocalCloudService() {
  // Has to come before the wait: a step sitting in HoldReply would otherwise keep _finishing above
  // zero until its hold ran out.
  ReleaseHeldReplies();
  std::unique_lock lock(_finishMutex);
  // Finish steps and background jobs capture this service by pointer, so its members must outlive
  // them. A Finish step that is kept but not run counts too, and holds the destructor until it is
  // dropped.
  _finishDone.wait(lock, [&] { return _finishing == 0; });
}

// Session expiry, the hourly sign-in limit and the stored timestamps take their time from here, so
// an injected clock moves them together.
engine::DateTime LocalCloudService::Now() const {
  return _options.Clock ? _options.Clock() : engine::DateTime::UtcNow();
}

bool LocalCloudService::IsOpen() const { return _db.IsOpen(); }

int64_t LocalCloudService::WalCheckpoints() {
  std::lock_guard lock(_mutex);
  return _db.BackgroundCheckpoints();
}

double LocalCloudService::LongestWalCheckpoint() {
  std::lock_guard lock(_mutex);
  return _db.LongestBackgroundCheckpoint();
}

bool LocalCloudService::Open(std::string* error) {
  std::lock_guard lock(_mutex);
  try {
    if (!engine::PrivateFiles::CreateDirectory(_options.DataDirectory))
      throw std::runtime_error("the data directory cannot be created");
    // Comes before the database is opened, so the file's access is settled before the schema and
    // player data are written.
    engine::PrivateFiles::Restrict(_options.DataDirectory / DatabaseFileName);
    // Sessions remembered from an earlier Open may not exist in the database opened now.
    _knownSessions.clear();
    _db.Open(_options.DataDirectory / DatabaseFileName);
    CreateSchema();
    _functions.PrepareConnection(_db);
    // Every call holds the service's lock through its commit: a checkpoint inside one made every
    // other call wait for its copying and syncs.
    _db.CheckpointInBackground(kCheckpointPages);
    return true;
  } catch (const std::exception& e) {
    // An exception from the schema or function setup can leave the database open but half
    // prepared. Closing it makes IsOpen false, so Begin answers 503 instead of working on it.
    _db.Close();
    engine::Debug::LogError("Local cloud could not open {0}: {1}", DatabaseFileName, e.what());
    if (error) *error = e.what();
    return false;
  }
}

void LocalCloudService::CreateSchema() {
  // Runs on each Open, hence IF NOT EXISTS throughout. The two triggers abort an UPDATE or DELETE
  // on the ledger, so a correction has to be a new row, and the players row that ledger rows refer
  // to has to stay.
  _db.Exec(
      "CREATE TABLE IF NOT EXISTS environments ("
      "  name TEXT PRIMARY KEY, environment_id TEXT NOT NULL UNIQUE);"
      "CREATE TABLE IF NOT EXISTS players ("
      "  player_id TEXT PRIMARY KEY, environment TEXT NOT NULL REFERENCES environments (name),"
      "  created_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS identities ("
      "  environment TEXT NOT NULL, kind TEXT NOT NULL, subject TEXT NOT NULL,"
      "  player_id TEXT NOT NULL REFERENCES players (player_id), created_at TEXT NOT NULL,"
      "  PRIMARY KEY (environment, kind, subject));"
      "CREATE INDEX IF NOT EXISTS identities_by_player ON identities (player_id);"
      // The e-mail of the player's linked Google account, for functions that pass it to a partner.
      "CREATE TABLE IF NOT EXISTS google_emails (player_id TEXT PRIMARY KEY, email TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS credentials ("
      "  token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players (player_id),"
      "  created_at TEXT NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS sessions ("
      "  token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players (player_id),"
      "  expires_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS cloud_save ("
      "  player_id TEXT NOT NULL REFERENCES players (player_id), key TEXT NOT NULL, value TEXT NOT NULL,"
      "  updated_at TEXT NOT NULL, version INTEGER NOT NULL DEFAULT 1, PRIMARY KEY (player_id, key)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS daily_credit ("
      "  player_id TEXT NOT NULL, balance TEXT NOT NULL, day TEXT NOT NULL, credited_micros INTEGER NOT NULL,"
      "  PRIMARY KEY (player_id, balance, day)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS ledger ("
      "  id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL REFERENCES players (player_id),"
      "  balance TEXT NOT NULL, delta_micros INTEGER NOT NULL, balance_after_micros INTEGER NOT NULL,"
      "  function TEXT NOT NULL, reference TEXT NOT NULL, created_at TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS ledger_by_player ON ledger (player_id, balance);"
      "CREATE TRIGGER IF NOT EXISTS ledger_append_only_update BEFORE UPDATE ON ledger "
      "BEGIN SELECT RAISE(ABORT, 'the ledger is append-only'); END;"
      "CREATE TRIGGER IF NOT EXISTS ledger_append_only_delete BEFORE DELETE ON ledger "
      "BEGIN SELECT RAISE(ABORT, 'the ledger is append-only'); END;"
      "CREATE TABLE IF NOT EXISTS idempotency ("
      "  player_id TEXT NOT NULL REFERENCES players (player_id), function TEXT NOT NULL,"
      "  request_key TEXT NOT NULL, status INTEGER NOT NULL, reply TEXT NOT NULL, created_at TEXT NOT NULL,"
      "  PRIMARY KEY (player_id, function, request_key)) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS anonymous_signins (address TEXT NOT NULL, at_ms INTEGER NOT NULL);"
      "CREATE INDEX IF NOT EXISTS anonymous_signins_by_address ON anonymous_signins (address, at_ms);"
      "PRAGMA user_version = 2;");
  // A store written before records had versions: every stored record starts at version 1.
  bool hasVersion = false;
  {
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it was, so the column has to be
    // looked for. The inner block ends the statement before ALTER TABLE changes the table it asked
    // about.
    auto st = _db.Prepare("SELECT 1 FROM pragma_table_info('cloud_save') WHERE name = 'version'");
    hasVersion = st.Step();
  }
  if (!hasVersion) _db.Exec("ALTER TABLE cloud_save ADD COLUMN version INTEGER NOT NULL DEFAULT 1");
  const std::pair<const char*, const char*> environments[] = {{"production", kDefaultProductionId},
                                                              {"testing", kDefaultTestingId}};
  for (auto& [name, defaultId] : environments) {
    auto id = engine::Settings::GetString(std::string("cloud.environment.") + name + ".id", defaultId);
    // A changed setting replaces the id on the next Open, while the name stays: players refer to
    // their environment by name, so they keep it.
    _db.Prepare(
           "INSERT INTO environments (name, environment_id) VALUES (?1, ?2) "
           "ON CONFLICT (name) DO UPDATE SET environment_id = excluded.environment_id")
        .Bind(1, std::string(name))
        .Bind(2, id)
        .Run();
  }
}

std::optional<std::string> LocalCloudService::EnvironmentByName(const std::string& name) {
  auto st = _db.Prepare("SELECT environment_id FROM environments WHERE name = ?1");
  st.Bind(1, name);
  if (!st.Step()) return std::nullopt;
  return st.Text(0);
}

// Resolves a bearer token to a player, first from the sessions kept in memory, then from the table
// by digest. Callers test Status: zero means PlayerId and Environment are filled in, otherwise
// Status and Code describe the refusal.
LocalCloudService::Session LocalCloudService::ResolveSession(const std::string& bearerToken) {
  Session s;
  if (bearerToken.empty()) {
    s.Status = 401;
    s.Code = "NotSignedIn";
    return s;
  }
  const int64_t now = Now().UnixMilliseconds();
  // A hit skips both the hash and the query, and with them the revoked flag. Code that revokes,
  // expires or deletes sessions must therefore drop them from _knownSessions too, as SignOut,
  // ExpireSessions and DeleteAccount do.
  if (auto known = _knownSessions.find(bearerToken); known != _knownSessions.end()) {
    if (known->second.ExpiresAtMs > now) {
      s.PlayerId = known->second.PlayerId;
      s.Environment = known->second.Environment;
      return s;
    }
    // An expired entry falls through to the table, which has the final word: it gives the
    // SessionExpired answer, or a new expiry if the row was changed.
    _knownSessions.erase(known);
  }
  auto st = _db.Prepare(
      "SELECT s.player_id, p.environment, s.expires_at, s.revoked FROM sessions s "
      "JOIN players p ON p.player_id = s.player_id WHERE s.token_hash = ?1");
  st.Bind(1, HashToken(bearerToken));
  // An unknown token and a revoked one get the same code. The revoked column is read only once
  // Step has found a row.
  if (!st.Step() || st.Int(3) != 0) {
    s.Status = 401;
    s.Code = "InvalidSession";
    return s;
  }
  // A session that expires exactly now is expired, in agreement with the "> now" test on the
  // remembered copy.
  if (st.Int(2) <= now) {
    s.Status = 401;
    s.Code = "SessionExpired";
    return s;
  }
  s.PlayerId = st.Text(0);
  s.Environment = st.Text(1);
  // A full map is emptied as a whole, which bounds memory without tracking use. The price is one
  // query for a session when it is next seen.
  if (_knownSessions.size() >= kKnownSessions) _knownSessions.clear();
  _knownSessions[bearerToken] = KnownSession{s.PlayerId, s.Environment, st.Int(2)};
  return s;
}

// An unknown player gives an empty CreatedAt and no identities, not an error. The anonymous
// identity is left out, so a player without a linked account shows an empty list.
engine::Json LocalCloudService::PlayerInfo(const std::string& playerId) {
  engine::Json info = {{"Id", playerId}, {"Identities", engine::Json::array()}, {"CreatedAt", ""}};
  {
    auto st = _db.Prepare("SELECT created_at FROM players WHERE player_id = ?1");
    st.Bind(1, playerId);
    if (st.Step()) info["CreatedAt"] = st.Text(0);
  }
  auto st = _db.Prepare("SELECT kind, subject FROM identities WHERE player_id = ?1 AND kind <> 'anonymous' ORDER BY 1");
  st.Bind(1, playerId);
  while (st.Step()) info["Identities"].push_back({{"TypeId", st.Text(0)}, {"UserId", st.Text(1)}});
  return info;
}

// Called inside the sign-in's transaction, so a failure in a later step also takes back the player
// row.
std::string LocalCloudService::CreatePlayer(const std::string& environment) {
  std::string id = engine::NewGuid();
  _db.Prepare("INSERT INTO players (player_id, environment, created_at) VALUES (?1, ?2, ?3)")
      .Bind(1, id)
      .Bind(2, environment)
      .Bind(3, Now().ToString())
      .Run();
  return id;
}

// With an empty refreshToken a new credential is stored and returned; otherwise the given one is
// handed back unchanged and only a session is added. The reply is where the client gets the raw
// tokens, as the tables keep digests.
engine::Json LocalCloudService::IssueSession(const std::string& playerId, const std::string& refreshToken,
                                             bool created) {
  std::string credential = refreshToken;
  if (credential.empty()) {
    credential = NewToken();
    _db.Prepare("INSERT INTO credentials (token_hash, player_id, created_at) VALUES (?1, ?2, ?3)")
        .Bind(1, HashToken(credential))
        .Bind(2, playerId)
        .Bind(3, Now().ToString())
        .Run();
  }
  double lifetime = engine::Settings::GetDouble("cloud.session.lifetimeSeconds", 3600);
  // Written as a negated comparison so that NaN falls back to an hour as well as zero and negative
  // values.
  if (!(lifetime > 0)) lifetime = 3600;
  std::string token = NewToken();
  // The expiry is stored in milliseconds: a lifetime of 3600 puts it 3600000 after now.
  _db.Prepare("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?1, ?2, ?3)")
      .Bind(1, HashToken(token))
      .Bind(2, playerId)
      .Bind(3, Now().UnixMilliseconds() + static_cast<int64_t>(lifetime * 1000))
      .Run();
  return {{"playerId", playerId},  {"sessionToken", token},          {"refreshToken", credential},
          {"expiresIn", lifetime}, {"player", PlayerInfo(playerId)}, {"created", created}};
}

// Passes an empty address, which leaves out the hourly limit on new anonymous players.
ServiceResponse LocalCloudService::Handle(const std::string& operation, const std::string& bearerToken,
                                          const engine::Json& body) {
  return Handle(operation, bearerToken, body, std::string());
}

ServiceResponse LocalCloudService::Handle(const std::string& operation, const std::string& bearerToken,
                                          const engine::Json& body, const std::string& sourceAddress) {
  ServiceResponse r = Begin(operation, bearerToken, body, sourceAddress);
  if (!r.Finish) return r;
  // Runs the step on the calling thread, after Begin has released the lock that the step takes
  // again. The injected latency and time-out were set on the first response, so they are copied to
  // the final one.
  ServiceResponse done = r.Finish();
  done.LatencySeconds = r.LatencySeconds;
  done.TimedOut = r.TimedOut;
  return done;
}

ServiceResponse LocalCloudService::Begin(const std::string& operation, const std::string& bearerToken,
                                         const engine::Json& body, const std::string& sourceAddress) {
  std::string target = operation;
  // Faults for a function call are looked up by the function's name, so a test can slow or time
  // out one function and leave the others alone.
  if (operation == "functions/call" && body.is_object()) target = TextMember(body, "name");
  // Offline is tested before the lock and the database, so a refused request changes nothing and
  // gets no injected latency.
  if (_faults.Offline()) {
    ServiceResponse r = Error(503, "Unavailable", "Service unreachable");
    r.Unreachable = true;
    return r;
  }
  ServiceResponse r;
  {
    std::lock_guard lock(_mutex);
    if (!_db.IsOpen()) {
      r = Error(503, "Unavailable", "Cloud storage is not open");
    } else if (!body.is_object()) {
      r = Error(400, "BadRequest", "The request body must be a JSON object");
    } else if (!JsonLimits::WithinDepth(body)) {
      // A body handed over in process has not passed JsonLimits::Parse, so its depth is checked
      // here, before the operations copy or serialize it, which recurses per level.
      r = Error(400, "BadRequest", "JSON nested deeper than " + std::to_string(JsonLimits::MaxDepth) + " levels");
    } else {
      try {
        if (operation == "initialize")
          r = Initialize(body);
        else if (operation == "auth/anonymous")
          r = SignInAnonymously(body, sourceAddress);
        else if (operation == "auth/google")
          r = SignInWithGoogle(body);
        else if (operation == "auth/signout")
          r = SignOut(bearerToken, body);
        else if (operation == "config/fetch")
          r = FetchConfig(body);
        else if (operation == "analytics/consents")
          r = _faults.ConsentFails() ? Error(503, "ConsentCheckFailed", "Consent check failed")
                                     : Reply({{"consents", engine::Json::array()}});
        else if (operation == "analytics/event")
          r = RecordEvent(bearerToken, body);
        else if (operation == "auth/link" || operation == "auth/unlink" || operation == "auth/player" ||
                 operation == "save/load" || operation == "functions/call" || operation == "auth/delete") {
          // One gate for the operations that need a player: a refused session ends here, so the
          // methods below can rely on the player and environment in s. RecordEvent resolves its
          // session itself.
          Session s = ResolveSession(bearerToken);
          if (s.Status != 0)
            r = Error(s.Status, s.Code, "Not signed in (" + s.Code + ")");
          else if (operation == "auth/link")
            r = LinkGoogle(s, body);
          else if (operation == "auth/unlink")
            r = UnlinkGoogle(s);
          else if (operation == "auth/delete")
            r = DeleteAccount(s);
          else if (operation == "auth/player")
            r = Reply({{"player", PlayerInfo(s.PlayerId)}});
          else if (operation == "save/load")
            r = LoadKeys(s, body);
          else
            r = CallFunction(s, body);
        } else {
          r = Error(404, "UnknownOperation", "Unknown operation");
        }
      } catch (const std::exception& e) {
        // An exception between BEGIN and COMMIT leaves the transaction open, and SQLite refuses to
        // begin another inside it, so later requests would fail. A failing ROLLBACK is swallowed
        // so that the client still gets its 500.
        if (_db.InTransaction()) {
          try {
            _db.Exec("ROLLBACK");
          } catch (...) {
          }
        }
        engine::Debug::LogError("Local cloud request {0} failed: {1}", operation, e.what());
        // The client gets a general text; the exception's own text goes to the log.
        r = Error(500, "ServerError", "Server error");
      }
    }
  }
  // The faults are just recorded here, after the operation has run and committed. Waiting or
  // reporting a time-out is up to the caller, as LocalBackend does, so a timed-out request may
  // well have taken effect.
  r.LatencySeconds = _faults.LatencyFor(target);
  r.TimedOut = _faults.TimesOut(target);
  return r;
}

ServiceResponse LocalCloudService::Initialize(const engine::Json& body) {
  auto name = TextMember(body, "environment");
  auto id = EnvironmentByName(name);
  if (!id) return Error(404, "UnknownEnvironment", "Unknown environment '" + name + "'");
  return Reply({{"environment", name}, {"environmentId", *id}});
}

// With a stored refresh token this returns the same player again; without one it makes a new
// player, limited per source address.
ServiceResponse LocalCloudService::SignInAnonymously(const engine::Json& body, const std::string& sourceAddress) {
  auto environment = TextMember(body, "environment");
  if (!EnvironmentByName(environment)) return Error(404, "UnknownEnvironment", "Unknown environment");
  auto refresh = TextMember(body, "refreshToken");
  // IMMEDIATE takes SQLite's write lock at the start, so nothing can be written between the reads
  // and the inserts below. Each return from here on has to end the transaction; exceptions are
  // rolled back in Begin.
  _db.Exec("BEGIN IMMEDIATE");
  engine::Json reply;
  if (!refresh.empty()) {
    // The join ties the credential to its player's environment, so a token issued in testing does
    // not sign in to production.
    auto st = _db.Prepare(
        "SELECT c.player_id FROM credentials c JOIN players p ON p.player_id = c.player_id "
        "WHERE c.token_hash = ?1 AND c.revoked = 0 AND p.environment = ?2");
    st.Bind(1, HashToken(refresh)).Bind(2, environment);
    if (!st.Step()) {
      _db.Exec("ROLLBACK");
      return Error(401, "InvalidCredentials", "Stored credentials are not valid");
    }
    std::string player = st.Text(0);
    reply = IssueSession(player, refresh, false);
  } else {
    // A caller that gives no address skips the limit, and no row is written for it.
    if (!sourceAddress.empty()) {
      // A new account per sign-in: limited per address and hour, as sign-up forms are. The address
      // is kept only as a hash.
      const int64_t now = Now().UnixMilliseconds();
      const std::string address = HashToken("address:" + sourceAddress);
      // Clears rows an hour old or older for all addresses, which keeps the table small and lets
      // the count below do without a condition on time.
      _db.Prepare("DELETE FROM anonymous_signins WHERE at_ms <= ?1").Bind(1, now - int64_t{3600000}).Run();
      auto st = _db.Prepare("SELECT COUNT(*) FROM anonymous_signins WHERE address = ?1");
      st.Bind(1, address);
      int limit = std::max(0, engine::Settings::GetInt("cloud.signIn.anonymousPerHour", 20));
      // With a limit of 20, the 20th new player passes (19 rows so far) and the 21st is refused. A
      // refusal adds no row, so retrying does not lengthen the wait. A setting of zero or less
      // refuses each new player that comes with an address.
      if (st.Step() && st.Int(0) >= limit) {
        // Committed although the sign-in is refused, to keep the clearing of old rows.
        _db.Exec("COMMIT");
        engine::Debug::LogWarning("A new anonymous player was refused: {0} this hour from one address already", limit);
        return Error(429, "TooManySignIns", "Too many new players from this address; try again later");
      }
      _db.Prepare("INSERT INTO anonymous_signins (address, at_ms) VALUES (?1, ?2)").Bind(1, address).Bind(2, now).Run();
    }
    std::string player = CreatePlayer(environment);
    // The player's own id serves as the subject, which keeps the key of environment, kind and
    // subject unique.
    _db.Prepare(
           "INSERT INTO identities (environment, kind, subject, player_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, environment)
        .Bind(2, std::string("anonymous"))
        .Bind(3, player)
        .Bind(4, player)
        .Bind(5, Now().ToString())
        .Run();
    reply = IssueSession(player, "", true);
  }
  _db.Exec("COMMIT");
  return Reply(std::move(reply));
}

ServiceResponse LocalCloudService::SignInWithGoogle(const engine::Json& body) {
  auto environment = TextMember(body, "environment");
  if (!EnvironmentByName(environment)) return Error(404, "UnknownEnvironment", "Unknown environment");
  // Verified before the transaction starts, so a bad token costs no write lock.
  auto account = GoogleTokenVerifier::Verify(TextMember(body, "idToken"));
  if (!account) return Error(401, "InvalidToken", "The Google ID token is not valid");
  _db.Exec("BEGIN IMMEDIATE");
  std::string player;
  bool created = false;
  {
    auto st =
        _db.Prepare("SELECT player_id FROM identities WHERE environment = ?1 AND kind = 'google' AND subject = ?2");
    st.Bind(1, environment).Bind(2, account->UserId);
    // An empty player id stands for "no such identity" in the test that follows.
    if (st.Step()) player = st.Text(0);
  }
  if (player.empty()) {
    player = CreatePlayer(environment);
    created = true;
    _db.Prepare(
           "INSERT INTO identities (environment, kind, subject, player_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, environment)
        .Bind(2, std::string("google"))
        .Bind(3, account->UserId)
        .Bind(4, player)
        .Bind(5, Now().ToString())
        .Run();
  }
  // Written on each sign-in, not just the first, because an account's e-mail can change while
  // UserId, which finds the player, is the stored key.
  _db.Prepare(
         "INSERT INTO google_emails (player_id, email) VALUES (?1, ?2) "
         "ON CONFLICT (player_id) DO UPDATE SET email = excluded.email")
      .Bind(1, player)
      .Bind(2, account->Email)
      .Run();
  auto reply = IssueSession(player, "", created);
  _db.Exec("COMMIT");
  return Reply(std::move(reply));
}

// Linking an account the player already has succeeds without a change, so a client can repeat the
// request. An account of another player, or a second account for this one, is answered 409 with
// different codes.
ServiceResponse LocalCloudService::LinkGoogle(const Session& s, const engine::Json& body) {
  auto account = GoogleTokenVerifier::Verify(TextMember(body, "idToken"));
  if (!account) return Error(401, "InvalidToken", "The Google ID token is not valid");
  _db.Exec("BEGIN IMMEDIATE");
  auto owner =
      _db.Prepare("SELECT player_id FROM identities WHERE environment = ?1 AND kind = 'google' AND subject = ?2");
  owner.Bind(1, s.Environment).Bind(2, account->UserId);
  if (owner.Step()) {
    // Read before the ROLLBACK, since the statement's row cannot be relied on after it.
    bool mine = owner.Text(0) == s.PlayerId;
    _db.Exec("ROLLBACK");
    if (!mine) return Error(409, "AccountAlreadyLinked", "The Google account is linked to another player");
    return Reply({{"player", PlayerInfo(s.PlayerId)}});
  }
  // The first query looked for the account, this one looks for the player: together they keep one
  // Google account per player and one player per account within an environment.
  auto other = _db.Prepare("SELECT 1 FROM identities WHERE player_id = ?1 AND kind = 'google'");
  other.Bind(1, s.PlayerId);
  if (other.Step()) {
    _db.Exec("ROLLBACK");
    return Error(409, "PlayerAlreadyLinked", "The player already has another Google account");
  }
  _db.Prepare("INSERT INTO identities (environment, kind, subject, player_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, s.Environment)
      .Bind(2, std::string("google"))
      .Bind(3, account->UserId)
      .Bind(4, s.PlayerId)
      .Bind(5, Now().ToString())
      .Run();
  _db.Prepare(
         "INSERT INTO google_emails (player_id, email) VALUES (?1, ?2) "
         "ON CONFLICT (player_id) DO UPDATE SET email = excluded.email")
      .Bind(1, s.PlayerId)
      .Bind(2, account->Email)
      .Run();
  _db.Exec("COMMIT");
  return Reply({{"player", PlayerInfo(s.PlayerId)}});
}

ServiceResponse LocalCloudService::UnlinkGoogle(const Session& s) {
  auto st = _db.Prepare("DELETE FROM identities WHERE player_id = ?1 AND kind = 'google'");
  st.Bind(1, s.PlayerId).Run();
  // Has to be read directly after the DELETE, because the next writing statement replaces the
  // count. The player, its saved records and its sessions are untouched.
  if (_db.Changes() == 0) return Error(404, "IdentityNotFound", "The player has no Google account linked");
  _db.Prepare("DELETE FROM google_emails WHERE player_id = ?1").Bind(1, s.PlayerId).Run();
  return Reply({{"player", PlayerInfo(s.PlayerId)}});
}

ServiceResponse LocalCloudService::DeleteAccount(const Session& s) {
  // Tested before anything is read or written. The environment comes from the session, so the
  // request body cannot choose it.
  if (s.Environment != "testing") {
    engine::Debug::LogWarning("Account deletion refused for player {0}: the {1} environment keeps its accounts",
                              s.PlayerId, s.Environment);
    return Error(403, "Forbidden", "Accounts are deleted only in the testing environment");
  }
  const std::string now = Now().ToString();
  _db.Exec("BEGIN IMMEDIATE");
  // Closes each balance in the ledger before its record is deleted. A balance of 2500000 micros
  // gets a row with delta -2500000 and 0 after it. A missing, unreadable or zero record gets no
  // row.
  for (const BalanceDeclaration& balance : _functions.Balances()) {
    auto st = _db.Prepare("SELECT value FROM cloud_save WHERE player_id = ?1 AND key = ?2");
    st.Bind(1, s.PlayerId).Bind(2, balance.Key);
    if (!st.Step()) continue;
    auto record = engine::json::Parse(st.Text(0));
    int64_t micros = record ? FunctionRegistry::Micros(&*record, balance) : 0;
    if (micros == 0) continue;
    _db.Prepare(
           "INSERT INTO ledger (player_id, balance, delta_micros, balance_after_micros, function, reference, "
           "created_at) VALUES (?1, ?2, ?3, 0, 'auth/delete', 'account deleted', ?4)")
        .Bind(1, s.PlayerId)
        .Bind(2, balance.Name())
        .Bind(3, -micros)
        .Bind(4, now)
        .Run();
  }
  // The map is keyed by token, not by player, so it is emptied whole. Left alone, a remembered
  // token would still resolve after its row is deleted.
  _knownSessions.clear();
  // SQL cannot bind a table name as a parameter, so the names are joined in from this fixed list.
  // The ledger is not in it, as its trigger would abort the DELETE.
  for (const char* table : {"cloud_save", "idempotency", "daily_credit", "identities", "sessions", "credentials"})
    _db.Prepare(std::string("DELETE FROM ") + table + " WHERE player_id = ?1").Bind(1, s.PlayerId).Run();
  _db.Exec("COMMIT");
  engine::Debug::Log("Account of player {0} deleted (testing)", s.PlayerId);
  return Reply({{"deleted", true}});
}

// Needs no valid session: an unknown or missing token succeeds too, so signing out can be
// repeated.
ServiceResponse LocalCloudService::SignOut(const std::string& bearerToken, const engine::Json& body) {
  if (!bearerToken.empty()) {
    // Without this ResolveSession would go on accepting the token from memory until it expired,
    // whatever the table says.
    _knownSessions.erase(bearerToken);
    _db.Prepare("UPDATE sessions SET revoked = 1 WHERE token_hash = ?1").Bind(1, HashToken(bearerToken)).Run();
  }
  auto refresh = TextMember(body, "refreshToken");
  auto revoke = body.find("revokeCredentials");
  // Only an explicit true revokes the refresh token. Otherwise it stays usable, and
  // SignInAnonymously brings the same player back.
  if (!refresh.empty() && revoke != body.end() && revoke->is_boolean() && revoke->get<bool>())
    _db.Prepare("UPDATE credentials SET revoked = 1 WHERE token_hash = ?1").Bind(1, HashToken(refresh)).Run();
  return Reply(engine::Json::object());
}

ServiceResponse LocalCloudService::LoadKeys(const Session& s, const engine::Json& body) {
  engine::Json values = engine::Json::object();
  engine::Json versions = engine::Json::object();
  auto keys = body.find("keys");
  // No "keys", or null, asks for the player's whole store; "held" is not looked at on this path.
  if (keys == body.end() || keys->is_null()) {
    auto st = _db.Prepare("SELECT key, value, version FROM cloud_save WHERE player_id = ?1 ORDER BY key");
    st.Bind(1, s.PlayerId);
    while (st.Step()) {
      // The record goes out as the stored text, not as parsed JSON.
      values[st.Text(0)] = st.Text(1);
      versions[st.Text(0)] = st.Int(2);
    }
    return Reply({{"values", values}, {"versions", versions}});
  }
  if (!keys->is_array()) return Error(400, "BadRequest", "'keys' must be a list of texts");
  // The whole list is checked before the first query, so a wrong entry gives an error and not a
  // partial reply.
  for (auto& k : *keys)
    if (!k.is_string()) return Error(400, "BadRequest", "'keys' must be a list of texts");
  // A key the caller holds at its stored version is answered by the version alone: versions only
  // move forward, so the same version is the same text.
  auto held = body.find("held");
  engine::Json unchanged = engine::Json::array();
  for (auto& k : *keys) {
    auto key = k.get<std::string>();
    // Versions start at 1, so -1 matches none and the text is sent. It stays for a key that is not
    // in "held" or whose version is not an integer.
    int64_t heldVersion = -1;
    if (held != body.end() && held->is_object())
      if (auto h = held->find(key); h != held->end() && h->is_number_integer()) heldVersion = h->get<int64_t>();
    // The CASE leaves an unchanged text out of the result. With version 7 held and 7 stored, the
    // key goes into "unchanged"; with 8 stored, the text goes into "values". The version is given
    // in both cases.
    auto st = _db.Prepare(
        "SELECT version, CASE WHEN version = ?3 THEN NULL ELSE value END FROM cloud_save"
        " WHERE player_id = ?1 AND key = ?2");
    st.Bind(1, s.PlayerId).Bind(2, key).Bind(3, heldVersion);
    // A key with no record is missing from the reply, which tells it apart from a record with an
    // empty text.
    if (!st.Step()) continue;
    versions[key] = st.Int(0);
    if (st.Int(0) == heldVersion)
      unchanged.push_back(key);
    else
      values[key] = st.Text(1);
  }
  if (!unchanged.empty()) return Reply({{"values", values}, {"versions", versions}, {"unchanged", unchanged}});
  return Reply({{"values", values}, {"versions", versions}});
}

ServiceResponse LocalCloudService::CallFunction(const Session& s, const engine::Json& body) {
  auto name = TextMember(body, "name");
  if (name.empty()) return Error(400, "BadRequest", "The function name is missing");
  // Static so that args can refer to it: the arguments are used by reference, without a copy, in
  // both cases.
  static const engine::Json kNoArguments = engine::Json::object();
  auto given = body.find("args");
  const engine::Json& args = given != body.end() && !given->is_null() ? *given : kNoArguments;
  if (!args.is_object()) return Error(400, "BadRequest", "Function arguments must be an object");
  // An injected status answers in place of the function, which is not invoked, so nothing is
  // written. The reply has the shape of a real one.
  if (auto injected = _faults.StatusFor(name)) return Reply({{"status", injected->Status}, {"reply", injected->Reply}});
  return Answer(s, name, _functions.Invoke(_db, s.PlayerId, s.Environment, Now(), name, args));
}

// Turns a function's outcome into a response. An outcome with a Then step becomes a pending
// response holding Finish, and Finish passes the settled outcome through here again.
ServiceResponse LocalCloudService::Answer(const Session& s, const std::string& name, FunctionOutcome outcome) {
  if (outcome.Then) {
    // The call committed; the rest runs when Finish is called, with the lock taken again only for
    // the second transaction.
    // Held by Finish until it is gone, run or not: the destructor waits for every one.
    struct Running {
      LocalCloudService* Service;
      explicit Running(LocalCloudService* service) : Service(service) {
        std::lock_guard lock(Service->_finishMutex);
        ++Service->_finishing;
      }
      ~Running() {
        {
          std::lock_guard lock(Service->_finishMutex);
          --Service->_finishing;
        }
        Service->_finishDone.notify_all();
      }
      // A copy would lower the count twice for one raise, and the destructor could then stop
      // waiting too early.
      Running(const Running&) = delete;
      Running& operator=(const Running&) = delete;
    };
    ServiceResponse pending;
    auto step = outcome.Then;
    // Finish is a copyable callable, so this count and the flag below are shared by its copies:
    // the count falls when the last copy is gone.
    auto running = std::make_shared<Running>(this);
    auto once = std::make_shared<std::atomic<bool>>(false);
    pending.Finish = [this, s, name, step, once, running]() {
      // exchange returns the old value: the first call sees false and goes on, a later one sees
      // true and is refused, so the outside call is not repeated.
      if (once->exchange(true)) return Error(500, "ServerError", "The step after the commit ran already");
      try {
        // Runs without _mutex, so other requests go on while a slow partner answers. A step
        // without an outside call settles with a null value.
        engine::Json outside = step->Outside ? step->Outside() : engine::Json();
        // The lock lasts through Settle, which works on the same database as Begin's operations.
        // Whoever runs Finish must have released it first, as Handle and RunFor do.
        std::lock_guard lock(_mutex);
        return Answer(s, name, _functions.Settle(_db, s.PlayerId, s.Environment, Now(), name, *step, outside));
      } catch (const std::exception& e) {
        engine::Debug::LogError("The step after {0}'s commit failed: {1}", name, e.what());
        return Error(500, "ServerError", "Server error");
      }
    };
    return pending;
  }
  if (!outcome.Answered)
    return Error(outcome.Status, outcome.Status == 404 ? "UnknownFunction" : "FunctionFailed", outcome.Error);
  // The function's own status travels inside the body. A function that answers 400 still gives a
  // successful service reply, with "status" 400 in it.
  engine::Json body = {{"status", outcome.Status}, {"reply", outcome.Reply}};
  // A repeated key's stored answer says so, so the client shows nothing new.
  if (outcome.Replayed) body["replayed"] = true;
  return Reply(std::move(body));
}

ServiceResponse LocalCloudService::FetchConfig(const engine::Json& body) {
  // Injected faults come first, so a test gets its failure whatever the environment id or the file
  // holds.
  switch (_faults.ConfigFault()) {
    case ConfigFetchFault::Failed:
      return Error(503, "FetchFailed", "Remote configuration fetch failed");
    case ConfigFetchFault::Thrown:
      return Error(503, "FetchThrown", "Remote configuration fetch threw");
    case ConfigFetchFault::None:
      break;
  }
  auto id = TextMember(body, "environmentId");
  std::string environment;
  {
    // The caller may give the environment's id or its name; ?1 is bound once and serves both
    // comparisons.
    auto st = _db.Prepare("SELECT name FROM environments WHERE environment_id = ?1 OR name = ?1");
    st.Bind(1, id);
    if (st.Step()) environment = st.Text(0);
  }
  if (environment.empty()) return Error(404, "UnknownEnvironment", "Unknown environment id");
  // The file name is built from the name stored in the table, not from the request's text, so a
  // request cannot steer the path.
  auto path = _options.RemoteConfigDirectory / (environment + ".json");
  engine::Json configs = engine::Json::object();
  std::error_code ec;
  // A missing file is a normal case and gives empty configs, while a file that cannot be read or
  // parsed is refused below. The error_code form keeps the check from throwing.
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = engine::json::Parse(text);
    // Reading through istreambuf_iterator does not set the stream's end flag, so "!in" here means
    // the file did not open.
    if (!in || !parsed || !parsed->is_object()) {
      engine::Debug::LogError("Remote configuration {0}.json is not a JSON object; fetch refused", environment);
      return Error(503, "FetchFailed", "Remote configuration is malformed");
    }
    configs = std::move(*parsed);
  }
  return Reply({{"environment", environment}, {"configs", configs}});
}

ServiceResponse LocalCloudService::RecordEvent(const std::string& bearerToken, const engine::Json& body) {
  // Only a signed-in player's events are written, each within the size limit.
  Session s = ResolveSession(bearerToken);
  if (s.Status != 0) return Error(s.Status, s.Code, "Not signed in (" + s.Code + ")");
  auto name = TextMember(body, "name");
  if (name.empty()) return Error(400, "BadRequest", "The event needs a name");
  // Settings under 256, negative ones included, count as 256, which also keeps the cast to an
  // unsigned size from wrapping.
  size_t limit = static_cast<size_t>(std::max(256, engine::Settings::GetInt("cloud.analytics.maxEventBytes", 4096)));
  // The whole body counts, not just the parameters, measured as compact JSON, so spaces in the
  // sender's text do not matter.
  if (body.dump().size() > limit)
    return Error(413, "TooLarge", "The event is larger than " + std::to_string(limit) + " bytes");
  engine::Json params = engine::Json::object();
  if (auto it = body.find("params"); it != body.end() && !it->is_null()) params = *it;
  if (!params.is_object()) return Error(400, "BadRequest", "Event parameters must be an object");
  // Parameters are flat: {"level": 3} passes, while {"pos": [1, 2]} is refused with the name "pos"
  // in the message.
  for (auto it = params.begin(); it != params.end(); ++it)
    if (!IsScalar(it.value()))
      return Error(400, "BadRequest", "Event parameter '" + it.key() + "' must be a number, a bool or a text");
  std::string player = s.PlayerId, environment = s.Environment;
  // Player and environment come from the resolved session. The userId is copied as the request
  // gives it, and is empty when missing.
  engine::Json line = {{"time", Now().ToString()},
                       {"environment", environment},
                       {"playerId", player},
                       {"userId", TextMember(body, "userId")},
                       {"name", name},
                       {"params", params}};
  std::string error;
  if (!_analytics.Append(line, &error)) {
    engine::Debug::LogWarning("The analytics sink cannot be written: {0}", error);
    return Error(503, "Unavailable", "The analytics sink cannot be written");
  }
  return Reply(engine::Json::object());
}

// An expiry of 0 lies in the past, so the next use is answered SessionExpired, not InvalidSession
// as for a revoked one. The remembered sessions go too, or they would last until their old expiry.
void LocalCloudService::ExpireSessions(const std::string& playerId) {
  std::lock_guard lock(_mutex);
  _knownSessions.clear();
  _db.Prepare("UPDATE sessions SET expires_at = 0 WHERE player_id = ?1").Bind(1, playerId).Run();
}

// Affects later sign-ins with a refresh token; sessions already issued run on until they expire.
void LocalCloudService::RevokeCredentials(const std::string& playerId) {
  std::lock_guard lock(_mutex);
  _db.Prepare("UPDATE credentials SET revoked = 1 WHERE player_id = ?1").Bind(1, playerId).Run();
}

// Runs a given handler as the named player without a session, through the same Answer path as a
// client's call. An unknown player gives 404.
ServiceResponse LocalCloudService::RunFor(const std::string& playerId, const std::string& name,
                                          const FunctionHandler& handler) {
  ServiceResponse r;
  {
    std::lock_guard lock(_mutex);
    if (!_db.IsOpen()) return Error(503, "Unavailable", "Cloud storage is not open");
    Session s;
    s.PlayerId = playerId;
    {
      auto st = _db.Prepare("SELECT environment FROM players WHERE player_id = ?1");
      st.Bind(1, playerId);
      if (!st.Step()) return Error(404, "PlayerNotFound", "Unknown player");
      s.Environment = st.Text(0);
    }
    try {
      r = Answer(
          s, name,
          _functions.InvokeHandler(_db, s.PlayerId, s.Environment, Now(), name, handler, engine::Json::object()));
    } catch (const std::exception& e) {
      engine::Debug::LogError("Local cloud step {0} failed: {1}", name, e.what());
      return Error(500, "ServerError", "Server error");
    }
  }
  // Outside the block above, because Finish takes _mutex itself.
  return r.Finish ? r.Finish() : r;
}

void LocalCloudService::RunInBackground(std::function<void(LocalCloudService&)> job) {
  {
    std::lock_guard lock(_finishMutex);
    // Raised before the job is handed over, so a destructor that starts before a worker picks it
    // up waits for it as well.
    ++_finishing;
  }
  http::WorkerPool::Shared().Run([this, job = std::move(job)] {
    // An exception that got past this point would skip the lowering of the count below, and the
    // destructor would wait forever.
    try {
      job(*this);
    } catch (const std::exception& e) {
      engine::Debug::LogError("A background step of the local cloud failed: {0}", e.what());
    }
    {
      std::lock_guard lock(_finishMutex);
      --_finishing;
    }
    _finishDone.notify_all();
  });
}

void LocalCloudService::WithDatabase(const std::function<void(CloudDatabase& db)>& read) {
  std::lock_guard lock(_mutex);
  // The callback runs with _mutex held, so other requests wait until it returns. When the database
  // is closed it is not called and nothing reports that.
  if (_db.IsOpen()) read(_db);
  _knownSessions.clear();  // what it did to the sessions is not known
}

// Blocks the calling thread until the next ReleaseHeldReplies or until the seconds have passed,
// whichever is first.
void LocalCloudService::HoldReply(double seconds) {
  std::unique_lock lock(_holdMutex);
  // A count serves better than a flag: a release frees the threads waiting now, whose number is
  // out of date, while a later HoldReply starts from the new number and waits again. Spurious
  // wake-ups leave the count equal and go back to waiting.
  uint64_t seen = _releaseCount;
  _holdWake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return _releaseCount != seen; });
}

void LocalCloudService::ReleaseHeldReplies() {
  {
    std::lock_guard lock(_holdMutex);
    // Changed under the lock so that a thread between its test and its sleep cannot miss the
    // release.
    ++_releaseCount;
  }
  _holdWake.notify_all();
}

}  // namespace cloud
