/*
 * Parses JSON under a nesting limit and measures values without recursion or without building
 * text. Parse first scans the raw text with TextDepth, then lets the library's SAX parser drive
 * Builder, which keeps one frame per open array or object and so needs no recursion of its own.
 * WithinDepth applies the same limit to a value that is already built, and DumpedSize runs the
 * library's serializer into a counter.
 */
#include "platform/cloud/JsonLimits.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace cloud {

// The text {"a":[1]} gives 2 and a bare number gives 0. The text need not be valid: a closing
// bracket with nothing open leaves the depth at 0, and telling valid from invalid is left to the
// parser.
int JsonLimits::TextDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped whatever it is, so an escaped quote does not
      // end the string and brackets behind it stay uncounted.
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

namespace {
// Builds the value as the library's own parser does (a repeated member keeps its first place and
// takes the last value), but an object's members are gathered first and moved into it at its end:
// the ordered object keeps its members in a vector of pairs with const keys, which it copies
// (values and all) each time it grows, so a large member followed by another was copied whole.
class Builder : public nlohmann::json_sax<engine::Json> {
 public:
  using Json = engine::Json;

  bool null() override { return Add(Json(nullptr)); }
  bool boolean(bool v) override { return Add(Json(v)); }
  bool number_integer(number_integer_t v) override { return Add(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
  bool string(string_t& v) override { return Add(Json(std::move(v))); }
  bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override {
    _frames.emplace_back();
    _frames.back().Object = true;
    return true;
  }
  bool key(string_t& k) override {
    // The key waits in its object's frame until the value is complete. A nested object pushes a
    // frame of its own, so the outer key survives it.
    _frames.back().Key = std::move(k);
    return true;
  }
  bool end_object() override {
    Frame frame = std::move(_frames.back());
    // The frame goes before Add is called, so the finished object lands in its parent, or in
    // Result when it was the outermost.
    _frames.pop_back();
    Json object(Json::value_t::object);
    auto& members = object.get_ref<Json::object_t&>();
    // Repeated names can only make the object smaller than this, so the vector does not grow, and
    // copy its members, during the loop.
    members.reserve(frame.Members.size());
    for (auto& member : frame.Members) {
      const std::string& name = member.first;
      // {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}. The search is linear, so the work grows with
      // the square of the member count.
      auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == name; });
      if (same != members.end())
        same->second = std::move(member.second);
      else
        members.emplace_back(std::move(member.first), std::move(member.second));
    }
    return Add(std::move(object));
  }
  bool start_array(std::size_t) override {
    _frames.emplace_back();
    return true;
  }
  bool end_array() override {
    Frame frame = std::move(_frames.back());
    _frames.pop_back();
    Json array(Json::value_t::array);
    array.get_ref<Json::array_t&>().swap(frame.Items);
    return Add(std::move(array));
  }
  // Returning false makes sax_parse return false, so bad text reaches Parse as a result and not as
  // an exception.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  Json Result;

 private:
  struct Frame {
    bool Object = false;
    std::string Key;
    std::vector<std::pair<std::string, Json>> Members;
    Json::array_t Items;
  };
  bool Add(Json value) {
    if (_frames.empty()) {
      Result = std::move(value);
    } else if (Frame& f = _frames.back(); f.Object) {
      f.Members.emplace_back(std::move(f.Key), std::move(value));
    } else {
      f.Items.push_back(std::move(value));
    }
    return true;
  }
  std::vector<Frame> _frames;
};
}  // namespace

std::optional<engine::Json> JsonLimits::Parse(const std::string& text, std::string* error) {
  // Must come before the parse: 64 levels pass, 65 are refused with nothing built.
  if (TextDepth(text) > MaxDepth) {
    if (error) *error = "JSON nested deeper than " + std::to_string(MaxDepth) + " levels";
    return std::nullopt;
  }
  Builder builder;
  if (!engine::Json::sax_parse(text, &builder)) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return std::move(builder.Result);
}

bool JsonLimits::WithinDepth(const engine::Json& value, int maxDepth) {
  // The value itself is level 1 if it is an array or object; a scalar passes under any limit. The
  // stack holds pointers into the value, which is not changed during the walk.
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
  // No pretty printing, no ASCII escaping and no indent are the defaults of dump(), so the count
  // matches its text. As with dump(), a string that is not valid UTF-8 throws.
  serializer.dump(value, false, false, 0);
  return counter->Count;
}

}  // namespace cloud
