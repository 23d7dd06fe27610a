#pragma once
// The local cloud's SQLite file: WAL, foreign keys on, statements cached and always bound (never
// built from values). Errors throw SqlError; the service turns them into failed replies.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/cloud/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cloud {

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CloudDatabase;

// One use of a prepared statement; reset and unbound (or finalised) when it goes out of scope.
class SqlStatement {
 public:
  SqlStatement(CloudDatabase& db, sqlite3_stmt* stmt, bool owned);
  ~SqlStatement();
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // Parameters are 1-based, as in SQLite.
  SqlStatement& Bind(int index, const std::string& value);
  SqlStatement& Bind(int index, int64_t value);
  SqlStatement& Bind(int index, double value);
  SqlStatement& BindNull(int index);

  // True while there is a row.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();

  std::string Text(int column) const;
  int64_t Int(int column) const;
  double Real(int column) const;
  bool IsNull(int column) const;

 private:
  CloudDatabase& _db;
  sqlite3_stmt* _stmt;
  bool _owned;
};

class CloudDatabase {
 public:
  CloudDatabase() = default;
  ~CloudDatabase();
  CloudDatabase(const CloudDatabase&) = delete;
  CloudDatabase& operator=(const CloudDatabase&) = delete;

  // Opens (creating when absent) with WAL; throws SqlError when the file cannot be used.
  void Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return _db != nullptr; }
  // From now until Close, the WAL is copied into the database by a thread of its own once it holds
  // `pages` pages, instead of inside the commit that crossed the mark: a call never waits for a
  // checkpoint's copying and syncs. For the long-lived connection of a service.
  void CheckpointInBackground(int pages);
  // Checkpoints the background thread finished, and the longest one's seconds (0 without one).
  int64_t BackgroundCheckpoints() const;
  double LongestBackgroundCheckpoint() const;

  void Exec(const std::string& sql);
  // One statement through the statement cache: for the texts every call runs (BEGIN, COMMIT, ...),
  // which Exec would parse afresh each time.
  void Run(const std::string& sql);
  // Schema statements that only create what is missing ("CREATE ... IF NOT EXISTS"): run once per
  // connection. A rollback (of a transaction or to a savepoint) may undo what they made, so after
  // one they run again.
  void ExecOnce(const std::string& sql);
  SqlStatement Prepare(const std::string& sql);
  int64_t Changes() const;
  bool InTransaction() const;

  std::string LastError() const;
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  friend class SqlStatement;
  sqlite3* _db = nullptr;
  std::filesystem::path _path;
  std::unordered_map<std::string, sqlite3_stmt*> _cache;
  // Cached statements being used; a second use of the same text meanwhile gets a fresh one.
  std::unordered_set<sqlite3_stmt*> _inUse;
  // The ExecOnce texts run since the last rollback.
  std::unordered_set<std::string> _once;
  void ForgetOnceIfRollback(const std::string& sql);
  std::unique_ptr<WalCheckpointer> _checkpointer;
};

}  // namespace cloud
