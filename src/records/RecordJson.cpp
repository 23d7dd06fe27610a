/*
 * Checks that a parsed record survived the trip into its C++ type without loss, and converts the
 * bare-number and flag-list forms. ReadsBackExactly takes each member of the input and compares it
 * with the same member of the rewritten record through SameValue, which goes through arrays
 * element by element and returns to ReadsBackExactly for nested objects. Numbers end up in
 * SameNumber. No state is kept between calls.
 */
#include "records/RecordJson.h"

#include <cmath>

#include "platform/engine/Debug.h"

namespace {

bool SameNumber(const engine::Json& a, const engine::Json& b) {
  // Integers are compared as integers because a double cannot tell large neighbours apart:
  // 9007199254740993 would equal 9007199254740992.
  if (a.is_number_integer() && b.is_number_integer()) return a.get<long long>() == b.get<long long>();
  if (a.is_number_unsigned() || b.is_number_unsigned()) {
    if (a.is_number_integer() && b.is_number_integer()) return a.get<long long>() == b.get<long long>();
  }
  // The tolerance is relative above 1 and absolute below it: for x = 1000 a gap up to 0.001
  // passes, for x = 0.1 a gap up to 0.000001.
  double x = a.get<double>(), y = b.get<double>();
  if (std::isnan(x) || std::isnan(y)) return false;
  // Floats are written in their shortest form; a stored double reads back within float precision.
  return std::fabs(x - y) <= 1e-6 * std::fmax(1.0, std::fabs(x));
}

bool SameValue(const engine::Json& in, const engine::Json& out) {
  // A number or a flag cannot express null, so reading null into one would turn it into a value
  // such as 0 and is refused.
  if (in.is_null()) return !out.is_number() && !out.is_boolean();
  if (in.is_boolean()) {
    if (out.is_boolean()) return in.get<bool>() == out.get<bool>();
    return false;
  }
  if (in.is_number()) {
    if (out.is_number()) return SameNumber(in, out);
    if (out.is_boolean()) {
      // 0 and 1 for a flag read as false and true.
      if (!in.is_number_integer()) return false;
      long long v = in.get<long long>();
      return (v == 0 && !out.get<bool>()) || (v == 1 && out.get<bool>());
    }
    return false;
  }
  if (in.is_string()) {
    if (out.is_string()) return in.get<std::string>() == out.get<std::string>();
    // A number stored as text matches when it parses to the same value: "12" against 12 passes,
    // "abc" does not.
    if (out.is_number()) {
      double d = 0;
      return engine::TryParseDouble(in.get<std::string>(), d) && SameNumber(engine::Json(d), out);
    }
    return false;
  }
  if (in.is_array()) {
    // Sizes must agree first, since the loop indexes both arrays by the input's length.
    if (!out.is_array() || in.size() != out.size()) return false;
    for (size_t i = 0; i < in.size(); ++i)
      if (!SameValue(in[i], out[i])) return false;
    return true;
  }
  if (in.is_object()) return out.is_object() && RecordJson::ReadsBackExactly(in, out);
  return false;
}

}  // namespace

// Only the input's members are walked, so a member that the record adds by default does not count
// as a difference: {"a":1} against {"a":1,"b":0} passes.
bool RecordJson::ReadsBackExactly(const engine::Json& input, const engine::Json& written) {
  if (!input.is_object() || !written.is_object()) return false;
  for (auto it = input.begin(); it != input.end(); ++it) {
    auto w = written.find(it.key());
    if (w == written.end()) continue;  // a member this version does not know
    if (!SameValue(it.value(), *w)) return false;
  }
  return true;
}

std::optional<float> RecordJson::ParseNumber(const std::string& text, std::string_view key) {
  auto j = engine::json::Parse(text);
  if (!j || !j->is_number()) {
    LogUnreadable(key, "not a number");
    return std::nullopt;
  }
  double d = j->get<double>();
  // The limit lies below the largest float (about 3.4e38), so the cast at the end cannot overflow.
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
    LogUnreadable(key, "out of range");
    return std::nullopt;
  }
  return static_cast<float>(d);
}

engine::Json RecordJson::NumberToJson(float value) {
  // Below 9.0e15 the value fits a long long, so 5.0 becomes 5; 2.5, infinities and NaN take the
  // generic writer.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
    return engine::Json(static_cast<long long>(value));
  return engine::json::WriteValue(value);
}

engine::Json RecordJson::WriteBoolList(const std::optional<std::vector<bool>>& list) {
  // An absent list stays null, distinct from an empty one, which becomes [].
  if (!list) return engine::Json(nullptr);
  engine::Json a = engine::Json::array();
  for (bool b : *list) a.push_back(b);
  return a;
}

void RecordJson::LogUnreadable(std::string_view key, std::string_view why) {
  engine::Debug::LogError("Cloud record {0} could not be read: {1}", key, why);
}
