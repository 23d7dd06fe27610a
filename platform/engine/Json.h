/*
 * Converts C++ values to and from JSON by choosing a branch on the value's type at compile time.
 * ReadValue and WriteValue call themselves for the items of lists, maps and optionals, and hand
 * records to the ReadRecord and WriteRecord friends that GAME_JSON_RECORD generates; those go back
 * through ReadField and WriteValue for each member. A failed read travels up as false until
 * ReadField logs it and keeps that one member's default, or until FromJsonText reports it for the
 * whole text. The macros at the end expand a field list into one call per field.
 */
#pragma once
// Records mapped to JSON by field name, tolerant on read:
//   - a missing member keeps the field's default; unknown members are ignored;
//   - null for text, lists and objects keeps the default;
//   - an enum reads from its number or its name (when the enum has a name table);
//   - a member of the wrong type keeps the default and is logged with its name.
// On write, members go out in declaration order (ordered_json), floats in their shortest exact form,
// enums as numbers.
//
//   struct HeroRecord { int Level = 1; std::string Name; GAME_JSON_RECORD(HeroRecord, Level, Name) };
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Name tables for enums whose names travel (quest texts, analytics, remote payloads).
template <class E>
struct EnumNames {
  // Without a table the enum functions below compile their name lookup away and work with numbers
  // alone.
  static constexpr bool Defined = false;
};
// Specializes the template by its qualified name, so use it at global scope and before any code
// that converts E. The arguments are brace pairs of value and name; their commas pass through
// __VA_ARGS__ unchanged.
#define GAME_ENUM_NAMES(E, ...)                                              \
  template <>                                                                \
  struct engine::EnumNames<E> {                                              \
    static constexpr bool Defined = true;                                    \
    static const std::vector<std::pair<E, const char*>>& Table() {           \
      static const std::vector<std::pair<E, const char*>> t = {__VA_ARGS__}; \
      return t;                                                              \
    }                                                                        \
  };

// The first entry with the value wins, so when two names share a value the order of the table
// decides which is written. A value without an entry comes out as its number, which EnumFromString
// accepts when it fits an int.
template <class E>
std::string EnumToString(E v) {
  if constexpr (EnumNames<E>::Defined) {
    for (auto& [e, n] : EnumNames<E>::Table())
      if (e == v) return n;
  }
  return std::to_string(static_cast<long long>(v));
}
// Names are tried before numbers and must match exactly, including case. A number is cast without
// checking that the enum declares it, so callers may receive a value outside the named ones.
template <class E>
std::optional<E> EnumFromString(std::string_view s) {
  if constexpr (EnumNames<E>::Defined) {
    for (auto& [e, n] : EnumNames<E>::Table())
      if (s == n) return e;
  }
  int v = 0;
  if (TryParseInt(std::string(s), v)) return static_cast<E>(v);
  return std::nullopt;
}

namespace json {

// Reads one value tolerantly; false (value untouched) when the JSON does not fit.
template <class T>
bool ReadValue(const Json& j, T& out);

// These traits recognize a whole family of types through partial specialization, which a plain
// is_same test cannot do.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// Only maps with std::string keys match, since JSON keys are text. A map with another key type
// would fall through to the record branch and fail to compile there.
template <class T>
struct IsMap : std::false_type {};
template <class V, class C, class A>
struct IsMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The order of the branches matters: bool is also an integral type and has to be caught first, and
// the record branch takes whatever is left. Each branch fills out only once the value is known to
// fit, which is what lets callers keep a default after false.
template <class T>
bool ReadValue(const Json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean())
      out = j.get<bool>();
    else if (j.is_number_integer())
      out = j.get<long long>() != 0;
    else
      return false;
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    // Whole numbers only: 2 is taken, while 2.0 is stored as a float and refused.
    if (j.is_number_integer()) {
      out = static_cast<T>(j.get<long long>());
      return true;
    }
    if (j.is_string()) {
      if (auto e = EnumFromString<T>(j.get<std::string>())) {
        out = *e;
        return true;
      }
    }
    return false;
  } else if constexpr (std::is_integral_v<T>) {
    // Out-of-range numbers keep the default rather than wrap.
    auto fits = [](long double v) {
      // Compared in a wider type before the cast. For a uint8_t field the range is 0 to 255, so
      // 300 and -1 are both refused instead of becoming 44 and 255.
      return v >= static_cast<long double>(std::numeric_limits<T>::min()) &&
             v <= static_cast<long double>(std::numeric_limits<T>::max());
    };
    // Has to come before the signed test, because is_number_integer is also true for unsigned
    // values, and one above the long long maximum would turn negative there.
    if (j.is_number_unsigned()) {
      auto u = j.get<unsigned long long>();
      if (!fits(static_cast<long double>(u))) return false;
      out = static_cast<T>(u);
      return true;
    }
    if (j.is_number_integer()) {
      auto v = j.get<long long>();
      if (!fits(static_cast<long double>(v))) return false;
      out = static_cast<T>(v);
      return true;
    }
    if (j.is_number_float()) {
      // Whole numbers written as floats ("3.0") still read.
      double d = j.get<double>();
      if (!std::isfinite(d) || d != std::trunc(d) || !fits(static_cast<long double>(d))) return false;
      out = static_cast<T>(d);
      return true;
    }
    if (j.is_string()) {
      // Text is parsed as an int whatever T is, so a wider field takes from text only what an int
      // can hold.
      int v = 0;
      if (!TryParseInt(j.get<std::string>(), v) || !fits(static_cast<long double>(v))) return false;
      out = static_cast<T>(v);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    // Numeric text is accepted as well as numbers; the range check below then applies to both.
    double v = 0;
    if (j.is_number())
      v = j.get<double>();
    else if (!j.is_string() || !TryParseDouble(j.get<std::string>(), v))
      return false;
    // Text may say "nan" or a number too large for the field: keep the default.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) return true;  // keeps the default
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
  } else if constexpr (IsOptional<T>::value) {
    // Unlike text, lists and records, null here is a real value: it empties the optional instead
    // of keeping the default, and matches what WriteValue emits for an empty one.
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v{};
    if (!ReadValue(j, v)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (j.is_null()) return true;
    if (!j.is_array()) return false;
    // Built aside and moved in at the end, so a failure halfway leaves the old list whole.
    T result;
    result.reserve(j.size());
    for (auto& item : j) {
      typename T::value_type v{};
      // One unfit item refuses the whole list: [1, true, 3] for a vector of int returns false. A
      // null item in a list of strings is no failure and becomes an empty string.
      if (!ReadValue(item, v)) return false;
      result.push_back(std::move(v));
    }
    out = std::move(result);
    return true;
  } else if constexpr (IsMap<T>::value) {
    if (j.is_null()) return true;
    if (!j.is_object()) return false;
    // The same all-or-nothing rule as for lists: one unfit value drops the whole map.
    T result;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type v{};
      if (!ReadValue(it.value(), v)) return false;
      result.emplace(it.key(), std::move(v));
    }
    out = std::move(result);
    return true;
  } else if constexpr (std::is_same_v<T, Json>) {
    // Raw JSON takes any value as it is, null included.
    out = j;
    return true;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    // The two JSON types differ in how they store objects, so the value crosses over as text. The
    // plain type sorts its keys, and the member order is lost.
    out = nlohmann::json::parse(j.dump());
    return true;
  } else {
    // A record: reads member by member.
    if (j.is_null()) return true;
    if (!j.is_object()) return false;
    // Found through the argument's type when the template is instantiated, so the friend inside
    // the struct is enough. It returns nothing: an unfit member is logged by ReadField, and the
    // record still counts as read.
    ReadRecord(j, out);
    return true;
  }
}

// A missing member is passed over silently, but a null for a number, bool or enum does not fit and
// is logged.
template <class T>
void ReadField(const Json& j, const char* name, T& field) {
  auto it = j.find(name);
  if (it == j.end()) return;
  if (!ReadValue(*it, field)) Debug::LogWarning("JSON member '{0}' has an unexpected form; default kept", name);
}

// Mirrors the branches of ReadValue; a type added to one needs its counterpart in the other to
// survive a round trip.
template <class T>
Json WriteValue(const T& v) {
  if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<long long>(v));
  } else if constexpr (std::is_same_v<T, float>) {
    // Shortest text that reads back as the same float, so 0.1f is written 0.1.
    double d = 0;
    // Going through text avoids a direct cast to double, which would expose the float's rounding
    // and write 0.1f as 0.10000000149011612.
    TryParseDouble(ShortestText(v), d);
    return Json(d);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return Json(v);
  } else if constexpr (IsOptional<T>::value) {
    return v ? WriteValue(*v) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    // Reserves on the underlying array so that long lists do not move their items repeatedly while
    // growing.
    a.get_ref<Json::array_t&>().reserve(v.size());
    for (auto& item : v) a.push_back(WriteValue(item));
    return a;
  } else if constexpr (IsMap<T>::value) {
    Json o = Json::object();
    // Members go out in the map's own key order.
    for (auto& [k, item] : v) o[k] = WriteValue(item);
    return o;
  } else if constexpr (std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return Json::parse(v.dump());
  } else {
    // Has to be an object already, because the generated WriteRecord reserves space only when
    // is_object() holds.
    Json o = Json::object();
    WriteRecord(o, v);
    return o;
  }
}

// Text helpers.
template <class T>
std::string ToJsonText(const T& v) {
  return WriteValue(v).dump();
}
// False (value untouched) on malformed text or a top-level mismatch; logs with `what`.
template <class T>
bool FromJsonText(const std::string& text, T& out, std::string_view what = "record") {
  // The false turns exceptions off: malformed text yields a discarded value, which has to be
  // tested before use.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Debug::LogWarning("{0} is not valid JSON", what);
    return false;
  }
  // For a record this fails only when the top level is neither an object nor null. "[]" gives
  // false, "null" gives true with out unchanged, and a single unfit member gives true with a
  // warning.
  if (!ReadValue(j, out)) {
    Debug::LogWarning("{0} does not have the expected form", what);
    return false;
  }
  return true;
}
// The text "null" is valid and returns a Json holding null, not an empty optional.
inline std::optional<Json> Parse(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace json
}  // namespace engine

// The field list, in declaration order, of a record. Place inside the struct.
#define GAME_JSON_FE_1(M, a) M(a)
// The preprocessor does not expand a macro inside itself, so each length has its own step that
// handles one field and passes the rest down. FE_3(M, a, b, c) becomes M(a) FE_2(M, b, c) and ends
// as M(a) M(b) M(c), which keeps declaration order.
#define GAME_JSON_FE_2(M, a, ...) M(a) GAME_JSON_FE_1(M, __VA_ARGS__)
#define GAME_JSON_FE_3(M, a, ...) M(a) GAME_JSON_FE_2(M, __VA_ARGS__)
#define GAME_JSON_FE_4(M, a, ...) M(a) GAME_JSON_FE_3(M, __VA_ARGS__)
#define GAME_JSON_FE_5(M, a, ...) M(a) GAME_JSON_FE_4(M, __VA_ARGS__)
#define GAME_JSON_FE_6(M, a, ...) M(a) GAME_JSON_FE_5(M, __VA_ARGS__)
#define GAME_JSON_FE_7(M, a, ...) M(a) GAME_JSON_FE_6(M, __VA_ARGS__)
#define GAME_JSON_FE_8(M, a, ...) M(a) GAME_JSON_FE_7(M, __VA_ARGS__)
#define GAME_JSON_FE_9(M, a, ...) M(a) GAME_JSON_FE_8(M, __VA_ARGS__)
#define GAME_JSON_FE_10(M, a, ...) M(a) GAME_JSON_FE_9(M, __VA_ARGS__)
#define GAME_JSON_FE_11(M, a, ...) M(a) GAME_JSON_FE_10(M, __VA_ARGS__)
#define GAME_JSON_FE_12(M, a, ...) M(a) GAME_JSON_FE_11(M, __VA_ARGS__)
#define GAME_JSON_FE_13(M, a, ...) M(a) GAME_JSON_FE_12(M, __VA_ARGS__)
#define GAME_JSON_FE_14(M, a, ...) M(a) GAME_JSON_FE_13(M, __VA_ARGS__)
#define GAME_JSON_FE_15(M, a, ...) M(a) GAME_JSON_FE_14(M, __VA_ARGS__)
#define GAME_JSON_FE_16(M, a, ...) M(a) GAME_JSON_FE_15(M, __VA_ARGS__)
#define GAME_JSON_FE_17(M, a, ...) M(a) GAME_JSON_FE_16(M, __VA_ARGS__)
#define GAME_JSON_FE_18(M, a, ...) M(a) GAME_JSON_FE_17(M, __VA_ARGS__)
#define GAME_JSON_FE_19(M, a, ...) M(a) GAME_JSON_FE_18(M, __VA_ARGS__)
#define GAME_JSON_FE_20(M, a, ...) M(a) GAME_JSON_FE_19(M, __VA_ARGS__)
#define GAME_JSON_FE_21(M, a, ...) M(a) GAME_JSON_FE_20(M, __VA_ARGS__)
#define GAME_JSON_FE_22(M, a, ...) M(a) GAME_JSON_FE_21(M, __VA_ARGS__)
#define GAME_JSON_FE_23(M, a, ...) M(a) GAME_JSON_FE_22(M, __VA_ARGS__)
#define GAME_JSON_FE_24(M, a, ...) M(a) GAME_JSON_FE_23(M, __VA_ARGS__)
#define GAME_JSON_FE_25(M, a, ...) M(a) GAME_JSON_FE_24(M, __VA_ARGS__)
#define GAME_JSON_FE_26(M, a, ...) M(a) GAME_JSON_FE_25(M, __VA_ARGS__)
#define GAME_JSON_FE_27(M, a, ...) M(a) GAME_JSON_FE_26(M, __VA_ARGS__)
#define GAME_JSON_FE_28(M, a, ...) M(a) GAME_JSON_FE_27(M, __VA_ARGS__)
#define GAME_JSON_FE_29(M, a, ...) M(a) GAME_JSON_FE_28(M, __VA_ARGS__)
#define GAME_JSON_FE_30(M, a, ...) M(a) GAME_JSON_FE_29(M, __VA_ARGS__)
#define GAME_JSON_FE_31(M, a, ...) M(a) GAME_JSON_FE_30(M, __VA_ARGS__)
#define GAME_JSON_FE_32(M, a, ...) M(a) GAME_JSON_FE_31(M, __VA_ARGS__)
#define GAME_JSON_FE_33(M, a, ...) M(a) GAME_JSON_FE_32(M, __VA_ARGS__)
#define GAME_JSON_FE_34(M, a, ...) M(a) GAME_JSON_FE_33(M, __VA_ARGS__)
#define GAME_JSON_FE_35(M, a, ...) M(a) GAME_JSON_FE_34(M, __VA_ARGS__)
#define GAME_JSON_FE_36(M, a, ...) M(a) GAME_JSON_FE_35(M, __VA_ARGS__)
#define GAME_JSON_FE_37(M, a, ...) M(a) GAME_JSON_FE_36(M, __VA_ARGS__)
#define GAME_JSON_FE_38(M, a, ...) M(a) GAME_JSON_FE_37(M, __VA_ARGS__)
#define GAME_JSON_FE_39(M, a, ...) M(a) GAME_JSON_FE_38(M, __VA_ARGS__)
// The longest list supported. Going further takes another step here, another slot in
// GAME_JSON_GET_FE and another name at the head of the list in GAME_JSON_FOR_EACH.
#define GAME_JSON_FE_40(M, a, ...) M(a) GAME_JSON_FE_39(M, __VA_ARGS__)
// Returns its 41st argument, whatever the others are.
#define GAME_JSON_GET_FE(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                         _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                         _39, _40, NAME, ...)                                                                       \
  NAME
// The fields push the step names to the right, so the 41st argument is the step for their count.
// With 3 fields, FE_40 down to FE_4 fill slots 4 to 40 and NAME becomes FE_3. The names must stay
// in descending order without gaps, or a record would get the wrong step.
#define GAME_JSON_FOR_EACH(M, ...)                                                                                   \
  GAME_JSON_GET_FE(__VA_ARGS__, GAME_JSON_FE_40, GAME_JSON_FE_39, GAME_JSON_FE_38, GAME_JSON_FE_37, GAME_JSON_FE_36, \
                   GAME_JSON_FE_35, GAME_JSON_FE_34, GAME_JSON_FE_33, GAME_JSON_FE_32, GAME_JSON_FE_31,              \
                   GAME_JSON_FE_30, GAME_JSON_FE_29, GAME_JSON_FE_28, GAME_JSON_FE_27, GAME_JSON_FE_26,              \
                   GAME_JSON_FE_25, GAME_JSON_FE_24, GAME_JSON_FE_23, GAME_JSON_FE_22, GAME_JSON_FE_21,              \
                   GAME_JSON_FE_20, GAME_JSON_FE_19, GAME_JSON_FE_18, GAME_JSON_FE_17, GAME_JSON_FE_16,              \
                   GAME_JSON_FE_15, GAME_JSON_FE_14, GAME_JSON_FE_13, GAME_JSON_FE_12, GAME_JSON_FE_11,              \
                   GAME_JSON_FE_10, GAME_JSON_FE_9, GAME_JSON_FE_8, GAME_JSON_FE_7, GAME_JSON_FE_6, GAME_JSON_FE_5,  \
                   GAME_JSON_FE_4, GAME_JSON_FE_3, GAME_JSON_FE_2, GAME_JSON_FE_1)                                   \
  (M, __VA_ARGS__)

// Relies on the parameter names j and v of the generated friends. The field's spelling is the JSON
// key, so renaming a field changes the format and makes stored data under the old name read as
// missing.
#define GAME_JSON_READ_MEMBER(f) ::engine::json::ReadField(j, #f, v.f);
#define GAME_JSON_WRITE_MEMBER(f) j[#f] = ::engine::json::WriteValue(v.f);
// Three fields expand to 0 +1 +1 +1, so the reserve call asks for room for 3 more members.
#define GAME_JSON_COUNT_MEMBER(f) +1  // NOLINT(bugprone-macro-parentheses): a term of a sum
// The object's members are reserved first: an ordered object grows a vector of key/value pairs whose
// keys are copied, not moved, on every reallocation.
#define GAME_JSON_RECORD(Type, ...)                                                                                   \
  friend void ReadRecord(const ::engine::Json& j, Type& v) { GAME_JSON_FOR_EACH(GAME_JSON_READ_MEMBER, __VA_ARGS__) } \
  friend void WriteRecord(::engine::Json& j, const Type& v) {                                                         \
    if (j.is_object())                                                                                                \
      j.get_ref<::engine::Json::object_t&>().reserve(                                                                 \
          j.size() + static_cast<size_t>(0 GAME_JSON_FOR_EACH(GAME_JSON_COUNT_MEMBER, __VA_ARGS__)));                 \
    GAME_JSON_FOR_EACH(GAME_JSON_WRITE_MEMBER, __VA_ARGS__)                                                           \
  }
