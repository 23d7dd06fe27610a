#pragma once
// Names of table (parameterised) tests: readable, stable, and the same in every run. Pass
// `testsupport::RowName()` as the name generator of each INSTANTIATE_TEST_SUITE_P. A row is named by
// its `Name` field when it has one, else by a `CaseName(row)` next to the row type (found by
// argument-dependent lookup), an enum by its name table, texts, numbers and lists by themselves.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Json.h"

namespace testsupport {

// Letters and digits kept, every other run of characters one '_', none at the ends ("Unnamed" when
// nothing is left): what GoogleTest accepts as a name.
std::string TestName(std::string_view text);

template <class T>
std::string NameOf(const T& value) {
  if constexpr (requires { value.Name; }) {
    return std::string(value.Name);
  } else if constexpr (requires { CaseName(value); }) {
    return std::string(CaseName(value));
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (requires { ToString(value); })
      return std::string(ToString(value));
    else
      return engine::EnumToString(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "Yes" : "No";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value < 0 ? "minus" + std::to_string(-static_cast<long long>(value)) : std::to_string(value);
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    // A list: its elements in order, "none" when empty.
    std::string out;
    for (const auto& element : value) out += (out.empty() ? "" : "_") + NameOf(element);
    return out.empty() ? "none" : out;
  }
}

// "Hunt_3_Canyon" from (GameMode::Hunt, 3, "Canyon"): parts named as above, joined by '_'; empty
// parts are left out.
template <class... Parts>
std::string JoinName(const Parts&... parts) {
  std::string out;
  auto add = [&out](const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += '_';
    out += part;
  };
  (add(NameOf(parts)), ...);
  return out;
}

struct RowName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return TestName(NameOf(info.param));
  }
};

}  // namespace testsupport
