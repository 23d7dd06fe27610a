// The real `game` program refuses a bad option of any command with exit code 2, the reason and the
// command's usage, before it boots anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TestNames.h"

namespace {

// Each row becomes one launch of the built program, and the test compares the exit code and the
// printed text with what the row expects. The command's name is taken from the row's own
// arguments, so a row states just the reason and the test builds the two opening lines around it.
// Rows share no state, so one can be added or dropped without touching the others.
struct BadOption {
  std::string Name;
  // The command must come first: the test calls front() on this vector, which is undefined for an
  // empty one.
  std::vector<std::string> Args;
  // Compared in full, quotes included, as it sits between "game <command>: " and the line break.
  std::string Reason;
};

class GameOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(GameOptions, ABadOptionIsRefusedWithTheReasonAndTheUsage) {
  ASSERT_TRUE(std::filesystem::exists(testsupport::GameProgram())) << "the game program was not built";
  const BadOption& row = GetParam();
  const std::string command = row.Args.front();
  const testsupport::GameRun run = testsupport::RunGame(row.Args, {}, 30);
  ASSERT_TRUE(run.Started);
  EXPECT_EQ(run.ExitCode, 2) << run.Output;
  // rfind with position 0 can match only at the very start, so anything printed ahead of the
  // refusal fails the row. For {"tasks", "--claim", "5"} the output has to open with "game tasks:
  // --claim takes a task from 0 to 4" and then "usage: game tasks [options]".
  EXPECT_EQ(run.Output.rfind("game " + command + ": " + row.Reason + "\nusage: game " + command + " [options]\n", 0),
            0u)
      << run.Output;
  // A row for a command whose usage does not list --data-dir would fail here.
  EXPECT_NE(run.Output.find("  --data-dir PATH"), std::string::npos) << "the usage follows:\n" << run.Output;
}

// Range rows sit one step outside the limit: task 5 against 0 to 4, hero 21 against 0 to 20, page
// 0 against a count from 1. GoogleTest needs the case names to be unique and made of letters,
// digits and underscores, so keep Name to that form.
INSTANTIATE_TEST_SUITE_P(
    Table, GameOptions,
    ::testing::Values(
        BadOption{"claim_bad_number",
                  {"claim", "season-pass", "1", "--trophies", "x"},
                  "--trophies takes a whole number of 0 or more, not \"x\""},
        BadOption{"claim_track", {"claim", "season-pass", "1", "--track", "2"}, "--track is 0 (free) or 1 (premium)"},
        BadOption{"rewards_missing_value", {"rewards", "roll", "BigBox", "--count"}, "--count needs a value"},
        BadOption{"wallet_missing_value", {"wallet", "--data-dir"}, "--data-dir needs a value"},
        BadOption{
            "wallet_unknown",
            {"wallet", "--nope"},
            "unknown argument \"--nope\" (verify PAYID, transfer, --amount, --exchange, --tab, --offer, --expand, "
            "--data-dir, --verbose)"},
        BadOption{"wallet_tab", {"wallet", "--tab", "shop"}, "--tab takes verify or transfer, not \"shop\""},
        BadOption{"wallet_tab_amount",
                  {"wallet", "--tab", "transfer", "transfer", "--amount", "3"},
                  "--amount does not go with --tab: the tab sends the whole balance"},
        BadOption{
            "wallet_exchange", {"wallet", "--exchange", "ftp://x"}, "--exchange \"ftp://x\" is not an http(s) address"},
        BadOption{"tasks_claim", {"tasks", "--claim", "5"}, "--claim takes a task from 0 to 4"},
        BadOption{"match_hero", {"match", "--hero", "21"}, "--hero takes a hero index from 0 to 20"},
        BadOption{"match_mode", {"match", "--mode", "Chess"}, "unknown mode \"Chess\""},
        BadOption{"match_unknown", {"match", "--nope"}, "unknown option \"--nope\""},
        BadOption{"match_matches", {"match", "--matches", "2"}, "--matches above 1 needs --play-again"},
        BadOption{"records_missing_value", {"records", "--json"}, "--json needs a value"},
        BadOption{"sound_switch", {"sound", "--music", "loud"}, "--music takes on or off, not \"loud\""},
        BadOption{"start_mode", {"start", "--mode", "Chess"}, "unknown mode \"Chess\""},
        BadOption{"enemies_map", {"enemies", "--map", "Moon"}, "\"Moon\" is not a hunt map (Meadow, Canyon, Ruins)"},
        BadOption{"leaderboard_page", {"leaderboard", "X", "--page", "0"}, "--page counts from 1"},
        BadOption{"presence_seconds",
                  {"presence", "--seconds", "soon"},
                  "--seconds takes a number of 0 or more, not \"soon\""},
        BadOption{"analytics_last",
                  {"analytics", "--last", "many"},
                  "--last takes a whole number of 0 or more, not \"many\""}),
    testsupport::RowName());

}  // namespace
