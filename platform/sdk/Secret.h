#pragma once
// A secret value (password, client secret, key) read from settings. It cannot be formatted into a
// log line by accident: fmt prints it as "***". Reveal() hands the value to the one place that
// sends it.
#include <fmt/format.h>

#include <string>

namespace sdk {

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : _value(std::move(value)) {}
  const std::string& Reveal() const { return _value; }
  bool Empty() const { return _value.empty(); }

 private:
  std::string _value;
};

}  // namespace sdk

template <>
struct fmt::formatter<sdk::Secret> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const sdk::Secret&, Context& ctx) const {
    return fmt::formatter<std::string_view>::format("***", ctx);
  }
};
