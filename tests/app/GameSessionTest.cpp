// The real `game` program as a player runs it: the first scene, the start-up chain's stages into
// the main menu, the session's steps through the pages and a match from the play button back home
// with the counters read back from the service; a launch that cannot reach the menu says which
// stage stopped it. Once on the embedded service, once over the cloud-server and backend-server
// programs (a missing program fails the test).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/engine/Guid.h"
#include "platform/engine/Json.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestNames.h"

namespace {

namespace fs = std::filesystem;

// These tests launch the program as a child process and judge it by its exit code and by the order
// of the lines it prints. SetUp makes a fresh directory, Run starts the program on the "game"
// folder inside it, and ExpectInOrder walks the captured output. Because the directory is new for
// each test, the program starts without stored records unless options or settings say otherwise.
// The stop cases reuse the same fixture through a derived, parameterised class.
class GameSessionTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs, then with
  // _dir left empty.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
    _dir = fs::temp_directory_path() / ("game-session-" + engine::NewGuid());
    fs::create_directories(_dir);
  }
  void TearDown() override {
    // The error_code overload reports a failed removal instead of throwing, so a file still in use
    // cannot fail a test that has passed.
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // The arguments are taken by value because Run puts its own in front. The data directory goes in
  // first and the command then goes before it, so Run("start", {"--mode", "Coop"}) launches "start
  // --data-dir <dir>/game --mode Coop". With an empty command the list simply begins with
  // --data-dir.
  testsupport::GameRun Run(const std::string& command, std::vector<std::string> args,
                           std::vector<std::string> env = {}) {
    args.insert(args.begin(), {"--data-dir", (_dir / "game").string()});
    if (!command.empty()) args.insert(args.begin(), command);
    return testsupport::RunGame(args, env, 240);
  }
  // Each line in this order in the output.
  static void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
      // The search is for a substring and resumes where the last match ended, so other output may
      // lie between two entries. A text listed twice must also occur twice: the "MainMenu" scene
      // after a match cannot be satisfied by the one from the start-up.
      const size_t found = output.find(line, at);
      // ASSERT leaves just this helper, not the calling test, so checks that follow the call still
      // run.
      ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << output;
      at = found + line.size();
    }
  }
  fs::path _dir;
};

TEST_F(GameSessionTest, TheAppStartsIntoTheMainMenuGoesThroughItsPagesAndPlaysAMatch) {
  testsupport::GameRun run = Run("start", {"--mode", "Coop"});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // "Scene \"MainMenu\"" stands in the list twice, before and after the match. The second one is
  // looked for after "Home button", which proves the way back from the game scene.
  ExpectInOrder(run.Output, {"Backend: local, in this process",
                             "Scene \"Initialize\"",
                             "== start-up",
                             "Connectivity: connection available",
                             "Cloud services: initialised",
                             "Remote configuration: fetched and parsed",
                             "Version check: app 1.0.0",
                             "Signed in: player",
                             "Records loaded: none stored yet",
                             "Scene \"MainMenu\"",
                             "Loading bar: completed",
                             "Main menu (after start-up): UI state Home, bottom-bar page Home",
                             "Stage \"start-up\": done",
                             "== hero",
                             "Hero page (shown):",
                             "== play",
                             "Play: pressed in Coop",
                             "Play: into the hand-over scene",
                             "Scene \"Transition\"",
                             "Wait panel: open, \"0/2\"",
                             "Scene \"GameScene\"",
                             "Match: started in Coop",
                             "Home button",
                             "Scene \"MainMenu\"",
                             "Main menu (after the match): UI state Home",
                             "Counters read back:",
                             "Stage \"play\": done",
                             "Connection losses in this run: 0"});
}

TEST_F(GameSessionTest, WithoutACommandTheAppRunsTheSessionAndFinishesOnItsOwn) {
  // With 5 matches already played, the one in the play stage makes 6, which is the count the
  // rating line below expects. Changing --played means changing that line too.
  testsupport::GameRun run = Run("", {"--played", "5", "--mode", "Hunt"});
  ASSERT_TRUE(run.Started);
  // Checked apart from the exit code, so a run that had to be killed is told from one that ended
  // by itself with an error.
  EXPECT_FALSE(run.Killed) << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // "Counters read back:" is listed once for the play stage and once for the bounty stage, so both
  // matches must report their counters.
  ExpectInOrder(run.Output,
                {"== start-up",
                 "== home",
                 "  Counters: Gold",
                 "== hero",
                 "== try",
                 "Try-out (level up pressed until it hid): hero level 19, 19 level-ups given, level up hidden",
                 "Try-out (reset): hero level 0",
                 "Stage \"try\": done",
                 "== events",
                 "== play",
                 "Match: started in Hunt",
                 "Rating: the dialog asks by itself after 6 played matches",
                 "Main menu (after the match): UI state Home",
                 "Counters read back:",
                 "Stage \"play\": done",
                 "== bounty",
                 "Play: the home page's BountyHunterButton pressed",
                 "Match: started in BounterHunter",
                 "Counters read back:",
                 "Stage \"bounty\": done",
                 "== profile",
                 "== settings",
                 "== rating",
                 "Rating: 3 stars, rate pressed: no store page; the dialog closed",
                 "Rating: 5 stars, rate pressed: opened https://",
                 "== boards",
                 "Leaderboard (all-time):",
                 "Leaderboard (cash):",
                 "Leaderboard: seasonal rewards 1: ",
                 "Leaderboard (hero ",
                 "Trophy board: ",
                 "Stage \"boards\": done"});
  // After the match the boards hold the trophies the service granted, on the player's own row.
  std::smatch held;
  // The one capture group is the number after "service", so "Trophy 30 (service 28)" would yield
  // 28. The match object points into run.Output, which therefore has to stay unchanged until the
  // number is copied out.
  ASSERT_TRUE(std::regex_search(run.Output, held, std::regex("Trophy [0-9]+ \\(service ([0-9]+)\\)"))) << run.Output;
  const std::string trophies = held[1];
  // The board names are pasted into a regular expression, hence the escaped parentheses. After the
  // "N rows:" heading the pattern skips lines indented by two spaces, so it cannot run on into
  // another board's unindented heading. The row it wants ends in the trophies and "(you)"; the
  // space before the number keeps 130 from passing for 30.
  for (const char* board : {"Leaderboard \\(all-time\\)", "Leaderboard \\(season\\)", "Trophy board"})
    EXPECT_TRUE(std::regex_search(
        run.Output, std::regex(std::string(board) + ": [0-9]+ rows:\n(  [^\n]*\n)*?  [0-9]+\\. [^\n]* " + trophies +
                               " \\(you\\)\n")))
        << board << " has no own row of " << trophies << " trophies in:\n"
        << run.Output;
}

TEST_F(GameSessionTest, ANewPlayerFirstPlaysTheIntroMatchThenTheMenu) {
  // No --played and no command here, unlike the session test above: this is the launch that is
  // expected to go into the intro match before the menu.
  testsupport::GameRun run = Run("", {});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  ExpectInOrder(run.Output, {"Records loaded: none stored yet", "Scene \"Transition\"",
                             "Start-up: the intro tutorial is not done: into its match", "Intro match: completed",
                             "Home button (result panel)", "Scene \"MainMenu\"", "Stage \"start-up\": done",
                             "Match: started in Hunt", "Counters read back:", "Stage \"play\": done"});
}

TEST_F(GameSessionTest, OverTheCloudServerAndBackendServerPrograms) {
  const auto cloudProgram = testsupport::CloudServerProgram();
  const auto backendProgram = testsupport::ChildProcess::BuiltProgram("backend-server");
  ASSERT_TRUE(fs::exists(cloudProgram)) << "cloud-server was not built";
  ASSERT_TRUE(fs::exists(backendProgram)) << "backend-server was not built";
  // One set of credentials serves the three programs. The generated secret and password are made
  // once and written to each folder, since values made per folder would differ between the
  // processes.
  const engine::Json credentials = {
      {"backend.client_id", "session-client"},         {"backend.client_secret", "session-secret-" + engine::NewGuid()},
      {"backend.user_name", "service@example.test"},   {"backend.password", "session-password-" + engine::NewGuid()},
      {"backend.playerProofKey", "session-proof-key"}, {"cloud.playerProofKey", "session-proof-key"}};
  // "game" is the folder Run passes as --data-dir, so its settings are in place before the program
  // starts.
  for (const char* folder : {"cloud", "backend", "game"}) {
    fs::create_directories(_dir / folder);
    // The stream is a temporary, closed at the end of this statement, so the file is completely
    // written before a server is launched on its folder.
    std::ofstream(_dir / folder / "settings.json") << credentials.dump();
  }
  testsupport::CloudServerProcess cloud(cloudProgram, _dir / "cloud", fs::path(GAME_SOURCE_DIR) / "content");
  // Both servers are checked before the game is launched, so a server that did not start is
  // reported as such and not as a failed session.
  ASSERT_GT(cloud.Port(), 0) << "cloud-server did not start";
  testsupport::ChildProcess backend({backendProgram.string(), "--port", "0", "--data", (_dir / "backend").string()});
  ASSERT_TRUE(backend.Started()) << "backend-server did not start: " << backend.FirstLine();
  // The addresses are read from the running processes and handed over through the environment. The
  // slash added to the backend address comes back in the expected "Backend:" line, so the two must
  // change together.
  testsupport::GameRun run = Run("", {"--played", "5", "--mode", "Coop"},
                                 {"GAME_CLOUD_URL=" + cloud.Url(), "GAME_BACKEND_URL=" + backend.Url() + "/"});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  ExpectInOrder(run.Output, {"Backend: " + backend.Url() + "/ (setting backend.url)", "Signed in: player",
                             "Main menu (after start-up)", "Match: started in Coop",
                             "Counters read back:", "Stage \"play\": done"});
}

struct StopCase {
  const char* Name;
  std::vector<std::string> Args;
  // A part of the output, not a whole line: the old_app text ends at "minimum" and whatever
  // follows is accepted.
  std::string Line;
  int ExitCode;
};

// GameSessionTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class GameSessionStopsTest : public GameSessionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(GameSessionStopsTest, ALaunchThatCannotReachTheMenuSaysWhereItStopped) {
  const StopCase& c = GetParam();
  std::vector<std::string> args = c.Args;
  args.insert(args.end(), {"--wait-seconds", "4"});
  testsupport::GameRun run = Run("start", args);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
  EXPECT_NE(run.Output.find(c.Line), std::string::npos) << run.Output;
  // Both stops come ahead of the sign-in in the chain, so a sign-in line would mean the launch
  // went on past the failed stage.
  EXPECT_EQ(run.Output.find("Signed in"), std::string::npos) << run.Output;
}

// The rows stop at different stages and with different codes: the missing connection stalls the
// chain and gives 1, while the version check turns 0.9.1 away and gives 3. The full start above
// passes that check with 1.0.0.
INSTANTIATE_TEST_SUITE_P(
    Table, GameSessionStopsTest,
    ::testing::Values(
        StopCase{"no_network", {"--offline"}, "Stage \"start-up\" stalled: connectivity: no connection", 1},
        StopCase{
            "old_app", {"--app-version", "0.9.1"}, "Stage \"start-up\" stopped: app 0.9.1 is below the minimum", 3}),
    testsupport::RowName());

TEST_F(GameSessionTest, TheNetworkComingBackLetsTheChainGoOn) {
  // The launch begins without a network, and --no-play goes with an expected list that ends at the
  // menu and has no match in it.
  testsupport::GameRun run = Run("start", {"--offline-for", "2.5", "--no-play"});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  // An offline start counts as one loss, although no connection had been there before it.
  ExpectInOrder(run.Output, {"Connectivity: connection lost (the no-internet panel is shown)",
                             "Device: the network is back", "Connectivity: connection available", "Signed in: player",
                             "Main menu (after start-up)", "Connection losses in this run: 1"});
}

TEST_F(GameSessionTest, ANetworkLostDuringTheStartUpIsCountedAndTheChainGoesOnWhenItReturns) {
  // Here the network goes away after the launch instead of being absent from the beginning. The
  // 1.5 given to --offline-for is the figure the "back after 1.5 s" line must repeat.
  testsupport::GameRun run = Run("start", {"--offline-at", "1", "--offline-for", "1.5", "--no-play"});
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  ExpectInOrder(run.Output, {"Device: the network is gone at", "Connectivity: connection lost",
                             "Device: the network is back after 1.5 s", "Connectivity: connection available",
                             "Signed in: player", "Stage \"start-up\": done", "Connection losses in this run: 1"});
}

}  // namespace
