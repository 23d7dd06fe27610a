// The real `game` program's claim commands, each claim sent twice (--replay) on a new player: the
// command drives the menu's own panel to the end, and each pass prints its balances before and after
// and the ledger rows it wrote; the replay pays nothing more.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestNames.h"

namespace {

struct ClaimCommand {
  std::string Name;
  std::vector<std::string> Args;
  std::string Replay;       // the line before the second pass
  std::string FirstLedger;  // what the first pass's ledger shows
};

void PrintTo(const ClaimCommand& c, std::ostream* os) { *os << c.Name; }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class ClaimCommands : public ::testing::TestWithParam<ClaimCommand> {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::filesystem::path _dir = std::filesystem::temp_directory_path() / ("claim-commands-" + engine::NewGuid());
};

TEST_P(ClaimCommands, EachPassPrintsItsBalancesAndLedgerRowsAndTheReplayPaysNothing) {
  ASSERT_TRUE(std::filesystem::exists(testsupport::GameProgram())) << "the game program was not built";
  const ClaimCommand& row = GetParam();
  std::vector<std::string> args = row.Args;
  args.insert(args.end(), {"--replay", "--data-dir", _dir.string()});
  const testsupport::GameRun run = testsupport::RunGame(args, {}, 120);
  ASSERT_TRUE(run.Started);
  ASSERT_FALSE(run.Killed) << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(Count(run.Output, "Replay: " + row.Replay + "\n"), 1u) << run.Output;
  EXPECT_EQ(Count(run.Output, "Balances before: "), 2u) << run.Output;
  EXPECT_EQ(Count(run.Output, "Balances after: "), 2u) << run.Output;
  const size_t replay = run.Output.find("Replay: ");
  ASSERT_NE(replay, std::string::npos);
  const std::string first = run.Output.substr(0, replay), second = run.Output.substr(replay);
  EXPECT_NE(first.find("Ledger rows:\n" + row.FirstLedger), std::string::npos) << first;
  EXPECT_NE(second.find("Ledger rows:\n  none\n"), std::string::npos) << "the replay wrote a row:\n" << second;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClaimCommands,
    ::testing::Values(ClaimCommand{"pass", {"pass", "--claim", "0"}, "the claim sent again", "  #"},
                      ClaimCommand{"trophy_road", {"trophy-road", "--claim", "0"}, "the claim sent again", "  none\n"},
                      ClaimCommand{"bestiary", {"bestiary", "--claim", "1:0"}, "the grant sent again", "  none\n"},
                      ClaimCommand{"quests", {"quests", "--claim", "hunt:0"}, "the grant sent again", "  none\n"}),
    testsupport::RowName());

}  // namespace
