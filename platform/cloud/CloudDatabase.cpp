#include "platform/cloud/CloudDatabase.h"

#include <sqlite3.h>

#include "platform/cloud/WalCheckpointer.h"

namespace cloud {

SqlStatement::SqlStatement(CloudDatabase& db, sqlite3_stmt* stmt, bool owned) : _db(db), _stmt(stmt), _owned(owned) {
  if (!_owned) _db._inUse.insert(_stmt);
}

SqlStatement::~SqlStatement() {
  if (_owned) {
    sqlite3_finalize(_stmt);
    return;
  }
  sqlite3_reset(_stmt);
  sqlite3_clear_bindings(_stmt);
  _db._inUse.erase(_stmt);
}

SqlStatement& SqlStatement::Bind(int index, const std::string& value) {
  if (sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    _db.Fail("bind");
  return *this;
}
SqlStatement& SqlStatement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) _db.Fail("bind");
  return *this;
}
SqlStatement& SqlStatement::Bind(int index, double value) {
  if (sqlite3_bind_double(_stmt, index, value) != SQLITE_OK) _db.Fail("bind");
  return *this;
}
SqlStatement& SqlStatement::BindNull(int index) {
  if (sqlite3_bind_null(_stmt, index) != SQLITE_OK) _db.Fail("bind");
  return *this;
}

bool SqlStatement::Step() {
  int rc = sqlite3_step(_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  _db.Fail("step");
}

void SqlStatement::Run() {
  while (Step()) {
  }
}

std::string SqlStatement::Text(int column) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
  if (!p) return {};
  return std::string(p, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)));
}
int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(_stmt, column); }
double SqlStatement::Real(int column) const { return sqlite3_column_double(_stmt, column); }
bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }

CloudDatabase::~CloudDatabase() { Close(); }

void CloudDatabase::Open(const std::filesystem::path& path) {
  Close();
  _path = path;
  int rc = sqlite3_open_v2(path.string().c_str(), &_db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    throw SqlError("Cannot open " + path.filename().string() + ": " + error);
  }
  sqlite3_extended_result_codes(_db, 1);
  _once.clear();
  // Every rollback of a whole transaction, implicit ones after an error included.
  sqlite3_rollback_hook(
      _db, [](void* self) { static_cast<CloudDatabase*>(self)->_once.clear(); }, this);
  sqlite3_busy_timeout(_db, 5000);
  try {
    // A database that is not one fails here, on its first read.
    Exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL loses nothing committed when the process dies; only a power cut can drop the
    // last transactions.
    Exec("PRAGMA synchronous=NORMAL");
    // Each write lands in the WAL without a sync; a checkpoint syncs both files. At the default of
    // 1,000 pages one came every few dozen keyed calls (each writes its key row, the day's credit,
    // the ledger row and the balance); copying the newest page once per 16,000 keeps those syncs
    // rare. What is committed is as safe as before: it is in the WAL. A service's connection
    // checkpoints off its commits instead (CheckpointInBackground).
    Exec("PRAGMA wal_autocheckpoint=16000");
    // After a checkpoint the WAL is cut back to this size rather than kept at its largest.
    Exec("PRAGMA journal_size_limit=8388608");
    Exec("PRAGMA foreign_keys=ON");
    Exec("PRAGMA temp_store=MEMORY");
  } catch (...) {
    Close();
    throw;
  }
}

void CloudDatabase::CheckpointInBackground(int pages) {
  if (!_db) throw SqlError("Database is not open");
  _checkpointer = std::make_unique<WalCheckpointer>(_path, pages);
  // The commit only tells the thread how long the WAL is; the hook replaces the automatic
  // checkpoint, which ran inside the commit.
  sqlite3_wal_hook(
      _db,
      [](void* checkpointer, sqlite3*, const char*, int walPages) {
        static_cast<WalCheckpointer*>(checkpointer)->Committed(walPages);
        return SQLITE_OK;
      },
      _checkpointer.get());
}

int64_t CloudDatabase::BackgroundCheckpoints() const { return _checkpointer ? _checkpointer->Done() : 0; }
double CloudDatabase::LongestBackgroundCheckpoint() const {
  return _checkpointer ? _checkpointer->LongestSeconds() : 0;
}

void CloudDatabase::Close() {
  if (_db && _checkpointer) sqlite3_wal_hook(_db, nullptr, nullptr);
  _checkpointer.reset();
  for (auto& [sql, stmt] : _cache) sqlite3_finalize(stmt);
  _cache.clear();
  _once.clear();
  if (_db) {
    sqlite3_close(_db);
    _db = nullptr;
  }
}

void CloudDatabase::ForgetOnceIfRollback(const std::string& sql) {
  // A rollback to a savepoint does not reach the rollback hook.
  if (sql.compare(0, 8, "ROLLBACK") == 0) _once.clear();
}

void CloudDatabase::Run(const std::string& sql) {
  ForgetOnceIfRollback(sql);
  Prepare(sql).Run();
}

void CloudDatabase::ExecOnce(const std::string& sql) {
  if (_once.count(sql)) return;
  Exec(sql);
  _once.insert(sql);
}

void CloudDatabase::Exec(const std::string& sql) {
  if (!_db) throw SqlError("Database is not open");
  ForgetOnceIfRollback(sql);
  char* error = nullptr;
  if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown error";
    sqlite3_free(error);
    throw SqlError(text);
  }
}

SqlStatement CloudDatabase::Prepare(const std::string& sql) {
  if (!_db) throw SqlError("Database is not open");
  auto it = _cache.find(sql);
  if (it != _cache.end() && _inUse.count(it->second) == 0) return SqlStatement(*this, it->second, false);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
  if (it != _cache.end()) return SqlStatement(*this, stmt, true);
  _cache.emplace(sql, stmt);
  return SqlStatement(*this, stmt, false);
}

int64_t CloudDatabase::Changes() const { return _db ? sqlite3_changes64(_db) : 0; }
bool CloudDatabase::InTransaction() const { return _db && !sqlite3_get_autocommit(_db); }

std::string CloudDatabase::LastError() const { return _db ? sqlite3_errmsg(_db) : "Database is not open"; }

void CloudDatabase::Fail(const std::string& what) const { throw SqlError(what + ": " + LastError()); }

}  // namespace cloud
