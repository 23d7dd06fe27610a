// The one rule for a typed display name: 12 code points of valid UTF-8, no control characters or
// markup, and an empty result keeps the stored name.
#include <gtest/gtest.h>

#include <string>

#include "frontend/PlayerNameRule.h"
#include "platform/engine/Json.h"
#include "tests/support/TestNames.h"

namespace {

// Runs typed names through PlayerNameRule::Clean with a fixed stored name and compares the result
// with the expected text, then checks that the result can be written out as JSON.
struct NameCase {
  const char* Name;
  std::string Typed;
  std::string Expected;
};

class PlayerNameRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameRuleTest, TheStoredNameIsPlainShortValidText) {
  const NameCase& c = GetParam();
  // "Stored" stands for the name already saved, so a row that expects it is one where nothing
  // usable was left of the typed text.
  const std::string cleaned = PlayerNameRule::Clean(c.Typed, "Stored");
  EXPECT_EQ(cleaned, c.Expected);
  // Whatever was typed, what is stored dumps as JSON (a split sequence would throw).
  EXPECT_NO_THROW((void)engine::Json(cleaned).dump());
}

// In "a<b>c>d<" the tag goes as a whole and the stray brackets singly, leaving "acd". In the
// invalid row the lead byte C3 is dropped but the "i" after it stays. The cut at 12 leaves eleven
// letters and a space, and the space is then trimmed, so trimming has to follow the cut. The
// control row's literal is split because a C right after \x01 would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Names, PlayerNameRuleTest,
                         ::testing::Values(NameCase{"fifteen ascii", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"},
                                           // "é" is two bytes: 13 of them are 26 bytes, 12 are kept whole.
                                           NameCase{"thirteen two byte",
                                                    [] {
                                                      std::string s;
                                                      // Written as bytes so the test doesn't depend on the
                                                      // source file's encoding. A limit counted in bytes
                                                      // would keep six of these characters instead of
                                                      // twelve.
                                                      for (int i = 0; i < 13; ++i) s += "\xC3\xA9";
                                                      return s;
                                                    }(),
                                                    [] {
                                                      std::string s;
                                                      for (int i = 0; i < 12; ++i) s += "\xC3\xA9";
                                                      return s;
                                                    }()},
                                           NameCase{"markup", "<color=#FF0000>Bob</color>", "Bob"},
                                           NameCase{"lone brackets", "a<b>c>d<", "acd"},
                                           NameCase{"control",
                                                    "A\tB\x01"
                                                    "C\x7F\nD",
                                                    "ABCD"},
                                           NameCase{"direction override", "Eve\xE2\x80\xAEtxt", "Evetxt"},
                                           NameCase{"empty", "", "Stored"},
                                           NameCase{"only markup and spaces", "  <b></b>  ", "Stored"},
                                           NameCase{"invalid utf8 dropped", "Al\xFF\xC3ice", "Alice"},
                                           NameCase{"overlong dropped", "Z\xC0\xAFq", "Zq"},
                                           NameCase{"cut keeps no trailing space", "ABCDEFGHIJK  LMN", "ABCDEFGHIJK"},
                                           NameCase{"four byte", "\xF0\x9F\x99\x82 Sam", "\xF0\x9F\x99\x82 Sam"}),
                         testsupport::RowName());

}  // namespace
