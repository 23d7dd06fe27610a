#include "platform/cloud/JsonLimits.h"

#include <memory>
#include <utility>
#include <vector>

namespace cloud {

int JsonLimits::TextDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<engine::Json> JsonLimits::Parse(const std::string& text, std::string* error) {
  if (TextDepth(text) > MaxDepth) {
    if (error) *error = "JSON nested deeper than " + std::to_string(MaxDepth) + " levels";
    return std::nullopt;
  }
  auto parsed = engine::json::Parse(text);
  if (!parsed && error) *error = "not valid JSON";
  return parsed;
}

bool JsonLimits::WithinDepth(const engine::Json& value, int maxDepth) {
  std::vector<std::pair<const engine::Json*, int>> stack{{&value, 1}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (depth > maxDepth) return false;
    for (const auto& child : *v)
      if (child.is_structured()) stack.emplace_back(&child, depth + 1);
  }
  return true;
}

namespace {
// Counts what the serializer writes instead of keeping it.
class CountingOutput : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  void write_character(char) override { ++Count; }
  void write_characters(const char*, std::size_t length) override { Count += length; }
  size_t Count = 0;
};
}  // namespace

size_t JsonLimits::DumpedSize(const engine::Json& value) {
  auto counter = std::make_shared<CountingOutput>();
  nlohmann::detail::serializer<engine::Json> serializer(counter, ' ');
  serializer.dump(value, false, false, 0);
  return counter->Count;
}

}  // namespace cloud
