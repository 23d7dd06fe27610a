// `game --new-player`: the menu tutorial runs through the real program, from the name to the steps
// its matches open, each match played between two menu visits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Both tests make one launch with --new-player and a fixed number of matches, then walk a list of
// expected texts through the captured output, resuming after each match so that order counts. The
// short run covers the first steps and checks that the play stage adds no match of its own. The
// long run follows the order to its last step. There is no fixture, so each test creates and
// removes its own data directory.
TEST(NewPlayerTutorialTest, TheNameTheFirstMatchAndTheBestiaryInTwoMatches) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path dir = fs::temp_directory_path() / ("new-player-" + engine::NewGuid());
  fs::create_directories(dir);
  testsupport::GameRun run =
      testsupport::RunGame({"--data-dir", (dir / "game").string(), "--new-player", "--matches", "2"}, {}, 240);
  std::error_code ec;
  // Removed before the first check on the run, because a failing ASSERT returns at once and would
  // leave the directory behind. The output is already held in run.
  fs::remove_all(dir, ec);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // "Match: started in Hunt" is listed twice with a menu visit between, so two separate matches
  // are needed to get through. The progress goes from 0 to 2 over the first of them, and the
  // bestiary step has to be completed before the second begins.
  const std::vector<std::string> lines = {"== tutorial",
                                          "menu visit: progress 0, M 0",
                                          "types the name \"Rookie\" and saves",
                                          "FirstGame sub-step 0, highlight PlayButton",
                                          "goes to press PlayButton",
                                          "Match: started in Hunt",
                                          "menu visit: progress 2, M 1",
                                          "presses BestiaryButton",
                                          "\"IsBestiaryCompleted\":true",
                                          "Match: started in Hunt",
                                          "Stage \"tutorial\": done",
                                          "Stage \"play\": done"};
  size_t at = 0;
  for (const std::string& line : lines) {
    // Starting from the end of the last match is what makes repeated texts count separately; a
    // search from 0 would find the first Hunt match both times.
    const size_t found = run.Output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << run.Output;
    at = found + line.size();
  }
  // The play step plays no more: the tutorial's matches were the session's.
  const size_t tutorialDone = run.Output.find("Stage \"tutorial\": done");
  // Neither position can be npos here, since both texts are in the list above and the loop returns
  // on a missing one. The text between them is what the play stage printed, and "Play: pressed" is
  // how a match begun from the play button shows itself in the session tests.
  const size_t playDone = run.Output.find("Stage \"play\": done");
  EXPECT_EQ(run.Output.substr(tutorialDone, playDone - tutorialDone).find("Play: pressed"), std::string::npos);
}

// The whole order with the real panels: with today's content the event mode's 60 trophies come
// after about ten matches, so sixteen leave a margin and the run ends every step of the order.
TEST(NewPlayerTutorialTest, EveryStepOfTheOrderEndsInSixteenMatches) {
  // Checked before the directory is made, so a missing program leaves nothing to clean up.
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path dir = fs::temp_directory_path() / ("new-player-" + engine::NewGuid());
  fs::create_directories(dir);
  testsupport::GameRun run =
      testsupport::RunGame({"--data-dir", (dir / "game").string(), "--new-player", "--matches", "16"}, {}, 600);
  std::error_code ec;
  // As in the short test, the clean-up has to come before the checks that may return early.
  fs::remove_all(dir, ec);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // Some entries are cut short on purpose: "Event/" and "Mode/" stop at the slash, so whichever
  // event or mode follows is accepted. The matches named here, SurvivorIO and then Coop, show that
  // the event and the changed mode were really played and not just highlighted. Progress 8 is
  // asked for twice, on a menu visit and in the closing summary.
  const std::vector<std::string> lines = {"types the name \"Rookie\" and saves",
                                          "presses BestiaryButton",
                                          "\"IsBestiaryCompleted\":true",
                                          "presses TrophyRoadButton",
                                          "Trophy sub-step 1, highlight ClaimButton",
                                          "presses ClaimButton",
                                          "goes to press GoButton",
                                          "\"IsTrophyCompleted\":true",
                                          "Play: the highlighted GoButton of Card pressed",
                                          "presses SeasonPassButton",
                                          "SeasonPass sub-step 2, highlight ClaimButton",
                                          "\"IsSeasonPassCompleted\":true",
                                          "Wallet sub-step 0",
                                          "\"IsWalletCompleted\":true",
                                          "presses EventsTab",
                                          "Play: the highlighted PlayButton of Event/",
                                          "Match: started in SurvivorIO",
                                          "presses ChangeModeButton",
                                          "presses Mode/",
                                          "Match: started in Coop",
                                          "menu visit: progress 8",
                                          "Menu tutorial: progress 8 after 16 matches",
                                          "Stage \"tutorial\": done"};
  size_t at = 0;
  for (const std::string& line : lines) {
    // The list holds milestones, not the full output, so steps and matches printed between two
    // entries do not disturb the search.
    const size_t found = run.Output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << run.Output;
    at = found + line.size();
  }
  // The ordered list proves what did happen; these two searches cover the whole output for what
  // must not. "stalled" is the word the program prints when a stage cannot go on, as in the
  // start-up without a network.
  EXPECT_EQ(run.Output.find("stalled"), std::string::npos);
  EXPECT_EQ(run.Output.find("this menu has no"), std::string::npos) << "every panel the steps call is the menu's own";
}

}  // namespace
