// Each mode's match pays its dollars once: a seeded match, played by the autopilot until its local
// hero has earned dollars in it (a pickup, a chicken, the boss or its aura), sends the local hero's
// dollars (with the piggy share) times the multiplier, and replaying the credit (the client again,
// or the same call with the match id) changes nothing: the wallet grows once with one ledger row.
// An over-cap credit for the match is refused first and changes nothing, not even the later credit.
// Every mode with the embedded local service and through the cloud-server program.
#include <optional>

#include "MatchFixture.h"
#include "heroes/PlayerXPController.h"
#include "match/Autopilot.h"
#include "match/MatchSettlement.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/LocalCloudService.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudCodeManager.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

namespace matchtest {
namespace {

struct ReplayCase {
  Enums::GameMode Mode;
  bool ThroughProgram;
  int HeroLevel = 0;  // a hero that lives long enough in the mode to earn
  int Hero = 0;
};

class MatchCreditReplayTest : public MatchFixture, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  void SetUp() override {
    if (GetParam().ThroughProgram) {
      _serverData = std::filesystem::temp_directory_path() / ("replay-server-" + engine::NewGuid());
      std::filesystem::create_directories(_serverData);
      const auto program = testsupport::CloudServerProgram();
      ASSERT_TRUE(std::filesystem::exists(program)) << "the cloud-server program is missing: " << program;
      const std::vector<std::string> env = testsupport::ShortMatchServerEnv();
      _server = std::make_unique<testsupport::CloudServerProcess>(program, _serverData, std::filesystem::path(),
                                                                  std::vector<std::string>{}, env);
      ASSERT_GT(_server->Port(), 0) << "the cloud-server program did not start";
      engine::Settings::Set("cloud.url", _server->Url());
    }
    MatchFixture::SetUp();
    // The fixture ends its matches within a second; what is checked is that the dollars are paid once.
    testsupport::AllowShortMatches();
  }
  void TearDown() override {
    MatchFixture::TearDown();
    _server.reset();
    std::error_code ec;
    if (!_serverData.empty()) std::filesystem::remove_all(_serverData, ec);
  }
  // The Grom wheel's spin as the wheel makes it: the service picks and binds the value to the next
  // hunt match; "USDMultiply" is its display copy. 0 when the spin failed.
  int SpinTheWheel() {
    auto spin = CloudCodeManager::Instance()->CloudCodeSpinGromWheel();
    if (!Pump([&] { return spin.IsDone(); })) return 0;
    const auto answer = spin.Result();
    if (!answer) return 0;
    const int value = (*answer)["value"].get<int>();
    PlayerPrefsManager::SetUSDMultiply(value);
    return value;
  }
  float Wallet() const { return CloudSaveController::Instance()->USDDataController->USDData.Data; }
  bool ReadWallet() {
    auto read = CloudSaveController::Instance()->USDDataController->UpdateData();
    return Pump([&] { return read.IsDone(); });
  }
  // The dollar ledger rows of the signed-in player in the service's own store.
  std::pair<int, double> Ledger() {
    const std::filesystem::path root = GetParam().ThroughProgram ? _serverData : DataDir;
    std::optional<std::filesystem::path> file;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.path().filename() == cloud::LocalCloudService::DatabaseFileName) file = e.path();
    if (!file) return {-1, 0};
    cloud::CloudDatabase db;
    db.Open(*file);
    auto st =
        db.Prepare("SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, cloud::Authentication::PlayerId())
        .Bind(2, std::string(GromvarConstants::CloudDataConstants::CS_PlayerUSDData));
    if (!st.Step()) return {-1, 0};
    return {static_cast<int>(st.Int(0)), static_cast<double>(st.Int(1)) / 1e6};
  }

  std::unique_ptr<testsupport::CloudServerProcess> _server;
  std::filesystem::path _serverData;
};

TEST_P(MatchCreditReplayTest, TheWalletGrowsOnceByTheLocalHerosDollarsTimesTheMultiplier) {
  SetPlayer(true, 5, 5);
  PlayerPrefsManager::SetSelectedPlayer(GetParam().Hero);
  PlayerPrefsManager::SetSelectedPlayerLevel(GetParam().HeroLevel);
  // The hunt's multiplier is the wheel's, bound by the service; any other mode's start resets it.
  if (GetParam().Mode == Enums::GameMode::Hunt)
    ASSERT_EQ(SpinTheWheel(), 2) << "the first scripted Premium slice";
  else
    PlayerPrefsManager::SetUSDMultiply(2);
  // In a hunt the bots race for every pickup, and who wins depends on when the cloud's replies land.
  if (GetParam().Mode == Enums::GameMode::Hunt) HoldBotsStill();
  StartMatch(GetParam().Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  Autopilot::CreateDefault();
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  ASSERT_NE(local, nullptr);
  PlayerXPController* xp = local->GetGameObject().GetComponent<PlayerXPController>();
  ASSERT_TRUE(RunUntil([&] { return xp->GetPlayerUSDIncome() > 0 || Ended(); }, 240));
  ASSERT_GT(xp->GetPlayerUSDIncome(), 0) << "the local hero earned nothing in the match";
  ASSERT_TRUE(ReadWallet());
  const float before = Wallet();
  const auto [rowsBefore, sumBefore] = Ledger();
  ASSERT_GE(rowsBefore, 0) << "no ledger found";
  const std::string matchId = Controller()->CurrentSessionID;

  // Far over what a match can earn: refused, nothing moves, and the match id is not used up.
  auto over = CloudCodeManager::Instance()->CloudCodeIncreaseUSD(1e6f, matchId);
  ASSERT_TRUE(Pump([&] { return over.IsDone(); }));
  EXPECT_FALSE(over.Result()) << "an over-cap credit is refused";
  ASSERT_TRUE(ReadWallet());
  EXPECT_NEAR(Wallet(), before, 1e-6f);
  EXPECT_EQ(Ledger().first, rowsBefore);

  // The multiplier the match pays with (the wheel's, in force for this mode), on the hero's dollars
  // and the piggy share read now, as the credit reads them.
  const int multiplier = PlayerPrefsManager::USDMultiply();
  const float income = xp->GetPlayerUSDIncome();
  Controller()->RewardPlayerUSD();
  const MatchEarnings* settled =
      MatchSettlement::Instance() ? MatchSettlement::Instance()->EarningsFor(matchId) : nullptr;
  ASSERT_NE(settled, nullptr) << "asking for the match's dollars settles the match";
  const float credit = (income + settled->PiggyShare) * static_cast<float>(multiplier);
  EXPECT_FLOAT_EQ(settled->CreditedDollars, credit);
  RunFor(0.5);
  ASSERT_TRUE(Pump([&] { return ReadWallet() && Wallet() > before; }, 10)) << "the credit did not arrive";
  EXPECT_NEAR(Wallet(), before + credit, 1e-4f);

  // The replays: the client asks again, and the same call with the match id arrives again.
  Controller()->RewardPlayerUSD();
  auto again = CloudCodeManager::Instance()->CloudCodeIncreaseUSD(credit, matchId);
  ASSERT_TRUE(Pump([&] { return again.IsDone(); }));
  ASSERT_TRUE(ReadWallet());
  EXPECT_NEAR(Wallet(), before + credit, 1e-4f) << "a replayed match credit pays nothing";
  const auto [rows, sum] = Ledger();
  EXPECT_EQ(rows - rowsBefore, 1);
  EXPECT_NEAR(sum - sumBefore, credit, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MatchCreditReplayTest,
    ::testing::Values(ReplayCase{Enums::GameMode::Hunt, false, 10}, ReplayCase{Enums::GameMode::Coop, false},
                      ReplayCase{Enums::GameMode::SurvivorIO, false, 15, 3},
                      ReplayCase{Enums::GameMode::BounterHunter, false, 10},
                      ReplayCase{Enums::GameMode::Hunt, true, 10}, ReplayCase{Enums::GameMode::Coop, true},
                      ReplayCase{Enums::GameMode::SurvivorIO, true, 15, 3},
                      ReplayCase{Enums::GameMode::BounterHunter, true, 10}),
    [](const auto& info) {
      return testsupport::NameOf(info.param.Mode) + (info.param.ThroughProgram ? "ThroughTheProgram" : "");
    });

}  // namespace
}  // namespace matchtest
