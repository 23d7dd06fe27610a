/*
 * Sends each log line to stderr when its level is high enough, then to every registered sink
 * whatever the console level is. One mutex guards the sink list and the console output, and sinks
 * are called after it is released. LogCapture is such a sink: it registers itself while alive and
 * keeps its entries under a mutex of its own.
 */
#include "platform/engine/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {
struct SinkEntry {
  int Id;
  Debug::Sink Fn;
};
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> s;
  return s;
}
int g_nextSinkId = 1;
LogLevel InitialLevel() {
  const char* env = std::getenv("GAME_LOG_LEVEL");
  // Unset and unrecognised values both end as Info; the comparison is case-sensitive, so "Warning"
  // gives Info too.
  if (!env) return LogLevel::Info;
  if (!std::strcmp(env, "warning")) return LogLevel::Warning;
  if (!std::strcmp(env, "error")) return LogLevel::Error;
  if (!std::strcmp(env, "none")) return LogLevel::None;
  return LogLevel::Info;
}
LogLevel g_consoleLevel = InitialLevel();
}  // namespace

void Debug::Write(LogLevel level, std::string text) {
  // A copy taken under the lock and called after it: the mutex is not recursive, so a sink that
  // logs, or adds or removes a sink, would deadlock if it were still held.
  std::vector<SinkEntry> sinks;
  {
    std::lock_guard lock(LogMutex());
    // With the console at Error (2), a Warning (1) is not printed but still reaches the sinks.
    if (level >= g_consoleLevel) {
      static const char* prefix[] = {"", "Warning: ", "Error: "};
      std::fprintf(stderr, "%s%s\n", prefix[static_cast<int>(level)], text.c_str());
    }
    sinks = Sinks();
  }
  LogEntry entry{level, std::move(text)};
  for (auto& s : sinks) s.Fn(entry);
}

void Debug::Assert(bool condition, std::string_view message) {
  if (condition) return;
  Write(LogLevel::Error, "Assertion failed: " + std::string(message));
#ifndef NDEBUG
  std::abort();
#endif
}

void Debug::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }
LogLevel Debug::ConsoleLevel() { return g_consoleLevel; }

int Debug::AddSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  int id = g_nextSinkId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Debug::RemoveSink(int id) {
  std::lock_guard lock(LogMutex());
  auto& s = Sinks();
  std::erase_if(s, [id](const SinkEntry& e) { return e.Id == id; });
}

LogCapture::LogCapture() {
  _sinkId = Debug::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(_mutex);
    _entries.push_back(e);
  });
}
LogCapture::~LogCapture() { Debug::RemoveSink(_sinkId); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(_mutex);
  return _entries;
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(_mutex);
  for (auto& e : _entries)
    if (e.Level == level && e.Text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (auto& e : _entries)
    if (e.Text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
