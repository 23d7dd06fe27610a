// `game start`, the real program: the chain's stages into the main menu, a match from its play button
// and the way back; and a launch that stops, with what stopped it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestNames.h"

namespace {

namespace fs = std::filesystem;

class GameStartCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing program is reported
    // once and plainly.
    ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
    // A new directory for each test means that no run sees records of another, which the "none
    // stored yet" line below relies on.
    _dir = fs::temp_directory_path() / ("game-start-" + engine::NewGuid());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on a file system error, so a failed clean-up cannot
    // fail the test.
    fs::remove_all(_dir, ec);
  }
  testsupport::GameRun Run(std::vector<std::string> args) {
    // The subcommand and data directory go in front, so callers pass only the options that make
    // their case.
    args.insert(args.begin(), {"start", "--data-dir", _dir.string()});
    return testsupport::RunGame(args, {}, 120);
  }
  // Each line in this order in the output.
  static void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
      const size_t found = output.find(line, at);
      ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << output;
      // The search resumes just past the last match. Other output may lie between the lines, and a
      // text listed twice, such as the MainMenu scene, must really occur twice: once after
      // start-up and again after the match.
      at = found + line.size();
    }
  }
  fs::path _dir;
};

TEST_F(GameStartCommandTest, TheAppStartsIntoTheMainMenuPlaysAMatchFromItAndComesBack) {
  testsupport::GameRun run = Run({"--mode", "Coop"});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  ExpectInOrder(run.Output, {"Scene \"Initialize\"",
                             "Connectivity: connection available",
                             "Cloud services: initialised",
                             "Remote configuration: fetched and parsed",
                             "Version check: app 1.0.0",
                             "Signed in: player",
                             "Records loaded: none stored yet",
                             "Scene \"MainMenu\"",
                             "Loading bar: completed",
                             "Main menu (after start-up): UI state Home, bottom-bar page Home",
                             "Play: pressed in Coop",
                             "Play: into the hand-over scene",
                             "Scene \"Transition\"",
                             "Wait panel: open, \"0/2\"",
                             "Scene \"GameScene\"",
                             "Match: started in Coop",
                             "Home button",
                             "Scene \"MainMenu\"",
                             "Main menu (after the match): UI state Home",
                             "Connection losses in this run: 0"});
}

// Why is the text expected right after "Start-up stopped at ", so it names both the stage and the
// reason.
struct StopCase {
  const char* Name;
  std::vector<std::string> Args;
  std::string Why;
};

// The base fixture is not parameterised, so the parameter comes in through WithParamInterface
// while Run and the data directory are shared.
class GameStartStopsTest : public GameStartCommandTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(GameStartStopsTest, ALaunchThatCannotReachTheMenuSaysWhereItStopped) {
  const StopCase& c = GetParam();
  std::vector<std::string> args = c.Args;
  // Added to each row because these launches never reach the menu, and the wait decides how long
  // the test takes.
  args.insert(args.end(), {"--wait-seconds", "4"});
  testsupport::GameRun run = Run(args);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("Start-up stopped at " + c.Why), std::string::npos) << run.Output;
  // Both stops come before sign-in, so a sign-in line would mean that the chain ran on past the
  // stage that failed.
  EXPECT_EQ(run.Output.find("Signed in"), std::string::npos) << run.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameStartStopsTest,
    ::testing::Values(StopCase{"no_network", {"--offline"}, "connectivity: no connection"},
                      StopCase{"old_app", {"--app-version", "0.9.1"}, "the version check: app 0.9.1 is below"}),
    testsupport::RowName());

TEST_F(GameStartCommandTest, TheNetworkComingBackLetsTheChainGoOn) {
  // The outage ends by itself after 2.5 seconds, and --no-play leaves out the match, so the run
  // ends once the menu is reached. The outage at launch still counts as one loss in the closing
  // line.
  testsupport::GameRun run = Run({"--offline-for", "2.5", "--no-play"});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  ExpectInOrder(run.Output, {"Connectivity: connection lost (the no-internet panel is shown)",
                             "Device: the network is back", "Connectivity: connection available", "Signed in: player",
                             "Main menu (after start-up)", "Connection losses in this run: 1"});
}

}  // namespace
