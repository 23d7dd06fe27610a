// The game program while the remote configuration cannot be fetched: its refetch waits 3 s of the
// game's clock (no I/O is out between the embedded service's answers, so the clock runs at frame
// pace), a fetch every 3 s and never one a frame, and the start-up stops after its wait naming the
// stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(HeadlessRetryPace, AnUnreadableRemoteConfigurationIsRefetchedEveryThreeSecondsOfTheGamesClock) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path root = fs::temp_directory_path() / ("retry-pace-" + engine::NewGuid());
  fs::create_directories(root);
  fs::copy(fs::path(GAME_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
  // What the cloud serves, not the pack's defaults: the content check lets it through.
  std::ofstream(root / "content/remote_config/production.json", std::ios::trunc) << "{ \"GameConfig\": ";
  struct Row {
    double WaitSeconds;
    int Fetches;  // the first once the cloud services are up (about 2 s in), then 3 s apart
  };
  for (const Row row : {Row{3.5, 1}, Row{6.5, 2}, Row{12.5, 4}}) {
    SCOPED_TRACE(row.WaitSeconds);
    testsupport::GameRun run =
        testsupport::RunGame({"--data-dir", (root / ("data" + std::to_string(row.Fetches))).string(), "--verbose",
                              "--wait-seconds", std::to_string(row.WaitSeconds)},
                             {"GAME_CONTENT_DIR=" + (root / "content").string()}, 60);
    ASSERT_TRUE(run.Started);
    EXPECT_FALSE(run.Killed) << "the start-up's wait is on the game's clock and ends by itself\n" << run.Output;
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("the remote configuration: it did not arrive (refetching)"), std::string::npos)
        << run.Output;
    EXPECT_EQ(Count(run.Output, "Remote Config Inited with result: ---Default --- Failed"), row.Fetches)
        << run.Output.substr(0, 4000);
  }
  fs::remove_all(root);
}

}  // namespace
