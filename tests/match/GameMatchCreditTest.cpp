// `game match` plays every mode to its own end with the autopilot and pays the match once: the local
// hero earned dollars in the match, the credit carries the match id, the wallet read back grows by
// exactly that credit with one ledger row, and the result shown again (`--replay-result`, the
// credit resent under the same match id) adds nothing.
#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/Guid.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestNames.h"

namespace {

namespace fs = std::filesystem;

struct CreditCase {
  std::string Name;
  std::string Mode;
  std::vector<std::string> Hero;  // a hero that lives long enough in the mode to earn
};

class GameMatchCreditTest : public ::testing::TestWithParam<CreditCase> {
 protected:
  void TearDown() override {
    std::error_code ec;
    if (!_data.empty()) fs::remove_all(_data, ec);
  }
  fs::path _data;
};

std::string Group(const std::string& text, const std::string& pattern, int group = 1) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[group].str() : std::string();
}

std::vector<std::string> ShortMatchesCount() {
  std::vector<std::string> env;
  for (const char* mode : {"Hunt", "Coop", "SurvivorIO", "BounterHunter", "IntroTutorial"})
    for (const char* setting : {"_MINSECONDS=0", "_CREDITFULLSECONDS=1"}) {
      std::string e = std::string("GAME_CLOUD_MATCH_") + mode;
      for (char& ch : e) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      env.push_back(e + setting);
    }
  return env;
}

TEST_P(GameMatchCreditTest, TheMatchPaysTheLocalHerosDollarsOnce) {
  const CreditCase& c = GetParam();
  ASSERT_TRUE(fs::exists(testsupport::GameProgram())) << "the game program was not built";
  _data = fs::temp_directory_path() / ("game-credit-" + engine::NewGuid());
  std::vector<std::string> args = {"match", "--mode",     c.Mode,         "--seed",
                                   "1",     "--data-dir", _data.string(), "--replay-result"};
  args.insert(args.end(), c.Hero.begin(), c.Hero.end());
  // The run ends its match when the hero falls, sooner than the service counts a match of the mode;
  // what is checked here is that the match's dollars are paid once.
  const testsupport::GameRun run = testsupport::RunGame(args, ShortMatchesCount(), 240);
  ASSERT_TRUE(run.Started) << "the game program did not start";
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string& out = run.Output;

  // Played to its own end: the clock, the king, the heroes' deaths; not cut off by the bound.
  EXPECT_NE(out.find("\nEnded: "), std::string::npos) << out;
  EXPECT_EQ(out.find("Ended: no end within"), std::string::npos) << out;
  const std::string session = Group(out, "Scene: GameScene, session ([0-9a-f-]+)");
  ASSERT_FALSE(session.empty()) << out;
  const std::string player = Group(out, "Player: \"([^\"]+)\"");
  const double dollars = std::stod("0" + Group(out, "\n  " + player + ": ([0-9.]+) USD \\(bosses"));
  EXPECT_GT(dollars, 0) << "the local hero earned nothing in the match\n" << out;

  std::smatch credit;
  ASSERT_TRUE(std::regex_search(out, credit, std::regex("credit: ([0-9.]+) USD for match ([0-9a-f-]+)"))) << out;
  const double amount = std::stod(credit[1].str());
  EXPECT_EQ(credit[2].str(), session) << "the credit carries the match id";
  EXPECT_GE(amount, dollars - 1e-4) << "the local hero's dollars (times the multiplier, with the piggy share)";
  std::smatch wallet;
  ASSERT_TRUE(std::regex_search(out, wallet, std::regex("wallet: ([0-9.]+) USD before, ([0-9.]+) USD after\n"))) << out;
  EXPECT_NEAR(std::stod(wallet[2].str()) - std::stod(wallet[1].str()), amount, 1e-4);

  // The replay was sent, and the ledger has the one credit.
  EXPECT_NE(out.find("key \"" + session + "\" (resent)"), std::string::npos) << out;
  const std::regex row(
      "Player_USD_Balance \\+([0-9.]+) -> [0-9.]+ by increaseUSDBalance \\(increaseUSDBalance:" + session + "\\)");
  int rows = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator(); ++it) {
    ++rows;
    EXPECT_NEAR(std::stod((*it)[1].str()), amount, 1e-4);
  }
  EXPECT_EQ(rows, 1) << out;
  EXPECT_EQ(out.find("USD_Balance +", out.find("USD_Balance +") + 1), std::string::npos)
      << "no other dollar row in the match";
  // The result shown again wrote nothing twice: every ledger row of the match is there once.
  const size_t from = out.find("ledger rows since the match began:");
  ASSERT_NE(from, std::string::npos) << out;
  std::vector<std::string> ledger;
  for (size_t at = out.find("\n    ", from); at != std::string::npos && at < out.find("\nEnded: ", from);
       at = out.find("\n    ", at + 1)) {
    const std::string line = out.substr(at + 5, out.find('\n', at + 1) - at - 5);
    EXPECT_EQ(std::count(ledger.begin(), ledger.end(), line), 0) << "written twice: " << line;
    ledger.push_back(line);
  }
  EXPECT_FALSE(ledger.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, GameMatchCreditTest,
                         ::testing::Values(CreditCase{"Hunt", "Hunt", {}}, CreditCase{"Coop", "Coop", {}},
                                           CreditCase{"SurvivorIO", "SurvivorIO", {"--hero", "3", "--level", "15"}},
                                           CreditCase{"BounterHunter", "BounterHunter", {"--level", "10"}}),
                         testsupport::RowName());

}  // namespace
