// A command's option table: the usage lines it prints and the parsing it does from the same entries.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameCommand.h"
#include "tests/support/TestNames.h"

namespace {

// A table of options is built whose entries write into a plain struct, and the tests look either
// at the usage text made from it or at what parsing leaves in the struct and on stderr. Table
// supplies the same entries to the tests, with a taker for bare words when asked. The entries hold
// references to the struct, so it has to outlive the table.
struct Parsed {
  bool Flag = false;
  int Count = 0;
  std::optional<std::string> Dir;
  std::vector<std::string> Words;
  std::pair<int, int> Pair{-1, -1};
};

OptionTable Table(Parsed& p, bool takeWords) {
  OptionTable t;
  t.Flag("--flag", "a flag", [&p] { p.Flag = true; })
      .Int("--count", "N", "at most 9\nsecond line",
           [&p](int n) {
             // Stored before the limit is checked, so a refused 10 still ends up in Count. The
             // values mean something only when Parse has returned true.
             p.Count = n;
             // An empty text accepts the value; other text refuses it and becomes the message
             // after "game test: ".
             return n > 9 ? "--count is at most 9" : "";
           })
      .Custom("--pair", "A B", "two numbers", [&p](CommandArgs& args) {
        // Each call takes the next argument. When the first is missing the reason is left as Int
        // set it, but for the second it is replaced, so "--pair 1" reports "--pair takes two
        // numbers".
        auto a = args.Int("--pair");
        if (!a) return false;
        auto b = args.Int("--pair");
        if (!b) {
          args.SetError("--pair takes two numbers");
          return false;
        }
        // Written once both numbers are there, so a failed --pair leaves -1, -1.
        p.Pair = {*a, *b};
        return true;
      });
  t.DataDir(p.Dir);
  if (takeWords)
    t.Words([&p](const std::string& word, CommandArgs&) -> std::optional<OptionTable::Check> {
      // The taker has three answers. nullopt means the word is not its own, which is how "--nope"
      // still ends as an unknown option; a text refuses the word with that reason; an empty text
      // takes it.
      if (word.rfind("--", 0) == 0) return std::nullopt;
      if (word == "bad") return "\"bad\" is not a word";
      p.Words.push_back(word);
      return "";
    });
  return t;
}

TEST(OptionTable, UsageAlignsHelpAtTheColumnAndContinuesLinesThere) {
  Parsed p;
  OptionTable t = Table(p, false);
  // Line goes into the usage as written, while an entry with empty help stays out of it: --hidden
  // is missing from the text expected below.
  t.Line("  WORD                 a word line as written").Text("--hidden", "X", "", [](const std::string&) {
    return "";
  });
  EXPECT_EQ(t.Usage(),
            "  --flag               a flag\n"
            "  --count N            at most 9\n"
            "                       second line\n"
            "  --pair A B           two numbers\n"
            "  --data-dir PATH      the player's data directory (default ./data or GAME_DATA_DIR)\n"
            "  WORD                 a word line as written\n");
  // With the column at 12, "  --x" is 5 characters and gets 7 spaces. "  --much-longer VALUE" is
  // 21 and already past the column, so its help follows after two spaces.
  OptionTable wide(12);
  wide.Flag("--x", "short", [] {}).Text("--much-longer", "VALUE", "two spaces", [](const std::string&) { return ""; });
  EXPECT_EQ(wide.Usage(),
            "  --x       short\n"
            "  --much-longer VALUE  two spaces\n");
}

struct ParseRow {
  std::string Name;
  std::vector<std::string> Args;
  bool TakeWords;
  bool Ok;
  std::string Message;  // the first line on stderr when it fails
};

class OptionTableParse : public ::testing::TestWithParam<ParseRow> {};

TEST_P(OptionTableParse, TakesValuesOrSaysWhatWasWrong) {
  const ParseRow& row = GetParam();
  Parsed p;
  CommandArgs args("test", row.Args);
  // The capture is ended before the checks, so their own failure messages are not caught in it.
  testing::internal::CaptureStderr();
  const bool ok = Table(p, row.TakeWords).Parse(args);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ok, row.Ok);
  // On success stderr is empty, find gives npos and substr returns the whole empty text, so rows
  // that pass also demand that nothing was printed.
  EXPECT_EQ(err.substr(0, err.find('\n')), row.Message);
}

// "word" and "one" differ in outcome because of TakeWords: without a taker a bare word is an
// unknown option. In the negative row, "-1" is taken as the value of --count and refused, not read
// as an option.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionTableParse,
    ::testing::Values(
        ParseRow{"all_taken", {"--flag", "--count", "3", "--data-dir", "d", "--pair", "1", "2"}, false, true, ""},
        ParseRow{"missing_value", {"--count"}, false, false, "game test: --count needs a value"},
        ParseRow{"not_a_number",
                 {"--count", "x"},
                 false,
                 false,
                 "game test: --count takes a whole number of 0 or more, not \"x\""},
        ParseRow{"negative",
                 {"--count", "-1"},
                 false,
                 false,
                 "game test: --count takes a whole number of 0 or more, not \"-1\""},
        ParseRow{"setter_refuses", {"--count", "10"}, false, false, "game test: --count is at most 9"},
        ParseRow{"custom_second_value_missing", {"--pair", "1"}, false, false, "game test: --pair takes two numbers"},
        ParseRow{"unknown_option", {"--nope"}, false, false, "game test: unknown option \"--nope\""},
        ParseRow{"word_without_taker", {"word"}, false, false, "game test: unknown option \"word\""},
        ParseRow{"words_taken", {"one", "--flag", "two"}, true, true, ""},
        ParseRow{"word_refused", {"bad"}, true, false, "game test: \"bad\" is not a word"},
        ParseRow{
            "unknown_option_beside_words", {"one", "--nope"}, true, false, "game test: unknown option \"--nope\""}),
    testsupport::RowName());

TEST(OptionTable, ValuesLandWhereTheEntriesPointAndTheUnknownMessageIsTheCommandsOwn) {
  Parsed p;
  // Options stand between the words on purpose: 4 and 5 belong to --pair and must not turn up in
  // Words, while "two" after --flag must.
  CommandArgs args("test", {"one", "--count", "7", "--pair", "4", "5", "--data-dir", "/tmp/x", "--flag", "two"});
  // Fatal on failure, since the checks below read what a successful parse stored.
  ASSERT_TRUE(Table(p, true).Parse(args));
  EXPECT_TRUE(p.Flag);
  EXPECT_EQ(p.Count, 7);
  EXPECT_EQ(p.Pair, std::make_pair(4, 5));
  EXPECT_EQ(p.Dir, "/tmp/x");
  EXPECT_EQ(p.Words, (std::vector<std::string>{"one", "two"}));

  OptionTable t = Table(p, false);
  // Replaces the wording for an unknown argument; the "game test: " prefix is still put in front
  // of it.
  t.Unknown([](const std::string& word) { return "no \"" + word + "\" here"; });
  CommandArgs bad("test", {"--what"});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(t.Parse(bad));
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("game test: no \"--what\" here\n", 0), 0u);
}

}  // namespace
