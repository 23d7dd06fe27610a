// `game match --state-hash` prints the same digest for a mode and seed on every run and after every
// change that leaves the rules alone: a change that alters how a match plays shows here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestNames.h"

namespace {

namespace fs = std::filesystem;

struct DigestCase {
  std::string Name;
  std::string Mode;
  int Seed = 1;
  int Tick = 0;        // the tick the digest was taken at
  std::string Digest;  // as printed
};

// Measured values, pinned on purpose. They change only with the rules of a match (or what it is
// made of); after such a change, and only then, regenerate them with
//   for m in Hunt Coop SurvivorIO BounterHunter; do for s in 1 2 3 4 5; do
//     echo "$m $s $(build/app/game match --mode $m --seed $s --state-hash --data-dir "$(mktemp -d)" |
//                  grep 'State hash')"; done; done
// (a failing row also prints its measured line) and give the reason in the commit.
const std::vector<DigestCase> kPinned = {
    {"Hunt1", "Hunt", 1, 3600, "a893fad1acc0bf1b"},
    {"Hunt2", "Hunt", 2, 3600, "2319253701e3e36d"},
    {"Hunt3", "Hunt", 3, 3600, "2a24f9f89eb2d88c"},
    {"Hunt4", "Hunt", 4, 3600, "61862f100bcc3ada"},
    {"Hunt5", "Hunt", 5, 3600, "907f602ed58d032c"},
    {"Coop1", "Coop", 1, 3600, "0f29a51a4be856c8"},
    {"Coop2", "Coop", 2, 3600, "8a51441e0d74308e"},
    {"Coop3", "Coop", 3, 3600, "46d0da039ddf348e"},
    {"Coop4", "Coop", 4, 3600, "cda2108f600d2684"},
    {"Coop5", "Coop", 5, 3600, "dbf604a1a3fac071"},
    {"SurvivorIO1", "SurvivorIO", 1, 3600, "87235102f80e80f2"},
    {"SurvivorIO2", "SurvivorIO", 2, 2931, "8857d969ac86387c"},
    {"SurvivorIO3", "SurvivorIO", 3, 1848, "c79d36f75d7589df"},
    {"SurvivorIO4", "SurvivorIO", 4, 867, "27308e7be56a6378"},
    {"SurvivorIO5", "SurvivorIO", 5, 3099, "b484872789945933"},
    {"BounterHunter1", "BounterHunter", 1, 3600, "4d3e3eb23844ca6a"},
    {"BounterHunter2", "BounterHunter", 2, 3600, "12e841bae851b7f7"},
    {"BounterHunter3", "BounterHunter", 3, 3600, "31ace376b48e8057"},
    {"BounterHunter4", "BounterHunter", 4, 3600, "44fd91d59a659c83"},
    {"BounterHunter5", "BounterHunter", 5, 3600, "6db0a7aa28ac8d42"},
};

class PinnedStateDigestTest : public ::testing::TestWithParam<DigestCase> {
 protected:
  void TearDown() override {
    std::error_code ec;
    if (!_data.empty()) fs::remove_all(_data, ec);
  }
  fs::path _data;
};

TEST_P(PinnedStateDigestTest, TheModeAndSeedPlayTheMatchTheyAlwaysPlayed) {
  const DigestCase& row = GetParam();
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  _data = fs::temp_directory_path() / ("game-digest-" + engine::NewGuid());
  const testsupport::GameRun run = testsupport::RunGame(
      {"match", "--mode", row.Mode, "--seed", std::to_string(row.Seed), "--state-hash", "--data-dir", _data.string()},
      {}, 240);
  ASSERT_TRUE(run.Started) << "the game program did not start";
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.Output, m, std::regex("State hash: tick ([0-9]+) ([0-9a-f]{16})"))) << run.Output;
  EXPECT_EQ(std::stoi(m[1].str()), row.Tick);
  EXPECT_EQ(m[2].str(), row.Digest) << "measured: {\"" << row.Name << "\", \"" << row.Mode << "\", " << row.Seed << ", "
                                    << m[1].str() << ", \"" << m[2].str() << "\"},";
}

INSTANTIATE_TEST_SUITE_P(Matches, PinnedStateDigestTest, ::testing::ValuesIn(kPinned), testsupport::RowName());

}  // namespace
