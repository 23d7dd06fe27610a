#pragma once
// Limits on JSON that arrives from outside. A value nested deeper than MaxDepth is refused before
// it is built: copying or destroying such a value recurses once per level and can overflow the
// stack of the thread that serves it.
#include <optional>
#include <string>

#include "platform/engine/Json.h"

namespace cloud {

class JsonLimits {
 public:
  static constexpr int MaxDepth = 64;

  // Parses `text`; nothing, with the reason in *error, when it is not JSON or is nested too deep.
  static std::optional<engine::Json> Parse(const std::string& text, std::string* error = nullptr);
  // The deepest nesting of arrays and objects in `text` (strings skipped), counted without parsing.
  static int TextDepth(const std::string& text);
  // The same for a value already built (walked without recursion).
  static bool WithinDepth(const engine::Json& value, int maxDepth = MaxDepth);
  // The length of value.dump(), counted without building the text.
  static size_t DumpedSize(const engine::Json& value);
};

}  // namespace cloud
