/*
 * Holds the data and content paths and answers settings from layered sources. The typed getters
 * convert the text that Settings::Find returns and use the caller's default when there is none.
 * Environment answers and the parsed file are cached until Reload or Clear, and one mutex guards
 * them together with the overrides.
 */
#include "platform/engine/Application.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/engine/Debug.h"

namespace engine {
namespace {
std::filesystem::path& DataPathRef() {
  // Worked out once, on first use; a later change of the variable has no effect on it.
  static std::filesystem::path p = [] {
    if (const char* env = std::getenv("GAME_DATA_DIR")) return std::filesystem::path(env);
    return std::filesystem::current_path() / "data";
  }();
  return p;
}
std::filesystem::path& ContentPathRef() {
  static std::filesystem::path p = [] {
    if (const char* env = std::getenv("GAME_CONTENT_DIR")) return std::filesystem::path(env);
#ifdef GAME_SOURCE_DIR
    return std::filesystem::path(GAME_SOURCE_DIR) / "content";
#else
    return std::filesystem::current_path() / "content";
#endif
  }();
  return p;
}
std::mutex g_settingsMutex;
std::map<std::string, std::string> g_overrides;
// The environment's answer per key: the server asks for the same settings on every call, and each
// ask built the variable's name and scanned the environment.
std::map<std::string, std::optional<std::string>, std::less<>> g_environment;
std::optional<nlohmann::json> g_file;

// The caller holds g_settingsMutex, as Find does, because the first call fills g_file.
const nlohmann::json& FileSettings() {
  if (!g_file) {
    // Filled with an empty object first, so a missing or malformed file is not opened again at
    // each lookup.
    g_file = nlohmann::json::object();
    auto path = DataPathRef() / "settings.json";
    std::ifstream in(path);
    if (in) {
      try {
        auto j = nlohmann::json::parse(in);
        if (j.is_object())
          g_file = std::move(j);
        else
          Debug::LogWarning("settings.json is not an object; ignored");
      } catch (const std::exception&) {
        Debug::LogWarning("settings.json could not be parsed; ignored");
      }
    }
  }
  return *g_file;
}
// The key net.retry-count becomes GAME_NET_RETRY_COUNT.
std::string EnvName(const std::string& key) {
  std::string s = "GAME_";
  for (char c : key) s += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

const std::filesystem::path& Application::DataPath() { return DataPathRef(); }
void Application::SetDataPath(const std::filesystem::path& path) {
  DataPathRef() = path;
  // The cached file came from the old directory.
  Settings::Reload();
}
const std::filesystem::path& Application::ContentPath() { return ContentPathRef(); }
void Application::SetContentPath(const std::filesystem::path& path) { ContentPathRef() = path; }

std::optional<std::string> Settings::Find(const std::string& key) {
  std::lock_guard lock(g_settingsMutex);
  if (auto it = g_overrides.find(key); it != g_overrides.end()) return it->second;
  auto env = g_environment.find(key);
  if (env == g_environment.end()) {
    const char* value = std::getenv(EnvName(key).c_str());
    // An unset variable is cached too, as nullopt, so it is not asked for again.
    env = g_environment.emplace(key, value ? std::optional<std::string>(value) : std::nullopt).first;
  }
  if (env->second) return env->second;
  const auto& f = FileSettings();
  // The whole key, dots included, names one top-level member of the file.
  if (auto it = f.find(key); it != f.end()) {
    if (it->is_string()) return it->get<std::string>();
    // Other JSON values become their text, such as 30 or true, which the typed getters then parse.
    return it->dump();
  }
  return std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = Find(key);
  return v ? *v : defaultValue;
}
int Settings::GetInt(const std::string& key, int defaultValue) {
  auto v = Find(key);
  if (!v) return defaultValue;
  try {
    // Throws on text that does not begin with a number and on overflow; both end in the default.
    return std::stoi(*v);
  } catch (const std::exception&) {
    Debug::LogWarning("Setting {0} is not an integer; using {1}", key, defaultValue);
    return defaultValue;
  }
}
double Settings::GetDouble(const std::string& key, double defaultValue) {
  auto v = Find(key);
  if (!v) return defaultValue;
  try {
    return std::stod(*v);
  } catch (const std::exception&) {
    Debug::LogWarning("Setting {0} is not a number; using {1}", key, defaultValue);
    return defaultValue;
  }
}
bool Settings::GetBool(const std::string& key, bool defaultValue) {
  auto v = Find(key);
  if (!v) return defaultValue;
  // Any other text is false, even when the default is true; the default is only for a key found
  // nowhere.
  return *v == "1" || *v == "true" || *v == "True" || *v == "yes";
}
void Settings::Set(const std::string& key, const std::string& value) {
  std::lock_guard lock(g_settingsMutex);
  g_overrides[key] = value;
}
void Settings::Clear() {
  std::lock_guard lock(g_settingsMutex);
  g_overrides.clear();
  g_file.reset();
  g_environment.clear();
}
void Settings::Reload() {
  // Overrides set in code survive here, while Clear drops them as well.
  std::lock_guard lock(g_settingsMutex);
  g_file.reset();
  g_environment.clear();
}

}  // namespace engine
