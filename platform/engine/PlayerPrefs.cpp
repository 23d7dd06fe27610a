/*
 * Keeps the preferences in a map in memory, backed by a SQLite table. Reads are answered from the
 * map; a change goes into the map first and then into the table. One Store, built on first use,
 * serves the static methods, and its operations other than Close start with Ensure, which loads
 * the table on first use, after a Close or when the data directory has changed. After a failed
 * open the connection and statements are null, and the map carries on alone.
 */
#include "platform/engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <variant>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PrivateFiles.h"

namespace engine {
namespace {
// Stored as numbers in the kind column, so changing one would make existing files load as the
// wrong type.
enum Kind { IntValue = 0, FloatValue = 1, StringValue = 2 };
using Value = std::variant<int, float, std::string>;

class Store {
 public:
  ~Store() { Close(); }

  // Opens (or reopens) the file of the current data directory.
  void Ensure() {
    auto path = Application::DataPath() / "prefs.db";
    if (_opened && path == _path) return;
    Close();
    // Set before anything can fail, so a failed open is not tried again on every call; only Close
    // or a changed path leads to another attempt.
    _opened = true;
    _path = path;
    _values.clear();
    PrivateFiles::CreateDirectory(path.parent_path());
    PrivateFiles::Restrict(path);
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      Fail("open");
      return;
    }
    sqlite3_busy_timeout(_db, 2000);
    // The table must exist before the statements below can be prepared. With WAL, NORMAL syncs at
    // checkpoints rather than at each commit, so a power cut may still drop the latest commits.
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=NORMAL;") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);")) {
      Fail("prepare");
      return;
    }
    if (!Prepare(&_upsert,
                 "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;") ||
        !Prepare(&_delete, "DELETE FROM prefs WHERE key = ?1;")) {
      Fail("prepare");
      return;
    }
    sqlite3_stmt* all = nullptr;
    if (!Prepare(&all, "SELECT key, kind, value FROM prefs;")) {
      Fail("read");
      return;
    }
    while (sqlite3_step(all) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
      switch (sqlite3_column_int(all, 1)) {
        case IntValue:
          _values[key] = sqlite3_column_int(all, 2);
          break;
        case FloatValue:
          _values[key] = static_cast<float>(sqlite3_column_double(all, 2));
          break;
        case StringValue: {
          // The value column may hold NULL, and a std::string must not be built from a null
          // pointer.
          const unsigned char* t = sqlite3_column_text(all, 2);
          _values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
          break;
        }
        default:
          // The row stays in the table but not in the map, so HasKey answers false until a Set
          // overwrites it.
          Debug::LogWarning("Preference '{0}' has an unknown kind; ignored", key);
      }
    }
    // SQLite refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(all);
  }

  // The pointer leads into the map: it holds until the key is deleted or the map is cleared, which
  // Ensure does on reopening. Setting other keys does not move it.
  const Value* Find(const std::string& key) {
    Ensure();
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
  }

  void Set(const std::string& key, Value v) {
    Ensure();
    _values[key] = v;
    // Without a database the value is readable for this session, as the map already has it.
    if (!_upsert) return;
    // SQLite rejects new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    sqlite3_bind_text(_upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Kind and value are written together, so a key can change type: SetInt of 3 and then SetFloat
    // of 1.5 leaves kind 1 with 1.5, and GetInt then answers its default.
    if (auto* i = std::get_if<int>(&v)) {
      sqlite3_bind_int(_upsert, 2, IntValue);
      sqlite3_bind_int(_upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
      sqlite3_bind_int(_upsert, 2, FloatValue);
      sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_int(_upsert, 2, StringValue);
      sqlite3_bind_text(_upsert, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(_upsert) != SQLITE_DONE) Debug::LogError("Preferences: saving '{0}' failed: {1}", key, Error());
    sqlite3_reset(_upsert);
  }

  void Delete(const std::string& key) {
    Ensure();
    _values.erase(key);
    if (!_delete) return;
    sqlite3_reset(_delete);
    sqlite3_bind_text(_delete, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(_delete) != SQLITE_DONE) Debug::LogError("Preferences: deleting '{0}' failed: {1}", key, Error());
    sqlite3_reset(_delete);
  }

  void DeleteAll() {
    Ensure();
    _values.clear();
    if (_db && !Exec("DELETE FROM prefs;")) Debug::LogError("Preferences: clearing failed: {0}", Error());
  }

  void Save() {
    Ensure();
    if (!_db) return;
    // A FULL checkpoint waits for writers and older readers within the busy timeout, then copies
    // the whole journal into the file and syncs it. A failure only warns, since the commits remain
    // in the journal.
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK)
      Debug::LogWarning("Preferences: checkpoint failed: {0}", Error());
  }

  // Statements go before the connection they belong to. The map is left as it is, but the next
  // Ensure clears it, so values that never reached the table end there.
  void Close() {
    if (_upsert) sqlite3_finalize(_upsert);
    if (_delete) sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    _opened = false;
  }

 private:
  bool Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool Prepare(sqlite3_stmt** st, const char* sql) {
    return sqlite3_prepare_v2(_db, sql, -1, st, nullptr) == SQLITE_OK;
  }
  std::string Error() const { return _db ? sqlite3_errmsg(_db) : "no database"; }
  // The message is built first, because Error reads it from the connection closed below. _opened
  // stays true, which keeps Ensure from retrying.
  void Fail(const char* what) {
    // The game goes on with the values in memory; nothing read from disk is lost by this.
    Debug::LogError("Preferences: could not {0} {1}: {2}; values are kept for this session only", what, _path.string(),
                    Error());
    if (_upsert) sqlite3_finalize(_upsert);
    if (_delete) sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
  }

  bool _opened = false;
  std::filesystem::path _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  std::map<std::string, Value> _values;
};

Store& S() {
  static Store s;
  return s;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const Value* v = S().Find(key);
  // get_if gives null when the key holds another kind, so a mismatch and a missing key both end in
  // the default.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { S().Set(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const Value* v = S().Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { S().Set(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const Value* v = S().Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { S().Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return S().Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(const std::string& key) { S().Delete(key); }
void PlayerPrefs::DeleteAll() { S().DeleteAll(); }
void PlayerPrefs::Save() { S().Save(); }
void PlayerPrefs::Close() { S().Close(); }

}  // namespace engine
