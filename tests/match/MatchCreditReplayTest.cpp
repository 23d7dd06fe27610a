// Each mode's match pays its dollars once: a seeded match whose local hero earned dollars (a bot
// earned some too) sends the local hero's dollars times the multiplier, and replaying the credit
// (the client again, or the same call with the match id) changes nothing: the wallet grows once
// with one ledger row. Once with the embedded local service, once through the cloud-server program.
#include <optional>

#include "MatchFixture.h"
#include "heroes/PlayerXPController.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/LocalCloudService.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/USDCloudSaveController.h"
#include "tests/support/CloudServerProcess.h"

namespace matchtest {
namespace {

struct ReplayCase {
  Enums::GameMode Mode;
  bool ThroughProgram;
};

class MatchCreditReplayTest : public MatchFixture, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  void SetUp() override {
    if (GetParam().ThroughProgram) {
      _serverData = std::filesystem::temp_directory_path() / ("replay-server-" + engine::NewGuid());
      std::filesystem::create_directories(_serverData);
      const auto program = testsupport::CloudServerProgram();
      ASSERT_TRUE(std::filesystem::exists(program)) << "the cloud-server program is missing: " << program;
      _server = std::make_unique<testsupport::CloudServerProcess>(program, _serverData);
      ASSERT_GT(_server->Port(), 0) << "the cloud-server program did not start";
      engine::Settings::Set("cloud.url", _server->Url());
    }
    MatchFixture::SetUp();
  }
  void TearDown() override {
    MatchFixture::TearDown();
    _server.reset();
    std::error_code ec;
    if (!_serverData.empty()) std::filesystem::remove_all(_serverData, ec);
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
  HoldBackSpawnAreas();
  SetPlayer(true, 5, 5);
  PlayerPrefsManager::SetUSDMultiply(2);
  StartMatch(GetParam().Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  RunFor(5);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  ASSERT_NE(local, nullptr);
  local->GetGameObject().GetComponent<PlayerXPController>()->RPC_PlayerGainedUSD(0.25f);
  for (Player* hero : Heroes())
    if (hero != local) hero->GetGameObject().GetComponent<PlayerXPController>()->RPC_PlayerGainedUSD(1);
  ASSERT_TRUE(ReadWallet());
  const float before = Wallet();
  const auto [rowsBefore, sumBefore] = Ledger();
  ASSERT_GE(rowsBefore, 0) << "no ledger found";

  // The multiplier the match pays with (the wheel's, in force for this mode).
  const float credit = 0.25f * static_cast<float>(PlayerPrefsManager::USDMultiply());
  Controller()->RewardPlayerUSD();
  RunFor(0.5);
  ASSERT_TRUE(Pump([&] { return ReadWallet() && Wallet() > before; }, 10)) << "the credit did not arrive";
  EXPECT_NEAR(Wallet(), before + credit, 1e-4f);

  // The replays: the client asks again, and the same call with the match id arrives again.
  Controller()->RewardPlayerUSD();
  auto again = CloudCodeManager::Instance()->CloudCodeIncreaseUSD(credit, Controller()->CurrentSessionID);
  ASSERT_TRUE(Pump([&] { return again.IsDone(); }));
  ASSERT_TRUE(ReadWallet());
  EXPECT_NEAR(Wallet(), before + credit, 1e-4f) << "a replayed match credit pays nothing";
  const auto [rows, sum] = Ledger();
  EXPECT_EQ(rows - rowsBefore, 1);
  EXPECT_NEAR(sum - sumBefore, credit, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MatchCreditReplayTest,
    ::testing::Values(ReplayCase{Enums::GameMode::Hunt, false}, ReplayCase{Enums::GameMode::Coop, false},
                      ReplayCase{Enums::GameMode::SurvivorIO, false}, ReplayCase{Enums::GameMode::BounterHunter, false},
                      ReplayCase{Enums::GameMode::Coop, true}),
    [](const auto& info) {
      return testsupport::NameOf(info.param.Mode) + (info.param.ThroughProgram ? "ThroughTheProgram" : "");
    });

}  // namespace
}  // namespace matchtest
