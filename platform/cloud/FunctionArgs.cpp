/*
 * Reads typed members out of a JSON argument record and remembers the first fault. Each typed read
 * goes through Find, checks type and then range, and returns a neutral value (0, false, empty or
 * null) when it fails. Once a fault is recorded, later reads return neutral values too, so the
 * results mean something only after the caller has checked the reader. The reader refers to the
 * record without copying it, so the record must outlive it.
 */
#include "platform/cloud/FunctionArgs.h"

#include <cmath>

#include "platform/cloud/JsonLimits.h"
#include "platform/engine/Numbers.h"

namespace cloud {

bool FunctionArgs::Has(const char* name) const {
  if (!_args.is_object()) return false;
  auto it = _args.find(name);
  return it != _args.end() && !it->is_null();
}

// Returns null after any earlier fault, even when this member is fine, so callers must treat null
// as "already reported" and add nothing.
const engine::Json* FunctionArgs::Find(const char* name) {
  if (!_error.empty()) return nullptr;  // the first fault is the one reported
  if (!Has(name)) {
    Fail(name, "is missing");
    return nullptr;
  }
  return &*_args.find(name);
}

void FunctionArgs::Fail(const char* name, const std::string& why) {
  if (_error.empty()) _error = std::string("argument '") + name + "' " + why;
}

namespace {
std::string Range(int64_t min, int64_t max) { return std::to_string(min) + ".." + std::to_string(max); }
}  // namespace

// A JSON number such as 3.0 is stored as floating point and is refused here, although its value is
// whole.
int64_t FunctionArgs::Int(const char* name, int64_t min, int64_t max) {
  const engine::Json* v = Find(name);
  if (!v) return 0;
  if (!v->is_number_integer()) {
    Fail(name, "must be a whole number");
    return 0;
  }
  // A value above the signed range, such as 9223372036854775808, would turn negative in the
  // conversion below and could then pass a range check, so it is refused first.
  if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    Fail(name, "must be in " + Range(min, max));
    return 0;
  }
  int64_t n = v->get<int64_t>();
  if (n < min || n > max) {
    Fail(name, "must be in " + Range(min, max));
    return 0;
  }
  return n;
}

int64_t FunctionArgs::IntText(const char* name, int64_t min, int64_t max) {
  const engine::Json* v = Find(name);
  if (!v) return 0;
  // The text is parsed into an int, so bounds wider than int do not widen what is accepted.
  int parsed = 0;
  if (!v->is_string() || !engine::TryParseInt(v->get<std::string>(), parsed)) {
    Fail(name, "must be a whole number written as text");
    return 0;
  }
  if (parsed < min || parsed > max) {
    Fail(name, "must be in " + Range(min, max));
    return 0;
  }
  return parsed;
}

double FunctionArgs::Number(const char* name, double min, double max) {
  const engine::Json* v = Find(name);
  if (!v) return 0;
  if (!v->is_number()) {
    Fail(name, "must be a number");
    return 0;
  }
  double d = v->get<double>();
  // NaN compares false with both bounds, so without the finite check it would pass as in range.
  if (!std::isfinite(d) || d < min || d > max) {
    Fail(name, "must be in " + engine::ShortestText(min) + ".." + engine::ShortestText(max));
    return 0;
  }
  return d;
}

bool FunctionArgs::Bool(const char* name) {
  const engine::Json* v = Find(name);
  if (!v) return false;
  if (!v->is_boolean()) {
    Fail(name, "must be true or false");
    return false;
  }
  return v->get<bool>();
}

std::string FunctionArgs::Text(const char* name, size_t minBytes, size_t maxBytes) {
  const engine::Json* v = Find(name);
  if (!v) return {};
  if (!v->is_string()) {
    Fail(name, "must be text");
    return {};
  }
  // The limits count bytes, not characters: "é" in UTF-8 uses two of them. The text is copied only
  // once it has passed.
  const auto& s = v->get_ref<const std::string&>();
  if (s.size() < minBytes || s.size() > maxBytes) {
    Fail(name, "must be " + std::to_string(minBytes) + " to " + std::to_string(maxBytes) + " bytes long");
    return {};
  }
  return s;
}

namespace {
const engine::Json& NoValue() {
  // Static, because Value returns a reference that must stay valid after the call.
  static const engine::Json none;
  return none;
}
}  // namespace

const engine::Json& FunctionArgs::Value(const char* name, size_t maxBytes) {
  const engine::Json* v = Find(name);
  if (!v) return NoValue();
  // Depth comes before size, so a value nested too deeply is refused before its size is worked
  // out.
  if (!JsonLimits::WithinDepth(*v)) {
    Fail(name, "is nested deeper than " + std::to_string(JsonLimits::MaxDepth) + " levels");
    return NoValue();
  }
  if (JsonLimits::DumpedSize(*v) > maxBytes) {
    Fail(name, "is larger than " + std::to_string(maxBytes) + " bytes");
    return NoValue();
  }
  return *v;
}

const engine::Json& FunctionArgs::Value(const char* name, size_t maxBytes, std::string& text) {
  text.clear();
  const engine::Json* v = Find(name);
  if (!v) return NoValue();
  if (!JsonLimits::WithinDepth(*v)) {
    Fail(name, "is nested deeper than " + std::to_string(JsonLimits::MaxDepth) + " levels");
    return NoValue();
  }
  // Serialises once and measures the result; on refusal the text is emptied again, so a caller
  // never sees text belonging to a refused value.
  text = v->dump();
  if (text.size() > maxBytes) {
    text.clear();
    Fail(name, "is larger than " + std::to_string(maxBytes) + " bytes");
    return NoValue();
  }
  return *v;
}

engine::Json FunctionArgs::JsonText(const char* name, size_t maxBytes) {
  std::string text = Text(name, 1, maxBytes);
  // Text returns an empty string after any fault, including one from an earlier member; parsing it
  // would be pointless, and the first fault stands. An empty document is already refused by the
  // minimum of 1.
  if (!_error.empty()) return {};
  std::string why;
  auto parsed = JsonLimits::Parse(text, &why);
  if (!parsed) {
    Fail(name, "is " + why);
    return {};
  }
  return std::move(*parsed);
}

}  // namespace cloud
