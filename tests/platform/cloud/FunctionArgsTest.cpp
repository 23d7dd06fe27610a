// The one typed path server-side functions read their arguments through: each malformed form of an
// argument record is a 400 whose message names the member; well-formed ones read their values.
#include <gtest/gtest.h>

#include <functional>

#include "platform/cloud/FunctionArgs.h"
#include "platform/cloud/JsonLimits.h"

namespace {

using cloud::FunctionArgs;
using engine::Json;

// One row of the table. Read is a callable because each row needs a different reader method and
// its own limits, and it runs on a FunctionArgs built over Args.
struct ArgsCase {
  const char* Name;
  Json Args;
  std::function<void(FunctionArgs&)> Read;
  const char* Error;  // a part of the message; empty when the record reads
};

// Deep(2) is "[[]]". The text is valid JSON from one level up, and its size is twice the number of
// levels.
std::string Deep(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(FunctionArgsTest, EachMalformedFormIsA400NamingTheMember) {
  // Some rows guard against tempting shortcuts. The largest unsigned 64-bit number would become -1
  // if it were simply cast to a signed one, and "3a" would read as 3 if parsing stopped at the
  // first bad character. The depth rows allow 1 << 20 bytes, far more than the 200000 that
  // Deep(100000) takes, so it is the depth and not the size that is refused.
  const ArgsCase cases[] = {
      {"missing", Json::object(), [](FunctionArgs& a) { a.Int("amount"); }, "argument 'amount' is missing"},
      {"null is missing", {{"amount", nullptr}}, [](FunctionArgs& a) { a.Int("amount"); }, "'amount' is missing"},
      {"text for a number", {{"amount", "5"}}, [](FunctionArgs& a) { a.Int("amount"); }, "'amount' must be a whole"},
      {"fraction for a whole number", {{"amount", 1.5}}, [](FunctionArgs& a) { a.Int("amount"); }, "whole number"},
      {"past the range", {{"amount", 11}}, [](FunctionArgs& a) { a.Int("amount", 0, 10); }, "must be in 0..10"},
      {"past 64 bits", Json::parse("{\"amount\":18446744073709551615}"), [](FunctionArgs& a) { a.Int("amount"); },
       "'amount' must be in"},
      {"not a number", {{"amount", true}}, [](FunctionArgs& a) { a.Number("amount", 0, 50); }, "must be a number"},
      {"number past the range",
       {{"amount", 50.5}},
       [](FunctionArgs& a) { a.Number("amount", 0, 50); },
       "'amount' must be in 0..50"},
      {"number text that is not",
       {{"level", "3a"}},
       [](FunctionArgs& a) { a.IntText("level", 0, 9); },
       "'level' must be a whole number written as text"},
      {"number text past the range",
       {{"level", "12"}},
       [](FunctionArgs& a) { a.IntText("level", 0, 9); },
       "'level' must be in 0..9"},
      {"number for text", {{"key", 7}}, [](FunctionArgs& a) { a.Text("key"); }, "'key' must be text"},
      {"text too long",
       {{"key", std::string(300, 'k')}},
       [](FunctionArgs& a) { a.Text("key", 1, 255); },
       "'key' must be 1 to 255 bytes"},
      {"empty text", {{"key", ""}}, [](FunctionArgs& a) { a.Text("key", 1, 255); }, "'key' must be 1 to 255"},
      {"not a bool", {{"flag", 1}}, [](FunctionArgs& a) { a.Bool("flag"); }, "'flag' must be true or false"},
      {"record too large",
       {{"value", {{"blob", std::string(2000, 'x')}}}},
       [](FunctionArgs& a) { a.Value("value", 1000); },
       "'value' is larger than 1000 bytes"},
      {"record nested too deep",
       {{"value", Json::parse(Deep(70))}},
       [](FunctionArgs& a) { a.Value("value", 1 << 20); },
       "'value' is nested deeper than 64"},
      {"record text that is not JSON",
       {{"data", "{nope"}},
       [](FunctionArgs& a) { a.JsonText("data", 1000); },
       "'data' is not valid JSON"},
      {"record text nested too deep",
       {{"data", Deep(100000)}},
       [](FunctionArgs& a) { a.JsonText("data", 1 << 20); },
       "'data' is JSON nested deeper than 64"},
      {"the first fault is the one named",
       {{"b", "x"}},
       [](FunctionArgs& a) {
         // Both reads fail, the first on a missing member and the second on text where a number
         // belongs. Functions may therefore read everything first and check once, and the message
         // still names the earliest fault.
         a.Int("a");
         a.Int("b");
       },
       "'a' is missing"},
      {"a whole record reads",
       {{"amount", 3}, {"level", "4"}, {"key", "k"}, {"flag", false}, {"data", "[1]"}},
       [](FunctionArgs& a) {
         // Each read returns the value in its own type: "level" is the text "4" and comes back as
         // the number 4, and "data" is the text "[1]" and comes back as a parsed array.
         EXPECT_EQ(a.Int("amount", 0, 10), 3);
         EXPECT_EQ(a.IntText("level", 0, 9), 4);
         EXPECT_EQ(a.Text("key", 1, 8), "k");
         EXPECT_FALSE(a.Bool("flag"));
         EXPECT_EQ(a.JsonText("data", 10), Json::array({1}));
       },
       ""},
  };
  for (const ArgsCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each row needs its own reader, because a fault stays with the reader once it is recorded.
    FunctionArgs in(c.Args);
    c.Read(in);
    // An empty Error marks a row that must read without fault. The refusal checks below make sense
    // only for a failed reader, so such a row skips them.
    if (std::string(c.Error).empty()) {
      EXPECT_TRUE(in) << in.Error();
      continue;
    }
    // A fatal check: if a malformed row reads as good, the test ends here, and the rows after it
    // are not run.
    ASSERT_FALSE(in);
    EXPECT_NE(in.Error().find(c.Error), std::string::npos) << in.Error();
    auto refusal = in.Refusal();
    EXPECT_EQ(refusal.Status, 400);
    // The status is given twice, on the reply object and inside the JSON record, and the two must
    // agree.
    EXPECT_EQ(refusal.Reply["status"], 400);
    EXPECT_EQ(refusal.Reply["message"], in.Error());
  }
}

TEST(JsonLimitsTest, TheLimitIsCountedAlikeOnTextAndOnValues) {
  // The surrounding object counts as a level too: 1 + 63 arrays is exactly the limit of 64, and 1
  // + 64 is one past it.
  std::string at = "{\"a\":" + Deep(63) + "}";
  std::string past = "{\"a\":" + Deep(64) + "}";
  EXPECT_TRUE(cloud::JsonLimits::Parse(at));
  EXPECT_FALSE(cloud::JsonLimits::Parse(past));
  // The values are built with the library's own parser, so this checks the depth count on values
  // separately from the one made while parsing text.
  EXPECT_TRUE(cloud::JsonLimits::WithinDepth(Json::parse(at)));
  EXPECT_FALSE(cloud::JsonLimits::WithinDepth(Json::parse(past)));
  // Brackets inside texts are not nesting.
  EXPECT_TRUE(cloud::JsonLimits::Parse("{\"a\":\"" + Deep(500) + "\\\"]\"}"));
}

// The limited parser builds what the library's own parser builds: members in their order (a
// repeated one in its first place with its last value), every kind of number, texts, and a large
// member followed by others; what is not JSON is refused by both.
TEST(JsonLimitsTest, ParsesWhatTheLibrarysParserParses) {
  // Three hundred small objects make the member large while adding only two levels of nesting, so
  // the depth limit plays no part.
  std::string large = "[";
  for (int i = 0; i < 300; ++i)
    large += (i ? "," : "") + std::string(R"({"n":)") + std::to_string(i) + R"(,"t":"entry"})";
  large += "]";
  // The rows from TrailingComma on are not valid JSON, and the ones before it are. All valid rows
  // stay far below 64 levels; a deeper one would be refused by the limited parser alone and break
  // the comparison.
  const std::pair<const char*, std::string> cases[] = {
      {"RepeatedMember", R"({"a":1,"b":{"c":2},"a":[3],"b":4})"},
      {"NumberKinds", R"([0,-1,18446744073709551615,-9223372036854775808,1.5,1e300,0.0,-0.0,2.50])"},
      {"Texts", R"({"e":"","q":"\"\\\/\b\f\n\r\t","u":"\u00e9\ud83d\ude00","raw":"é"})"},
      {"EmptyAndNested", R"({"o":{},"a":[],"n":null,"t":true,"f":false,"d":[[[{"x":[{}]}]]]})"},
      {"LargeMemberThenOthers", R"({"key":"k","value":)" + large + R"(,"version":7,"after":{"z":1}})"},
      {"TopLevelText", R"("alone")"},
      {"TopLevelNumber", "42"},
      {"Whitespace", " \n\t{ \"a\" : [ 1 , 2 ] }\r\n"},
      {"TrailingComma", R"({"a":1,})"},
      {"MissingComma", "[1 2]"},
      {"TextAfterTheValue", R"({"a":1} x)"},
      {"Empty", ""},
      {"UnclosedObject", R"({"a":{"b":1})"},
      {"BadUtf8", "[\"\xff\"]"},
      {"Comment", "[1/*c*/]"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    auto ours = cloud::JsonLimits::Parse(text);
    auto library = engine::json::Parse(text);
    // Fatal, because the lines below dereference both results once ours is known to be there.
    ASSERT_EQ(ours.has_value(), library.has_value());
    if (!ours) continue;
    // Both comparisons are needed. Equality treats 0, 0.0 and -0.0 as the same number, while the
    // dumped text tells them apart.
    EXPECT_EQ(ours->dump(), library->dump());
    EXPECT_EQ(*ours, *library);
  }
}

}  // namespace
