#pragma once
// The device store for the preference keys that hold tokens: a separate file in the data directory
// that only the owning user may read or write (mode 0600), written through at once with bound
// parameters. Values are never logged.
#include <optional>
#include <string>

class ProtectedPrefsStore {
 public:
  static std::optional<std::string> Get(const std::string& key);
  static void Set(const std::string& key, const std::string& value);
  static bool Has(const std::string& key);
  static void Delete(const std::string& key);
  static void DeleteAll();
  // Closes the file (tests switch data directories); the next call opens it again.
  static void Close();

  static constexpr const char* FileName = "prefs_protected.db";
};
