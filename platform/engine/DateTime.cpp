/*
 * Converts between milliseconds since 1970 and calendar fields, and formats and parses dates. Each
 * field getter floors the millisecond count to whole units, and the date getters then run the day
 * number through CivilFromDays. The current time is a pinned start plus the engine time elapsed
 * since, so after the first reading it follows the engine clock rather than the system clock.
 * Parse checks the parts before FromParts, which does no checking itself.
 */
#include "platform/engine/DateTime.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/engine/Time.h"

namespace engine {
namespace {
// Days from civil, proleptic Gregorian (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes year 1969, era 4, day 135080 of the era; 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // The offset makes the division round down for negative days, as eras must.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year within the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
// Rounds toward negative infinity where C++ division rounds toward zero: -1 over 1000 gives -1,
// which keeps times before 1970 in the right second and day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool g_startPinned = false;
DateTime g_start;
double g_startEngineTime = 0;

bool ValidParts(int y, int mo, int d, int h, int mi, int s) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February gains a day in leap years: 2000 is one, 1900 is not.
  int maxd = mdays[mo - 1] + (mo == 2 && leap ? 1 : 0);
  return d <= maxd;
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL);
}

DateTime DateTime::UtcNow() {
  // The system clock is read once; ResetUtcStart makes the next call read it again.
  if (!g_startPinned) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    g_start = DateTime(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    g_startEngineTime = Time::UnscaledTime();
    g_startPinned = true;
  }
  return g_start.AddSeconds(Time::UnscaledTime() - g_startEngineTime);
}

void DateTime::SetUtcStart(DateTime start) {
  g_start = start;
  // Engine time is captured with the start, so the clock reads exactly the given start at this
  // moment.
  g_startEngineTime = Time::UnscaledTime();
  g_startPinned = true;
}
void DateTime::ResetUtcStart() { g_startPinned = false; }

int64_t DateTime::UnixSeconds() const { return FloorDiv(_ms, 1000); }
int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(_ms, 86400000), y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(_ms, 86400000), y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(_ms, 86400000), y, m, d);
  return d;
}
// Whole hours minus the hours of whole days, both floored: 1 ms before 1970 gives -1 + 24 = 23.
int DateTime::Hour() const { return static_cast<int>(FloorDiv(_ms, 3600000) - FloorDiv(_ms, 86400000) * 24); }
int DateTime::Minute() const { return static_cast<int>(FloorDiv(_ms, 60000) - FloorDiv(_ms, 3600000) * 60); }
int DateTime::Second() const { return static_cast<int>(FloorDiv(_ms, 1000) - FloorDiv(_ms, 60000) * 60); }
int DateTime::DayOfWeek() const {
  int64_t days = FloorDiv(_ms, 86400000);
  // Sunday is 0. Adding 11 keeps the sum positive for earlier days: day 0 gives 4, day -1 gives 3.
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}
DateTime DateTime::Date() const { return DateTime(FloorDiv(_ms, 86400000) * 86400000); }

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return buf;
}
std::string DateTime::ToDateString() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), Day());
  return buf;
}

std::string DateTime::ToGeneralString() const {
  int h = Hour();
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  int h12 = h % 12 == 0 ? 12 : h % 12;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", Month(), Day(), Year(), h12, Minute(), Second(),
                h < 12 ? "AM" : "PM");
  return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
  const char* t = text.c_str();
  while (*t == ' ') ++t;
  std::string rest;
  // The count stored by %n is not part of the result, so 3 means all three numbers were read; it
  // marks where the rest begins.
  if (std::sscanf(t, "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3) {
    const char* p = t + n;
    if (*p == ' ' || *p == 'T') {
      int n2 = 0;
      if (std::sscanf(p + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &n2) != 3) return std::nullopt;
      p += 1 + n2;
      int ms = 0;
      if (*p == '.') {
        ++p;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
          // Digits past the third are read but dropped, so .1239 gives 123 ms.
          if (digits < 3) ms = ms * 10 + (*p - '0');
          ++digits;
          ++p;
        }
        // Short fractions are padded to milliseconds: .5 becomes 500.
        for (; digits < 3; ++digits) ms *= 10;
      }
      if (*p == 'Z') ++p;
      while (*p == ' ') ++p;
      if (*p != '\0') return std::nullopt;
      // Without this check a date such as 30 February would roll over into March.
      if (!ValidParts(y, mo, d, h, mi, s)) return std::nullopt;
      return FromParts(y, mo, d, h, mi, s).AddSeconds(ms / 1000.0);
    }
    while (*p == ' ') ++p;
    if (*p != '\0' || !ValidParts(y, mo, d, 0, 0, 0)) return std::nullopt;
    return FromParts(y, mo, d);
  }
  char ampm[3] = {0};
  if (std::sscanf(t, "%2d/%2d/%4d %2d:%2d:%2d %2s%n", &mo, &d, &y, &h, &mi, &s, ampm, &n) == 7) {
    if (h < 1 || h > 12) return std::nullopt;
    bool pm = !std::strcmp(ampm, "PM");
    if (!pm && std::strcmp(ampm, "AM") != 0) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    h = h % 12 + (pm ? 12 : 0);
    if (!ValidParts(y, mo, d, h, mi, s)) return std::nullopt;
    return FromParts(y, mo, d, h, mi, s);
  }
  return std::nullopt;
}

}  // namespace engine
