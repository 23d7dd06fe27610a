// The game program with a pack whose localisation terms or remote-configuration defaults do not
// read: it names the file and the reason and exits non-zero before anything starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

TEST(GameRefusesBrokenContent, UnreadableTermsOrDefaultsStopTheGame) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path root = fs::temp_directory_path() / ("broken-content-" + engine::NewGuid());
  for (const char* file : {"i18n/en.json", "remote_config/defaults.json"}) {
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(GAME_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
    std::ofstream(root / "content" / file, std::ios::trunc) << "{ \"cut short\": ";
    testsupport::GameRun run = testsupport::RunGame({"--data-dir", (root / "data").string()},
                                                    {"GAME_CONTENT_DIR=" + (root / "content").string()}, 60);
    ASSERT_TRUE(run.Started);
    EXPECT_EQ(run.ExitCode, 1) << file << "\n" << run.Output;
    EXPECT_NE(run.Output.find(std::string(file) + ": not valid JSON"), std::string::npos) << run.Output;
  }
  fs::remove_all(root);
}

}  // namespace
