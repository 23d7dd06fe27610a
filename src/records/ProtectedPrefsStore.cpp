/*
 * Keeps key and value texts in a small SQLite file that opens on first use. The public functions
 * take one mutex and then call the single Store, whose Ensure opens the file or reopens it when
 * the data directory has changed. Reads give nullopt when the store cannot be opened, and writes
 * then do nothing, so callers get no error from either. A reset hook closes the file, and the next
 * call opens it again.
 */
#include "records/ProtectedPrefsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrivateFiles.h"

namespace {

// Does no locking itself; its users must hold StoreMutex.
class Store {
 public:
  ~Store() { Close(); }

  bool Ensure() {
    auto path = engine::Application::DataPath() / ProtectedPrefsStore::FileName;
    // The path is compared each time, so a changed data directory leads to a new file instead of
    // the old handle.
    if (_db && path == _path) return true;
    Close();
    // Has to come after Close, which clears the path.
    _path = path;
    engine::PrivateFiles::CreateDirectory(path.parent_path());
    // Created owner-only before SQLite touches it; the journal inherits the file's permissions.
    mode_t old = ::umask(077);
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ::umask(old);
    if (rc != SQLITE_OK) {
      engine::Debug::LogError("Protected preferences could not be opened");
      // SQLite can hand back a handle even when opening fails, so it still has to be closed. The
      // next call then tries again.
      Close();
      return false;
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(_db, 2000);
    if (sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      engine::Debug::LogError("Protected preferences could not be prepared");
      Close();
      return false;
    }
    return true;
  }

  std::optional<std::string> Get(const std::string& key) {
    if (!Ensure()) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(_db, "SELECT value FROM prefs WHERE key = ?1;", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // Copied before the finalize below, which ends the life of SQLite's text. The null test is
        // needed because std::string cannot be built from a null pointer.
        out = std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
    // Also runs after a failed prepare; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    return out;
  }

  // A null key or value is left unbound, so the SQL must use ?1 only with a key and ?2 only with a
  // value.
  void Run(const char* sql, const std::string* key, const std::string* value) {
    if (!Ensure()) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &st, nullptr) == SQLITE_OK) {
      if (key) sqlite3_bind_text(st, 1, key->c_str(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
      if (value) sqlite3_bind_text(st, 2, value->c_str(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
      // These statements return no rows, so success is SQLITE_DONE. The message leaves out the key
      // and the value.
      if (sqlite3_step(st) != SQLITE_DONE) engine::Debug::LogError("Protected preferences could not be written");
    }
    sqlite3_finalize(st);
  }

  // Can be called repeatedly: without a handle it only clears the path.
  void Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _path.clear();
  }

 private:
  sqlite3* _db = nullptr;
  std::filesystem::path _path;
};

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}
Store& TheStore() {
  static Store s;
  // The static flag registers the hook once. The hook takes StoreMutex through the public Close,
  // so it must not run on a thread that already holds it.
  static bool hooked = [] {
    engine::Engine::AddResetHook([] { ProtectedPrefsStore::Close(); });
    return true;
  }();
  (void)hooked;
  return s;
}

}  // namespace

std::optional<std::string> ProtectedPrefsStore::Get(const std::string& key) {
  std::lock_guard lock(StoreMutex());
  return TheStore().Get(key);
}

void ProtectedPrefsStore::Set(const std::string& key, const std::string& value) {
  std::lock_guard lock(StoreMutex());
  TheStore().Run(
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;", &key,
      &value);
}

// Takes no lock here because Get does, and the mutex is not recursive. A key stored with an empty
// value still counts as present.
bool ProtectedPrefsStore::Has(const std::string& key) { return Get(key).has_value(); }

void ProtectedPrefsStore::Delete(const std::string& key) {
  std::lock_guard lock(StoreMutex());
  TheStore().Run("DELETE FROM prefs WHERE key = ?1;", &key, nullptr);
}

void ProtectedPrefsStore::DeleteAll() {
  std::lock_guard lock(StoreMutex());
  TheStore().Run("DELETE FROM prefs;", nullptr, nullptr);
}

void ProtectedPrefsStore::Close() {
  std::lock_guard lock(StoreMutex());
  TheStore().Close();
}
