/*
 * Converts numbers to and from text, with parsers that accept spaces or tabs around the number but
 * require everything between to be consumed.
 */
#include "platform/engine/Numbers.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace engine {

std::string FormatNumber(double v, int decimals) {
  if (decimals < 0) return ShortestText(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string ShortestText(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ShortestText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool TryParseDouble(const std::string& text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  // from_chars does not accept a leading plus, so it is skipped here.
  if (b < e && *b == '+') ++b;
  double v = 0;
  auto r = std::from_chars(b, e, v);
  // Leaves out untouched on failure; "1.5x" fails because parsing stops before the end.
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

bool TryParseInt(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  if (b < e && *b == '+') ++b;
  int v = 0;
  auto r = std::from_chars(b, e, v);
  // Rejects values outside int's range as well as "12.5", where parsing stops at the point.
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

}  // namespace engine
