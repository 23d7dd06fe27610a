#pragma once
// Local preferences: int, float and string values by key, in a SQLite file ("prefs.db", WAL) in the
// data directory. Every Set is written through at once (its own transaction), so a process that is
// killed afterwards loses nothing; Save also checkpoints the journal into the file. A key holds one
// kind of value: reading it as another kind gives the default. When the data directory changes the
// store is reopened there. Keys and values only ever travel as bound parameters.
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  // Closes the file (Engine::Reset, shutdown); the next call opens it again.
  static void Close();
};

}  // namespace engine
