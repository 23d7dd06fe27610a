// A match is settled once, whichever way it is left: through its result panel, through home, through
// the hand-over, or with its result shown again and its credit resent. Each row: the wallet grows
// once by (the local hero's dollars + the piggy share) x the multiplier, with one dollar ledger row;
// the statistics entry and the matches finished count the match once; "sessionStats" goes out once;
// the bank's trophies move by what the ledger holds. Every mode, with the embedded local service and
// through the cloud-server program.
#include <optional>

#include "MatchFixture.h"
#include "heroes/PlayerXPController.h"
#include "match/MatchSettlement.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/UICoopCompletePanel.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/LocalCloudService.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/USDCloudSaveController.h"
#include "server/ServerRewards.h"
#include "services/CloudCodeManager.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

namespace matchtest {
namespace {

enum class Leave { ResultPanel, Home, HandOver, Replayed };

struct SettleCase {
  std::string Name;
  Enums::GameMode Mode = Enums::GameMode::Hunt;
  Leave Way = Leave::ResultPanel;
  bool ThroughProgram = false;
};

class MatchSettlementTest : public MatchFixture, public ::testing::WithParamInterface<SettleCase> {
 protected:
  void SetUp() override {
    if (GetParam().ThroughProgram) {
      _serverData = std::filesystem::temp_directory_path() / ("settle-server-" + engine::NewGuid());
      std::filesystem::create_directories(_serverData);
      const auto program = testsupport::CloudServerProgram();
      ASSERT_TRUE(std::filesystem::exists(program)) << "the cloud-server program is missing: " << program;
      _server = std::make_unique<testsupport::CloudServerProcess>(program, _serverData, std::filesystem::path(),
                                                                  std::vector<std::string>{},
                                                                  testsupport::ShortMatchServerEnv());
      ASSERT_GT(_server->Port(), 0) << "the cloud-server program did not start";
      engine::Settings::Set("cloud.url", _server->Url());
    }
    MatchFixture::SetUp();
    // The fixture ends its matches within a second; what is checked is that each is settled once.
    testsupport::AllowShortMatches();
    _watch += MatchSettlement::OnMatchSettled.Subscribe([this](const MatchEarnings& e) {
      ++_settled;
      _earnings = e;
    });
    _watch += GameManager::OnMatchUSDRewarded.Subscribe([this](float, const std::string&) { ++_credits; });
    _watch += MatchSettlement::OnServerCall.Subscribe([this](const std::string& name, const std::string&) {
      if (name == "sessionStats") ++_sessionStats;
      if (name == "matchEnded") ++_matchEnded;
    });
  }
  void TearDown() override {
    _watch.Clear();
    MatchFixture::TearDown();
    _server.reset();
    std::error_code ec;
    if (!_serverData.empty()) std::filesystem::remove_all(_serverData, ec);
  }

  // The rows of one balance of the signed-in player after `fromRow`, in the service's own store.
  struct LedgerRows {
    int Count = 0;
    double Sum = 0;
  };
  std::optional<std::filesystem::path> LedgerFile() const {
    const std::filesystem::path root = GetParam().ThroughProgram ? _serverData : DataDir;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.path().filename() == cloud::LocalCloudService::DatabaseFileName) return e.path();
    return std::nullopt;
  }
  int64_t LastRow() const {
    const auto file = LedgerFile();
    if (!file) return -1;
    cloud::CloudDatabase db;
    db.Open(*file);
    auto st = db.Prepare("SELECT COALESCE(MAX(id), 0) FROM ledger");
    return st.Step() ? st.Int(0) : -1;
  }
  LedgerRows Rows(const std::string& balance, int64_t fromRow) const {
    const auto file = LedgerFile();
    if (!file) return {-1, 0};
    cloud::CloudDatabase db;
    db.Open(*file);
    auto st = db.Prepare(
        "SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2 AND id > "
        "?3");
    st.Bind(1, cloud::Authentication::PlayerId()).Bind(2, balance).Bind(3, fromRow);
    if (!st.Step()) return {-1, 0};
    return {static_cast<int>(st.Int(0)), static_cast<double>(st.Int(1)) / 1e6};
  }
  bool ReadBack() {
    CloudSaveController* hub = CloudSaveController::Instance();
    if (!Pump([hub] { return hub->PendingSaveCount() == 0; })) return false;
    auto usd = hub->USDDataController->UpdateData();
    auto bank = hub->BankDataController->UpdateData();
    return Pump([&] { return usd.IsDone() && bank.IsDone(); });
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
  float Trophies() const {
    return CloudSaveController::Instance()->BankDataController->GetBankData(Enums::RewardType::Trophy);
  }
  int Plays(Enums::GameMode mode) const {
    return CloudSaveController::Instance()->PlayerStatsController->GetModeData(MatchRecords::StatsModeIndex(mode)).Play;
  }
  void OpenResult() {
    ResultPanels::Open(GameEndType::TimeIsUp);
    ASSERT_TRUE(Pump([] { return !RewardManager::Instance() || !RewardManager::Instance()->IsChestPanelOpen(); }, 1))
        << "no chest is due in these rows";
  }
  ResultPanelBase* ModePanel() const {
    switch (GetParam().Mode) {
      case Enums::GameMode::Coop:
        return UICoopCompletePanel::Instance();
      case Enums::GameMode::SurvivorIO:
      case Enums::GameMode::BounterHunter:
        return UISurviveCompletePanel::Instance();
      default:
        return UILevelCompletedPanel::Instance();
    }
  }

  std::unique_ptr<testsupport::CloudServerProcess> _server;
  std::filesystem::path _serverData;
  engine::Subscriptions _watch;
  int _settled = 0, _credits = 0, _sessionStats = 0, _matchEnded = 0;
  MatchEarnings _earnings;
};

TEST_P(MatchSettlementTest, TheMatchIsSettledOnceWhicheverWayItIsLeft) {
  const SettleCase& c = GetParam();
  SetPlayer(true, 5, 5);
  PlayerPrefsManager::SetOpenGameEndChestCount(1000);
  HoldBackSpawnAreas();
  HoldBotsStill();
  // The service pays by the multiplier it bound: a hunt's wheel spin (x2, the first scripted slice).
  const int bound = c.Mode == Enums::GameMode::Hunt ? SpinTheWheel() : 1;
  ASSERT_GE(bound, 1) << "the wheel's spin failed";
  StartMatch(c.Mode);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  // Outside the hunt the multiplier is reset when the match starts; a x2 set after it is only the
  // client's display, which the service divides out.
  PlayerPrefsManager::SetUSDMultiply(2);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  ASSERT_NE(local, nullptr);
  PlayerXPController* xp = local->PlayerXPController();
  xp->RPC_PlayerGainedUSD(0.25f);
  const float income = xp->GetPlayerUSDIncome();
  ASSERT_TRUE(ReadBack());
  const float walletBefore = Wallet();
  const float trophiesBefore = Trophies();
  const int playsBefore = Plays(c.Mode);
  const int finishedBefore = MatchRecords::TotalPlayedMatchCount();
  const int64_t fromRow = LastRow();
  ASSERT_GE(fromRow, 0) << "no ledger found";
  const std::string matchId = Controller()->CurrentSessionID;

  Controller()->RPC_TimeEnded(GameEndType::TimeIsUp);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(_settled, 0) << "the end alone settles nothing: the result or the leaving does";
  switch (c.Way) {
    case Leave::ResultPanel:
      OpenResult();
      ModePanel()->HomeButtonPressed();
      break;
    case Leave::Home:
      Controller()->DisconnectPlayer();
      break;
    case Leave::HandOver:
      Controller()->PlayAgain();
      break;
    case Leave::Replayed: {
      OpenResult();
      OpenResult();
      Controller()->RewardPlayerUSD();
      // The very call the settlement made, multiplier included: whichever of the two lands first
      // is the one paid.
      auto again =
          CloudCodeManager::Instance()->CloudCodeIncreaseUSD(_earnings.CreditedDollars, matchId, _earnings.Multiplier);
      ASSERT_TRUE(Pump([&] { return again.IsDone(); }));
      Controller()->PlayAgain();
      break;
    }
  }
  ASSERT_TRUE(RunUntil([] { return MainApp::Instance()->NetworkRunner() == nullptr; }, 5));
  RunFor(1);
  ASSERT_TRUE(ReadBack());

  ASSERT_EQ(_settled, 1);
  EXPECT_EQ(_earnings.MatchId, matchId);
  EXPECT_TRUE(_earnings.Ended);
  EXPECT_EQ(_earnings.Multiplier, 2);
  EXPECT_FLOAT_EQ(_earnings.MatchDollars, income);
  EXPECT_FLOAT_EQ(_earnings.CreditedDollars, (income + _earnings.PiggyShare) * 2);
  const float paid = (income + _earnings.PiggyShare) * static_cast<float>(bound);
  EXPECT_EQ(_credits, 1);
  EXPECT_EQ(_sessionStats, 1);
  EXPECT_EQ(_matchEnded, 1) << "the service hears of the end once, whichever way the player leaves";
  EXPECT_NEAR(Wallet(), walletBefore + paid, 1e-4f);
  const LedgerRows dollars = Rows(GromvarConstants::CloudDataConstants::CS_PlayerUSDData, fromRow);
  EXPECT_EQ(dollars.Count, 1) << "one dollar row for the one credit";
  EXPECT_NEAR(dollars.Sum, paid, 1e-4);
  const LedgerRows trophies =
      Rows(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy)), fromRow);
  EXPECT_NEAR(trophies.Sum, Trophies() - trophiesBefore, 1e-4) << "every trophy change has its row";
  EXPECT_LE(trophies.Count, 1) << "the end-of-match grant is one change";
  EXPECT_EQ(Plays(c.Mode), playsBefore + 1);
  EXPECT_EQ(MatchRecords::TotalPlayedMatchCount(), finishedBefore + 1);
  if (c.Mode == Enums::GameMode::Hunt)
    EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1) << "the hunt's wheel multiplier is used up by its match";
}

std::vector<SettleCase> Rows() {
  std::vector<SettleCase> rows;
  const std::pair<Enums::GameMode, const char*> modes[] = {{Enums::GameMode::Hunt, "Hunt"},
                                                           {Enums::GameMode::Coop, "Coop"},
                                                           {Enums::GameMode::SurvivorIO, "Survive"},
                                                           {Enums::GameMode::BounterHunter, "Bounty"}};
  const std::pair<Leave, const char*> ways[] = {{Leave::ResultPanel, "ThroughTheResultPanel"},
                                                {Leave::Home, "ThroughHome"},
                                                {Leave::HandOver, "ThroughTheHandOver"},
                                                {Leave::Replayed, "Replayed"}};
  for (bool program : {false, true})
    for (const auto& [mode, modeName] : modes)
      for (const auto& [way, wayName] : ways)
        rows.push_back({std::string(modeName) + wayName + (program ? "ThroughTheProgram" : ""), mode, way, program});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, MatchSettlementTest, ::testing::ValuesIn(Rows()), testsupport::RowName());

// A match left before its end (a lost connection) pays its dollars and counts as played, not won,
// with no place rewards.
class MatchLeftEarlyTest : public MatchFixture {};

TEST_F(MatchLeftEarlyTest, IsSettledWithItsDollarsAndCountedAsPlayedWithoutPlaceRewards) {
  SetPlayer(true, 5, 5);
  HoldBackSpawnAreas();
  HoldBotsStill();
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  App()->GetPlayer(net::PlayerRef::None())->PlayerXPController()->RPC_PlayerGainedUSD(0.5f);
  std::optional<MatchEarnings> settled;
  int grants = 0;
  engine::Subscriptions watch;
  watch += MatchSettlement::OnMatchSettled.Subscribe([&](const MatchEarnings& e) { settled = e; });
  watch += RewardManager::OnRewardGranted.Subscribe(
      [&](const SingleRewardContent&, RewardManager::RewardSource, const std::string&) { ++grants; });
  CloudSaveController* hub = CloudSaveController::Instance();
  const int wins = hub->PlayerStatsController->GetModeData(0).Win;
  const int plays = hub->PlayerStatsController->GetModeData(0).Play;
  App()->Disconnect();
  ASSERT_TRUE(settled.has_value());
  EXPECT_FALSE(settled->Ended);
  EXPECT_EQ(settled->Place, -1);
  EXPECT_FLOAT_EQ(settled->CreditedDollars, 0.5f);
  EXPECT_EQ(grants, 0);
  EXPECT_EQ(hub->PlayerStatsController->GetModeData(0).Play, plays + 1);
  EXPECT_EQ(hub->PlayerStatsController->GetModeData(0).Win, wins);
  // Leaving again (the scene change, the runner's end) settles nothing more.
  settled.reset();
  if (GameManager* gm = Controller()) gm->DisconnectPlayer();
  App()->Disconnect();
  EXPECT_FALSE(settled.has_value());
}

}  // namespace
}  // namespace matchtest
