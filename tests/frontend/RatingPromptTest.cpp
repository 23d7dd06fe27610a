// The rating dialog asks by itself once: on the first menu visit after a match that brings the
// player to four or more played matches, never on a first recorded visit, never twice.
#include <gtest/gtest.h>

#include "../match/MatchFixture.h"
#include "frontend/BottomBarControl.h"
#include "frontend/MainMenuUIManager.h"
#include "frontend/RateUs.h"
#include "platform/engine/SceneManager.h"
#include "records/PlayerPrefsManager.h"
#include "tests/support/TestNames.h"

namespace matchtest {
namespace {

struct PromptCase {
  const char* Name;
  int Played;
  int Seen;  // -1: no visit recorded
  bool Asked;
  bool Asks;
};

class RatingPromptRule : public ::testing::TestWithParam<PromptCase> {};

TEST_P(RatingPromptRule, AsksOnceAfterAMatchFromTheFourthOn) {
  const PromptCase& c = GetParam();
  EXPECT_EQ(RateUs::AsksByItself(c.Played, c.Seen, c.Asked), c.Asks);
}

INSTANTIATE_TEST_SUITE_P(Rows, RatingPromptRule,
                         ::testing::Values(PromptCase{"the fourth match just played", 4, 3, false, true},
                                           PromptCase{"the third match just played", 3, 2, false, false},
                                           PromptCase{"a later match of a player not asked yet", 9, 8, false, true},
                                           PromptCase{"no match since the last visit", 6, 6, false, false},
                                           PromptCase{"the first recorded visit", 6, -1, false, false},
                                           PromptCase{"asked before", 5, 4, true, false}),
                         testsupport::RowName());

class RatingPromptTest : public MatchFixture {
 protected:
  // A menu visit with the preferences as set now.
  void VisitMenu() { engine::SceneManager::LoadScene("MainMenu"); }
  bool DialogOpensWithin(double seconds) {
    return RunUntil([] { return RateUs::Instance() && RateUs::Instance()->GetView().IsOpen; }, seconds);
  }
};

TEST_F(RatingPromptTest, TheVisitAfterTheFourthMatchOpensTheDialogAndMarksItAsked) {
  SetPlayer(true, 4, 4);
  PlayerPrefsManager::SaveIntPlayerData(RateUs::SeenMatchesKey, 3);
  VisitMenu();
  ASSERT_TRUE(DialogOpensWithin(2)) << "the dialog did not ask by itself";
  EXPECT_EQ(MainMenuUIManager::Instance()->UIState(), Enums::UIState::RateUs);
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData(RateUs::AskedKey), 1);
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData(RateUs::SeenMatchesKey), 4);
  // A later visit after another match asks no more.
  RateUs::Instance()->Close(nullptr);
  RunFor(0.5);
  PlayerPrefsManager::SetTotalPlayedMatchCount(5);
  VisitMenu();
  EXPECT_FALSE(DialogOpensWithin(2));
}

TEST_F(RatingPromptTest, AFirstRecordedVisitOnlyRecordsTheCount) {
  SetPlayer(true, 7, 7);
  PlayerPrefsManager::DeletePlayerPrefKey(RateUs::SeenMatchesKey);
  VisitMenu();
  EXPECT_FALSE(DialogOpensWithin(2));
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData(RateUs::SeenMatchesKey), 7);
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData(RateUs::AskedKey), 0);
}

}  // namespace
}  // namespace matchtest
