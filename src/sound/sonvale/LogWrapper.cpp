/*
 * Tests each message's kind against one static level and hands it to the engine's log when Shows
 * agrees; otherwise it is dropped without trace. A level change applies to later messages from all
 * callers.
 */
#include "sound/sonvale/LogWrapper.h"

#include "platform/engine/Debug.h"

namespace Orbelwick::Sonvale::Helpers {

// `call` is the kind of message: DEBUG for Log, WARN for Warning, ERROR for Error.
bool LogWrapper::Shows(SonvaleLogInfo call, SonvaleLogInfo level) {
  switch (call) {
    case SonvaleLogInfo::DEBUG:
      return level == SonvaleLogInfo::VERBOSE || level == SonvaleLogInfo::DEBUG;
    case SonvaleLogInfo::WARN:
      // With the level at WARN, a Warning is written while a Log message is dropped.
      return level == SonvaleLogInfo::VERBOSE || level == SonvaleLogInfo::DEBUG || level == SonvaleLogInfo::WARN;
    case SonvaleLogInfo::ERROR:
      return level == SonvaleLogInfo::VERBOSE || level == SonvaleLogInfo::ERROR;
    // Any other kind, such as VERBOSE passed as the call, shows at no level.
    default:
      return false;
  }
}

void LogWrapper::Log(const std::string& message) {
  if (Shows(SonvaleLogInfo::DEBUG, _level)) engine::Debug::Write(engine::LogLevel::Info, message);
}

void LogWrapper::Warning(const std::string& message) {
  if (Shows(SonvaleLogInfo::WARN, _level)) engine::Debug::Write(engine::LogLevel::Warning, message);
}

void LogWrapper::Error(const std::string& message) {
  if (Shows(SonvaleLogInfo::ERROR, _level)) engine::Debug::Write(engine::LogLevel::Error, message);
}

}  // namespace Orbelwick::Sonvale::Helpers
