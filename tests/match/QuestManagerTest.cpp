#include <gtest/gtest.h>

#include "match/QuestManager.h"
#include "tests/support/TestNames.h"

namespace {

struct ConditionalCase {
  const char* Event;
  const char* Quest;
  bool Matches;
};

// Each comma-separated part, an empty one as "Empty", so "Hunt" and "Hunt," name different rows.
std::string Parts(const std::string& text) {
  std::string out;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    out += (out.empty() ? "" : "_") + (part.empty() ? std::string("Empty") : part);
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

std::string CaseName(const ConditionalCase& c) {
  return testsupport::JoinName("Quest", Parts(c.Quest), "in", Parts(c.Event));
}

class ConditionalsControlTest : public ::testing::TestWithParam<ConditionalCase> {};

TEST_P(ConditionalsControlTest, AQuestMatchesWhenEachOfItsPartsOccursInTheEvent) {
  const ConditionalCase& c = GetParam();
  EXPECT_EQ(QuestManager::ConditionalsControl(c.Event, c.Quest), c.Matches) << c.Event << " / " << c.Quest;
}

INSTANTIATE_TEST_SUITE_P(Table, ConditionalsControlTest,
                         ::testing::Values(ConditionalCase{"Robin,GameFinish,Hunt", "", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Hunt", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Coop,GameFinish", false},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "GameFinish,Robin", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Robin,GameFinish,Hunt", true},
                                           ConditionalCase{"Robin,GameFinish,Hunt", "robin", false},
                                           ConditionalCase{"Robin,Puffo", "Robin,Wave", false},
                                           ConditionalCase{"Robin", "Robin,GameFinish", false},
                                           ConditionalCase{"", "Hunt", false},
                                           // Empty parts are kept: a trailing comma asks for an empty event part.
                                           ConditionalCase{"Robin,GameFinish,Hunt", "Hunt,", false},
                                           ConditionalCase{"Robin,,Hunt", "Hunt,", true}),
                         testsupport::RowName());

}  // namespace
