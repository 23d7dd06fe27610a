// The menu tutorial's rules without a scene: which step the stored progress, the played matches and
// the trophies choose, which step's dimming runs, the piggy check, and the
// speech box's faces and places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tutorial/TutorialOverlays.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "tests/support/TestNames.h"

namespace {

using S = Enums::TutorialStates;
using Gate = TutorialStateMachine::Gate;

// Both trophy limits go in through the Gate, so the rules run without any configuration. The rows
// are written in terms of these constants and follow them if they change.
constexpr int TrophyReq = 30;
constexpr int SurviveMin = 50;

struct StepRow {
  std::string Name;
  int Progress;
  int Matches;
  float Trophies;
  S Chosen;
  // Can differ from Chosen when a gate fails. Too few matches fall back to the dimming of the step
  // before, while too few trophies keep the step's own: progress 3 with two matches and 29.5
  // trophies chooses None but dims for Trophy.
  S Dimmed;
};

class TutorialStepChoice : public ::testing::TestWithParam<StepRow> {};

// One gate feeds both functions, so a row also pins down how the chosen step and the dimming
// relate.
TEST_P(TutorialStepChoice, ProgressMatchesAndTrophiesChooseTheStepAndItsDimming) {
  const StepRow& r = GetParam();
  Gate g{r.Progress, r.Matches, r.Trophies, TrophyReq, SurviveMin};
  EXPECT_EQ(TutorialStateMachine::ChooseStep(g), r.Chosen);
  EXPECT_EQ(TutorialStateMachine::DimmingStep(g), r.Dimmed);
}

// Every progress value at and beside each of its thresholds (M and T).
const StepRow kSteps[] = {
    {"intro not finished", -1, 9, 999, S::None, S::None},
    {"name", 0, 0, 0, S::CharacterName, S::CharacterName},
    {"first match", 1, 0, 0, S::FirstGame, S::FirstGame},
    {"bestiary before any match: first game again", 2, 0, 0, S::FirstGame, S::FirstGame},
    {"bestiary after one match", 2, 1, 0, S::Beastiary, S::Beastiary},
    {"trophy with one match", 3, 1, 999, S::None, S::Beastiary},
    {"trophy two matches below the trophies", 3, 2, TrophyReq - 0.5f, S::None, S::Trophy},
    {"trophy two matches at the trophies", 3, 2, TrophyReq, S::Trophy, S::Trophy},
    {"season pass two matches", 4, 2, 0, S::None, S::Trophy},
    {"season pass three matches", 4, 3, 0, S::SeasonPass, S::SeasonPass},
    {"wallet three matches", 5, 3, 0, S::None, S::SeasonPass},
    {"wallet four matches", 5, 4, 0, S::Wallet, S::Wallet},
    {"survive four matches", 6, 4, 999, S::None, S::Wallet},
    {"survive five matches below the trophies", 6, 5, SurviveMin - 1, S::None, S::Survive},
    {"survive five matches at the trophies", 6, 5, SurviveMin, S::Survive, S::Survive},
    {"coop six matches", 7, 6, 999, S::None, S::None},
    {"coop seven matches", 7, 7, 0, S::Events, S::Events},
    {"all done", 8, 20, 999, S::None, S::None},
};
INSTANTIATE_TEST_SUITE_P(Table, TutorialStepChoice, ::testing::ValuesIn(kSteps), testsupport::RowName());

struct PiggyRow {
  std::string Name;
  TutorialStateMachine::PiggyConditions C;
  // The number of the first failing condition, counted from 1, or 0 when all four pass.
  int Failing;
};

TEST(TutorialPiggyCheck, TheFourConditionsInOrderTheFirstFailingOneEndsIt) {
  // In order, the conditions are a menu count above 1, savings gained last session, not displayed
  // in this run, and the piggy tutorial not done. The row {1, false, true, true} fails all four
  // and must still report 1.
  const PiggyRow rows[] = {
      {"first menu visit of the run", {1, true, false, false}, 1},
      {"first visit, everything else failing too", {1, false, true, true}, 1},
      {"no savings gained last match", {2, false, false, false}, 2},
      {"shown this run already", {3, true, true, false}, 3},
      {"tutorial done", {2, true, false, true}, 4},
      {"passes", {2, true, false, false}, 0},
  };
  for (const PiggyRow& r : rows) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(TutorialStateMachine::FirstFailingPiggyCondition(r.C), r.Failing);
  }
}

TEST(TutorialSpeechBoxPlaces, EachPositionMovesThePanelAndSomeTheBubble) {
  struct Row {
    int Pos;
    engine::Vector2 Panel, Bubble;
  };
  // A marker for the bubble's starting place. Rows that expect it say that Place leaves the bubble
  // alone at that position.
  const engine::Vector2 kept{7, 8};
  // Position 9 is out of range and lands where 0 and 1 do, at (-15, 150). Positions 2 and 6 share
  // a bubble place and differ in the panel's height.
  const Row rows[] = {{0, {-15, 150}, kept},          {1, {-15, 150}, kept}, {2, {-277, -63}, {191, -227}},
                      {3, {2, 719}, {-28, -477}},     {4, {-15, 75}, kept},  {5, {-15, 600}, kept},
                      {6, {-277, -500}, {191, -227}}, {9, {-15, 150}, kept}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Pos);
    // The panel starts at a place that no row expects, so a position that fails to move it is
    // noticed.
    engine::Vector2 panel{1, 1}, bubble = kept;
    TutorialDialogBoxManager::Place(r.Pos, panel, bubble);
    EXPECT_EQ(panel.x, r.Panel.x);
    EXPECT_EQ(panel.y, r.Panel.y);
    EXPECT_EQ(bubble.x, r.Bubble.x);
    EXPECT_EQ(bubble.y, r.Bubble.y);
  }
}

TEST(TutorialSpeechBoxFaces, DefaultAndDragToMoveShareAnAnimationAndOutOfRangeFallsBack) {
  using F = TutorialDialogBoxFaces;
  struct Row {
    int Face;
    const char* Animation;
  };
  // Faces -1 and 9 lie outside the enum's range and must end at the same animation as 0, the
  // default.
  const Row rows[] = {{-1, "DragToMove"}, {0, "DragToMove"}, {1, "CashBoss"},   {2, "ChooseOne"},
                      {3, "PickName"},    {4, "SignIn"},     {5, "StopMoving"}, {9, "DragToMove"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Face);
    // The result is used as an index right away, so AnimIndex has to bring even -1 into the
    // table's range; a negative value cast to size_t would point far past its end.
    const int index = GameplayTutorialDialogBoxController::AnimIndex(static_cast<F>(r.Face));
    EXPECT_STREQ(GameplayTutorialDialogBoxController::AnimNames()[static_cast<size_t>(index)], r.Animation);
  }
}

}  // namespace
