#pragma once
// Every message of the sound library goes through here, filtered by the settings' log level.
#include <string>

#include "sound/sonvale/SonvaleTypes.h"

namespace Orbelwick::Sonvale::Helpers {

class LogWrapper {
 public:
  static void Log(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  // The level in force (the settings' AudioService.LogInfo once they are loaded).
  static SonvaleLogInfo Level() { return _level; }
  static void SetLevel(SonvaleLogInfo level) { _level = level; }
  static bool Shows(SonvaleLogInfo call, SonvaleLogInfo level);

 private:
  static inline SonvaleLogInfo _level = SonvaleLogInfo::WARN;
};

}  // namespace Orbelwick::Sonvale::Helpers
