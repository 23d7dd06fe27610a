// The real `game` program's session through the shop: the Shop tab's page, a card bought through it
// and a free-rewards step claimed, each grant matching what the service holds afterwards (the step
// compares the home counters with the service's records and fails the run otherwise). Run twice on
// one player: the free card and the ladder step already taken are not paid again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

class ShopSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
    _dir = fs::temp_directory_path() / ("shop-session-" + engine::NewGuid());
    fs::create_directories(_dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  testsupport::GameRun Run() { return testsupport::RunGame({"--data-dir", (_dir / "game").string()}, {}, 240); }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
  fs::path _dir;
};

TEST_F(ShopSessionTest, TheSessionBuysAFreeCardAndClaimsALadderStepOnceEach) {
  testsupport::GameRun first = Run();
  ASSERT_TRUE(first.Started);
  ASSERT_EQ(first.ExitCode, 0) << first.Output;
  for (const char* line : {"== shop", "Shop page: ", "  Daily ", "Shop: pressing daily_free_gold (FREE)",
                           "Shop: granted Gold +", "Stage \"shop\": done", "== ladder", "Free rewards: 0/10 claimed",
                           "Free rewards: granted ", "Free rewards: now 1/10 claimed", "Stage \"ladder\": done"})
    EXPECT_NE(first.Output.find(line), std::string::npos) << "\"" << line << "\" missing in:\n" << first.Output;

  // The same player again, the same day: the free gold is claimed, the ladder moves on by one.
  testsupport::GameRun second = Run();
  ASSERT_TRUE(second.Started);
  ASSERT_EQ(second.ExitCode, 0) << second.Output;
  EXPECT_EQ(Count(second.Output, "Shop: pressing daily_free_gold"), 0u) << second.Output;
  EXPECT_NE(second.Output.find("Free rewards: 1/10 claimed"), std::string::npos) << second.Output;
  EXPECT_NE(second.Output.find("Free rewards: now 2/10 claimed"), std::string::npos) << second.Output;
}

}  // namespace
