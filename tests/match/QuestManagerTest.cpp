#include <gtest/gtest.h>

#include "match/QuestManager.h"

namespace {

struct ConditionalCase {
  const char* Event;
  const char* Quest;
  bool Matches;
};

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
                                           ConditionalCase{"Robin,,Hunt", "Hunt,", true}));

}  // namespace
