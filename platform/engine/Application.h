#pragma once
// App-wide paths and settings. Settings come from, in order: values set in code (tests), the
// environment (GAME_<KEY>, upper-cased, dots as underscores), settings.json in the data directory,
// then the caller's default. Secret settings are never logged.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What the device says about its network: no route, a route over carrier data, or over a local network.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Application {
 public:
  // Where the player's local files live (preferences, the local cloud, analytics sink).
  static const std::filesystem::path& DataPath();
  static void SetDataPath(const std::filesystem::path& path);
  // The content/ folder of authored data.
  static const std::filesystem::path& ContentPath();
  static void SetContentPath(const std::filesystem::path& path);

  static std::string Version() { return _version; }
  static void SetVersion(std::string v) { _version = std::move(v); }
  static int TargetFrameRate() { return _targetFrameRate; }
  static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  // Headless there is no radio: the value is whatever start-up or a test set (a local network by default).
  static NetworkReachability InternetReachability() { return _reachability; }
  static void SetInternetReachability(NetworkReachability r) { _reachability = r; }
  // Asks the main loop to stop after this frame.
  static void Quit() { _quitRequested = true; }
  static bool QuitRequested() { return _quitRequested; }
  static void ClearQuit() { _quitRequested = false; }

 private:
  static inline std::string _version = "1.0.0";
  static inline int _targetFrameRate = -1;
  static inline bool _quitRequested = false;
  static inline NetworkReachability _reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class Settings {
 public:
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static int GetInt(const std::string& key, int defaultValue);
  static double GetDouble(const std::string& key, double defaultValue);
  static bool GetBool(const std::string& key, bool defaultValue);
  static std::optional<std::string> Find(const std::string& key);
  static void Set(const std::string& key, const std::string& value);
  static void Clear();
  // Drops the cached settings.json so the next read sees the file again.
  static void Reload();
};

}  // namespace engine
