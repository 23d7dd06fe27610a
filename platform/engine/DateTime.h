#pragma once
// UTC time as the game stores it: "yyyy-MM-dd HH:mm:ss" (and "yyyy-MM-dd" for dates), "en-US".
// UtcNow follows the engine's real-time clock from a start instant, so tests control it.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct TimeSpan {
  int64_t Milliseconds = 0;
  static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * 1000.0)}; }
  double TotalSeconds() const { return Milliseconds / 1000.0; }
  double TotalMinutes() const { return Milliseconds / 60000.0; }
  double TotalHours() const { return Milliseconds / 3600000.0; }
  double TotalDays() const { return Milliseconds / 86400000.0; }
  int Days() const { return static_cast<int>(Milliseconds / 86400000); }
  int Hours() const { return static_cast<int>((Milliseconds / 3600000) % 24); }
  int Minutes() const { return static_cast<int>((Milliseconds / 60000) % 60); }
  int Seconds() const { return static_cast<int>((Milliseconds / 1000) % 60); }
  auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
 public:
  DateTime() = default;
  static DateTime FromUnixMilliseconds(int64_t ms) { return DateTime(ms); }
  static DateTime FromUnixSeconds(int64_t s) { return DateTime(s * 1000); }
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime MinValue() { return DateTime(-62135596800000LL); }  // 0001-01-01 00:00:00

  // Now, on the engine clock: the start instant plus the real time the engine has run.
  static DateTime UtcNow();
  // Pins the start instant (tests); wall time is used until this is called.
  static void SetUtcStart(DateTime start);
  static void ResetUtcStart();

  int64_t UnixMilliseconds() const { return _ms; }
  int64_t UnixSeconds() const;
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 0 = Sunday
  DateTime Date() const;

  DateTime AddSeconds(double s) const { return DateTime(_ms + static_cast<int64_t>(s * 1000.0)); }
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  TimeSpan operator-(const DateTime& o) const { return {_ms - o._ms}; }
  DateTime operator+(const TimeSpan& t) const { return DateTime(_ms + t.Milliseconds); }
  auto operator<=>(const DateTime&) const = default;

  // "yyyy-MM-dd HH:mm:ss"
  std::string ToString() const;
  // "yyyy-MM-dd"
  std::string ToDateString() const;
  // The en-US general form "M/d/yyyy h:mm:ss AM".
  std::string ToGeneralString() const;
  // Accepts "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss[.fff][Z]", "yyyy-MM-dd" and the en-US general
  // form "M/d/yyyy h:mm:ss AM".
  static std::optional<DateTime> Parse(const std::string& text);

 private:
  explicit DateTime(int64_t ms) : _ms(ms) {}
  int64_t _ms = 0;
};

}  // namespace engine
