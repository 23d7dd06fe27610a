// The game program while the remote configuration cannot be fetched: the start-up waits on the
// cloud, so its 3-s retry lasts 3 s of wall time, not 3 s of a clock that runs ahead.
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

TEST(HeadlessRetryPace, AnUnreadableRemoteConfigurationIsRefetchedEveryThreeWallSeconds) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path root = fs::temp_directory_path() / ("retry-pace-" + engine::NewGuid());
  fs::create_directories(root);
  fs::copy(fs::path(GAME_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
  // What the cloud serves, not the pack's defaults: the content check lets it through.
  std::ofstream(root / "content/remote_config/production.json", std::ios::trunc) << "{ \"GameConfig\": ";
  testsupport::GameRun run = testsupport::RunGame({"--data-dir", (root / "data").string(), "--verbose"},
                                                  {"GAME_CONTENT_DIR=" + (root / "content").string()}, 4.5);
  fs::remove_all(root);
  ASSERT_TRUE(run.Started);
  EXPECT_TRUE(run.Killed) << "the start-up cannot finish without a configuration\n" << run.Output;
  // Fetches at about 0 s and 3 s.
  const int failures = Count(run.Output, "Remote Config Inited with result: ---Default --- Failed");
  EXPECT_GE(failures, 1) << run.Output;
  EXPECT_LE(failures, 2) << run.Output.substr(0, 4000);
}

}  // namespace
