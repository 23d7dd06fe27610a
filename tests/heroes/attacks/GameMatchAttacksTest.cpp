// `game match` with a chosen hero: the local hero's attack report, and a hero index out of range
// refused as a bad option.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

TEST(GameMatchAttacks, TheChosenHeroPlaysTheTrainingMapAndItsAttacksAreReported) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  const fs::path data = fs::temp_directory_path() / ("match-attacks-" + engine::NewGuid());
  // The Shaman drops its areas without aiming, so the report counts them even on an empty map.
  testsupport::GameRun run = testsupport::RunGame(
      {"match", "--mode", "Try", "--hero", "14", "--max-seconds", "6", "--data-dir", data.string()}, {}, 240);
  fs::remove_all(data);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Attacks of the local hero (Hero_Shaman):"), std::string::npos) << run.Output;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(run.Output, m, std::regex("shots or strikes: ([0-9]+) \\(ShamanPoisonArea ([0-9]+)\\)")))
      << run.Output;
  EXPECT_GT(std::stoi(m[1]), 10);
  EXPECT_EQ(m[1], m[2]);
  EXPECT_NE(run.Output.find("most areas alive at once: "), std::string::npos);
}

TEST(GameMatchAttacks, AHeroIndexOutOfRangeIsABadOption) {
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  testsupport::GameRun run = testsupport::RunGame({"match", "--hero", "21"}, {}, 60);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 2) << run.Output;
  EXPECT_NE(run.Output.find("--hero takes a hero index from 0 to 20"), std::string::npos) << run.Output;
}

}  // namespace
