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

TEST(NewPlayerTutorialTest, TheNameTheFirstMatchAndTheBestiaryInTwoMatches) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path dir = fs::temp_directory_path() / ("new-player-" + engine::NewGuid());
  fs::create_directories(dir);
  testsupport::GameRun run =
      testsupport::RunGame({"--data-dir", (dir / "game").string(), "--new-player", "--matches", "2"}, {}, 240);
  std::error_code ec;
  fs::remove_all(dir, ec);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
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
    const size_t found = run.Output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << run.Output;
    at = found + line.size();
  }
  // The play step plays no more: the tutorial's matches were the session's.
  const size_t tutorialDone = run.Output.find("Stage \"tutorial\": done");
  const size_t playDone = run.Output.find("Stage \"play\": done");
  EXPECT_EQ(run.Output.substr(tutorialDone, playDone - tutorialDone).find("Play: pressed"), std::string::npos);
}

}  // namespace
