/*
 * Keeps users, tokens and best scores in one SQLite database behind a single mutex. Open must come
 * first, as it creates the tables the other methods query. Each public method takes the mutex for
 * its own duration, so a statement and the read that depends on it stay together, but a sequence
 * of calls is not one unit. Tokens are stored only as SHA-256 digests, so each lookup hashes the
 * caller's token first. Scores refer to users by qx_id alone, and the leaderboard joins the two
 * when it reads.
 */
#include "server/BackendStore.h"

#include <chrono>
#include <random>
#include <stdexcept>

#include "platform/engine/PrivateFiles.h"
#include "platform/http/Sha256.h"

namespace {
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
// Score times are in microseconds because Page uses them to order equal scores, where whole
// seconds would often tie.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
// Eight 32-bit draws of eight hex digits each make a 64-character token. The function has its own
// mutex because the random device is shared and IssueToken calls it before locking the store.
std::string RandomToken() {
  static std::mutex mutex;
  static std::random_device device;
  std::lock_guard lock(mutex);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 8; ++i) {
    uint32_t v = device();
    for (int k = 0; k < 8; ++k, v >>= 4) out += hex[v & 0xF];
  }
  return out;
}
// The text written to the kind column. FindToken compares with "server" and reads anything else as
// a user token, so the two must change together.
const char* KindName(BackendStore::TokenKind kind) {
  return kind == BackendStore::TokenKind::Server ? "server" : "user";
}

// Reads columns by position, so both SELECTs that feed it must keep the order qx_id, email,
// pay_id, display_name, is_guest, google_subject. A user counts as linked when the last is not
// NULL.
BackendStore::User ReadUser(cloud::SqlStatement& st) {
  BackendStore::User u;
  u.QxId = st.Text(0);
  u.Email = st.Text(1);
  u.PayId = st.Text(2);
  u.DisplayName = st.Text(3);
  u.IsGuest = st.Int(4) != 0;
  u.IsLinked = !st.IsNull(5);
  return u;
}
}  // namespace

bool BackendStore::Open(const std::filesystem::path& folder, std::string* error) {
  std::lock_guard lock(_mutex);
  try {
    // E-mails, pay ids and token hashes: the folder 0700, the files 0600.
    if (!engine::PrivateFiles::CreateDirectory(folder)) throw std::runtime_error("the data folder cannot be created");
    // Sets the mode again for a folder that was already there, perhaps with wider permissions.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    engine::PrivateFiles::Restrict(folder / "backend.db");
    _db.Open(folder / "backend.db");
    // IF NOT EXISTS keeps the data when an existing file is reopened. UNIQUE on google_subject
    // still allows many unlinked users, since SQLite treats NULLs as distinct. The key of scores
    // gives one row per player, tournament and hero.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS users (qx_id TEXT PRIMARY KEY, email TEXT NOT NULL DEFAULT '', "
        "pay_id TEXT NOT NULL DEFAULT '', display_name TEXT NOT NULL, is_guest INTEGER NOT NULL, "
        "google_subject TEXT UNIQUE, created_at INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS tokens (token_hash TEXT PRIMARY KEY, kind TEXT NOT NULL, qx_id TEXT, "
        "expires_at INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores (qx_id TEXT NOT NULL, tournament TEXT NOT NULL, hero_id TEXT NOT NULL, "
        "max_score INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (qx_id, tournament, hero_id));");
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

// The plain token exists only in the return value; it cannot be recovered from the table later.
std::string BackendStore::IssueToken(TokenKind kind, const std::string& qxId, int64_t lifetimeSeconds) {
  std::string token = RandomToken();
  std::lock_guard lock(_mutex);
  // Expired tokens go as new ones are issued.
  _db.Prepare("DELETE FROM tokens WHERE expires_at <= ?1").Bind(1, NowSeconds()).Run();
  auto st = _db.Prepare("INSERT INTO tokens (token_hash, kind, qx_id, expires_at) VALUES (?1, ?2, ?3, ?4)");
  st.Bind(1, http::Sha256::HexDigest(token)).Bind(2, std::string(KindName(kind)));
  // No player is stored as NULL, not "", because BindToken claims only rows where qx_id IS NULL.
  if (qxId.empty())
    st.BindNull(3);
  else
    st.Bind(3, qxId);
  st.Bind(4, NowSeconds() + lifetimeSeconds).Run();
  return token;
}

std::optional<BackendStore::Token> BackendStore::FindToken(const std::string& token) {
  if (token.empty()) return std::nullopt;
  std::lock_guard lock(_mutex);
  auto st = _db.Prepare("SELECT kind, qx_id, expires_at FROM tokens WHERE token_hash = ?1");
  st.Bind(1, http::Sha256::HexDigest(token));
  // Unknown and expired tokens give the same empty result, so callers cannot tell them apart.
  if (!st.Step() || st.Int(2) < NowSeconds()) return std::nullopt;
  Token t;
  t.Kind = st.Text(0) == "server" ? TokenKind::Server : TokenKind::User;
  t.QxId = st.IsNull(1) ? "" : st.Text(1);
  return t;
}

// The first player wins: the IS NULL condition makes a later call for a bound token change
// nothing, and no error is raised. Callers compare the token's player themselves beforehand.
void BackendStore::BindToken(const std::string& token, const std::string& qxId) {
  std::lock_guard lock(_mutex);
  _db.Prepare("UPDATE tokens SET qx_id = ?2 WHERE token_hash = ?1 AND qx_id IS NULL")
      .Bind(1, http::Sha256::HexDigest(token))
      .Bind(2, qxId)
      .Run();
}

std::optional<BackendStore::User> BackendStore::FindUser(const std::string& qxId) {
  std::lock_guard lock(_mutex);
  auto st =
      _db.Prepare("SELECT qx_id, email, pay_id, display_name, is_guest, google_subject FROM users WHERE qx_id = ?1");
  st.Bind(1, qxId);
  if (!st.Step()) return std::nullopt;
  return ReadUser(st);
}

std::optional<BackendStore::User> BackendStore::FindUserByGoogle(const std::string& subject) {
  std::lock_guard lock(_mutex);
  auto st = _db.Prepare(
      "SELECT qx_id, email, pay_id, display_name, is_guest, google_subject FROM users WHERE google_subject = ?1");
  st.Bind(1, subject);
  if (!st.Step()) return std::nullopt;
  return ReadUser(st);
}

// Returns true only when the row is new. An existing user keeps its name and guest flag, whatever
// isGuest says. The default name takes six characters of the id: "g1a2b3c4" becomes "Player
// g1a2b3".
bool BackendStore::EnsureUser(const std::string& qxId, bool isGuest) {
  std::lock_guard lock(_mutex);
  _db.Prepare(
         "INSERT INTO users (qx_id, display_name, is_guest, created_at) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (qx_id) DO NOTHING")
      .Bind(1, qxId)
      .Bind(2, "Player " + qxId.substr(0, 6))
      .Bind(3, static_cast<int64_t>(isGuest ? 1 : 0))
      .Bind(4, NowSeconds())
      .Run();
  // Read under the same lock as the insert, so the count belongs to it and not to another thread's
  // statement. A conflict that does nothing leaves it at 0.
  return _db.Changes() > 0;
}

void BackendStore::UpdateUser(const std::string& qxId, const std::string& email, const std::string& payId) {
  std::lock_guard lock(_mutex);
  _db.Prepare("UPDATE users SET email = ?2, pay_id = ?3 WHERE qx_id = ?1")
      .Bind(1, qxId)
      .Bind(2, email)
      .Bind(3, payId)
      .Run();
}

// Also ends guest status. The subject must not belong to another user, or the UNIQUE column makes
// the update fail; GoogleLogin looks it up first.
void BackendStore::LinkGoogle(const std::string& qxId, const std::string& subject) {
  std::lock_guard lock(_mutex);
  _db.Prepare("UPDATE users SET google_subject = ?2, is_guest = 0 WHERE qx_id = ?1")
      .Bind(1, qxId)
      .Bind(2, subject)
      .Run();
}

// Keeps only the best score. With 100 stored, posting 80 or 100 changes nothing and posting 120
// replaces both score and time. As an equal score leaves the time alone, whoever reached it first
// stays ahead in a tie.
int64_t BackendStore::PostScore(const std::string& qxId, const std::string& tournament, const std::string& heroId,
                                int64_t score) {
  std::lock_guard lock(_mutex);
  _db.Prepare(
         "INSERT INTO scores (qx_id, tournament, hero_id, max_score, updated_at) VALUES (?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT (qx_id, tournament, hero_id) DO UPDATE SET max_score = excluded.max_score, "
         "updated_at = excluded.updated_at WHERE excluded.max_score > scores.max_score")
      .Bind(1, qxId)
      .Bind(2, tournament)
      .Bind(3, heroId)
      .Bind(4, score)
      .Bind(5, NowMicros())
      .Run();
  // Read back because the upsert may have kept an older, higher score.
  auto st = _db.Prepare("SELECT max_score FROM scores WHERE qx_id = ?1 AND tournament = ?2 AND hero_id = ?3");
  st.Bind(1, qxId).Bind(2, tournament).Bind(3, heroId);
  return st.Step() ? st.Int(0) : score;
}

std::vector<BackendStore::Row> BackendStore::Page(const std::string& tournament,
                                                  const std::optional<std::string>& heroId, int page, int pageSize,
                                                  int64_t& totalItems) {
  std::lock_guard lock(_mutex);
  const std::string filter = heroId ? "tournament = ?1 AND hero_id = ?2" : "tournament = ?1";
  // One row per player: without a hero filter, the highest of that player's scores over all heroes
  // in the tournament. The count below therefore counts players, not score rows.
  const std::string best = "SELECT qx_id, MAX(max_score) AS best, MIN(updated_at) AS first_at FROM scores WHERE " +
                           filter + " GROUP BY qx_id";
  {
    auto count = _db.Prepare("SELECT COUNT(*) FROM (" + best + ")");
    count.Bind(1, tournament);
    // Without the hero filter this statement has only parameter 1, so there is no second one to
    // bind.
    if (heroId) count.Bind(2, *heroId);
    totalItems = count.Step() ? count.Int(0) : 0;
  }
  // The LEFT JOIN keeps a score whose player has no users row and gives it an empty name. Ordering
  // ends with qx_id, so ties in score and time still have a fixed order and no player repeats or
  // drops out between pages of unchanged data.
  auto st = _db.Prepare("SELECT b.qx_id, b.best, COALESCE(u.display_name, ''), COALESCE(u.pay_id, '') FROM (" + best +
                        ") b LEFT JOIN users u ON u.qx_id = b.qx_id ORDER BY b.best DESC, b.first_at ASC, b.qx_id "
                        "LIMIT ?3 OFFSET ?4");
  st.Bind(1, tournament);
  if (heroId)
    st.Bind(2, *heroId);
  else
    st.BindNull(2);
  // Pages count from 1: page 3 at 50 a page skips (3 - 1) * 50 = 100 rows. The cast comes before
  // the multiplication, so the product is 64-bit.
  st.Bind(3, static_cast<int64_t>(pageSize)).Bind(4, static_cast<int64_t>(page - 1) * pageSize);
  std::vector<Row> rows;
  while (st.Step()) rows.push_back(Row{st.Text(0), st.Int(1), st.Text(2), !st.Text(3).empty()});
  return rows;
}
