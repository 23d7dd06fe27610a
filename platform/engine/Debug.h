#pragma once
// Logging with "{0}" placeholders. Texts are kept exactly, colour tags included.
#include <fmt/format.h>

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

struct LogEntry {
  LogLevel Level;
  std::string Text;
};

class Debug {
 public:
  template <class... Args>
  static void Log(std::string_view format, const Args&... args) {
    Write(LogLevel::Info, Format(format, args...));
  }
  template <class... Args>
  static void LogWarning(std::string_view format, const Args&... args) {
    Write(LogLevel::Warning, Format(format, args...));
  }
  template <class... Args>
  static void LogError(std::string_view format, const Args&... args) {
    Write(LogLevel::Error, Format(format, args...));
  }
  static void LogException(const std::exception& e) { Write(LogLevel::Error, std::string("Exception: ") + e.what()); }

  // A broken invariant of our own code: logged as an error and, in debug builds, aborts.
  static void Assert(bool condition, std::string_view message);

  static void Write(LogLevel level, std::string text);

  // Console output goes to stderr from this level up (Info by default; GAME_LOG_LEVEL overrides).
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();

  using Sink = std::function<void(const LogEntry&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return std::string(format);
    } else {
      try {
        return fmt::format(fmt::runtime(format), args...);
      } catch (const fmt::format_error&) {
        // A text from data with bad placeholders is shown as it is rather than lost.
        return std::string(format);
      }
    }
  }
};

// Records every log line while alive; tests read it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // A copy: worker threads (in-process servers) may log while a test reads.
  std::vector<LogEntry> Entries() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  std::vector<LogEntry> _entries;
  int _sinkId = 0;
};

}  // namespace engine
