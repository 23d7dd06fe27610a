// The money rules of the match's dollars against the real cloud-server program: the match credit
// ("increaseUSDBalance" keyed by its "matchId") and "rewardPlayer" pay each kill once in either
// order, only for a match the service saw start for this player, within what a match can earn;
// refusals change nothing; the ledger matches the balance. A missing program fails these tests.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

class CloudServerMoneyRulesTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", engine::Application::ContentPath(),
                                                    std::vector<std::string>{"--testing-clock"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    FreshPlayer();
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  void FreshPlayer() {
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  // A match the service sees start and then last the longest of the modes' least lengths (210 s).
  cloud::FunctionResult StartMatch(const std::string& matchId, int statsMode, Enums::GameMode mode) {
    auto r = Call("matchStarted", {{"matchId", matchId}, {"mode", statsMode}, {"gameMode", static_cast<int>(mode)}});
    EXPECT_TRUE(testsupport::AdvanceTestingClock(_process->Port(), 210));
    return r;
  }
  cloud::FunctionResult MatchCredit(const std::string& matchId, engine::Json amount) {
    return Call("increaseUSDBalance", {{"amount", std::move(amount)}, {"matchId", matchId}});
  }
  // The last-session record as the client saves it at the match start and after each paid kill.
  void SaveLastSession(const std::string& sessionId, const std::vector<float>& kills) {
    engine::Json entries = engine::Json::array();
    int t = 60;
    for (float k : kills) entries.push_back({{"KillTime", t += 30}, {"Reward", k}});
    engine::Json record = {{"SessionId", sessionId}, {"KilledBossData", entries}};
    auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerLastSessionData}));
    int64_t version = read.Versions.count(CloudDataConstants::CS_PlayerLastSessionData)
                          ? read.Versions[CloudDataConstants::CS_PlayerLastSessionData]
                          : 0;
    auto r = Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerLastSessionData},
                                     {"SaveDataValue", record},
                                     {"SaveDataVersion", version}});
    ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
  }
  double Dollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    return v && v->is_number() ? v->get<double>() : 0;
  }
  // The ledger's dollar rows of the signed-in player, summed, from the program's own store.
  double LedgerDollars() {
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, _player).Bind(2, std::string(CloudDataConstants::CS_PlayerUSDData));
    return st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : 0;
  }
  static double Credited(const cloud::FunctionResult& r) {
    return r.Reply.is_object() && r.Reply.contains("credited") ? r.Reply["credited"].get<double>() : -1;
  }

  std::unique_ptr<CloudServerProcess> _process;
  std::string _player;
};

TEST_F(CloudServerMoneyRulesTest, AMatchCreditIsPaidOncePerMatchForAMatchTheServiceSawStart) {
  struct Case {
    const char* Name;
    std::function<void()> Run;
    double Balance;  // dollars after the case
  };
  const Case cases[] = {
      {"a started match is credited once; a repeat with another amount answers the first reply",
       [&] {
         ASSERT_TRUE(StartMatch("m1", 0, Enums::GameMode::Hunt).IsSuccess());
         auto first = MatchCredit("m1", 0.25);
         ASSERT_TRUE(first.IsSuccess()) << first.Status << " " << first.Reply.dump();
         EXPECT_DOUBLE_EQ(Credited(first), 0.25);
         auto again = MatchCredit("m1", 0.75);
         EXPECT_TRUE(again.IsSuccess());
         EXPECT_EQ(again.Reply, first.Reply);
       },
       0.25},
      {"a match the service never saw start", [&] { EXPECT_EQ(MatchCredit("never-started", 0.25).Status, 404); }, 0},
      {"a credit past what a match can earn",
       [&] {
         ASSERT_TRUE(StartMatch("m2", 2, Enums::GameMode::SurvivorIO).IsSuccess());
         EXPECT_EQ(MatchCredit("m2", 45).Status, 429);
         // A refusal is not kept: the same match may still be credited a sound amount.
         EXPECT_DOUBLE_EQ(Credited(MatchCredit("m2", 0.5)), 0.5);
       },
       0.5},
      {"negative and non-number amounts",
       [&] {
         ASSERT_TRUE(StartMatch("m3", 0, Enums::GameMode::Hunt).IsSuccess());
         EXPECT_EQ(MatchCredit("m3", -1).Status, 400);
         EXPECT_EQ(MatchCredit("m3", "NaN").Status, 400);
         EXPECT_EQ(MatchCredit("m3", engine::Json()).Status, 400);
       },
       0},
      {"a match started by another player",
       [&] {
         ASSERT_TRUE(StartMatch("theirs", 0, Enums::GameMode::Hunt).IsSuccess());
         FreshPlayer();
         EXPECT_EQ(MatchCredit("theirs", 0.25).Status, 404);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshPlayer();
    c.Run();
    EXPECT_NEAR(Dollars(), c.Balance, 1e-9);
    EXPECT_NEAR(LedgerDollars(), Dollars(), 1e-9) << "every change has its ledger row";
  }
}

TEST_F(CloudServerMoneyRulesTest, EachKillIsPaidOnceWhicheverOfTheTwoCallsComesFirst) {
  // Survive: two kills at 0.05 and 0.03 (multiplied), one pickup of 0.01; the match credit holds all three.
  const std::vector<float> kills = {0.05f, 0.03f};
  const double credit = 0.09, bosses = 0.08;
  struct Case {
    const char* Name;
    bool CreditFirst;
  };
  for (const Case& c : {Case{"credit, then rewardPlayer", true}, Case{"rewardPlayer, then credit", false}}) {
    SCOPED_TRACE(c.Name);
    FreshPlayer();
    const std::string match = engine::NewGuid();
    ASSERT_TRUE(StartMatch(match, 2, Enums::GameMode::SurvivorIO).IsSuccess());
    SaveLastSession(match, kills);
    auto reward = [&] { return Call("rewardPlayer", {{"sessionId", match}}); };
    cloud::FunctionResult first = c.CreditFirst ? MatchCredit(match, credit) : reward();
    cloud::FunctionResult second = c.CreditFirst ? reward() : MatchCredit(match, credit);
    ASSERT_TRUE(first.IsSuccess() && second.IsSuccess()) << first.Reply.dump() << " " << second.Reply.dump();
    EXPECT_NEAR(Credited(first), c.CreditFirst ? credit : bosses, 1e-6);
    EXPECT_NEAR(Credited(second), c.CreditFirst ? 0 : credit - bosses, 1e-6) << "pays only what the first has not";
    EXPECT_NEAR(Dollars(), credit, 1e-6);
    // Replays of both answer as before and pay nothing.
    EXPECT_EQ(reward().Reply, c.CreditFirst ? second.Reply : first.Reply);
    EXPECT_TRUE(MatchCredit(match, credit).IsSuccess());
    EXPECT_NEAR(Dollars(), credit, 1e-6);
    EXPECT_NEAR(LedgerDollars(), Dollars(), 1e-9);
  }
}

TEST_F(CloudServerMoneyRulesTest, RewardPlayerPaysOnlyTheMatchingSessionAndCapsAForgedRecord) {
  struct Case {
    const char* Name;
    std::string Started, Saved, Asked;
    std::vector<float> Kills;
    int Status;
    double MaxPaid;  // at most this much
    double MinPaid;
  };
  const std::vector<float> forged(40, 1000.0f);
  const Case cases[] = {
      {"a record of another match", "s1", "s1", "s2", {0.05f}, 409, 0, 0},
      {"a session never started", "", "s3", "s3", {0.05f}, 404, 0, 0},
      {"no kill still answers", "s4", "s4", "s4", {}, 200, 0, 0},
      // 40 kills of $1000: each capped at the dearest remote price times the match's multiplier (1
      // without a wheel spin), no more kills than a schedule holds, and no more than the match can earn.
      {"a forged record", "s5", "s5", "s5", forged, 200, 1.5, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshPlayer();
    if (!c.Started.empty()) ASSERT_TRUE(StartMatch(c.Started, 3, Enums::GameMode::BounterHunter).IsSuccess());
    SaveLastSession(c.Saved, c.Kills);
    auto r = Call("rewardPlayer", {{"sessionId", c.Asked}});
    EXPECT_EQ(r.Status, c.Status) << r.Reply.dump();
    EXPECT_LE(Dollars(), c.MaxPaid + 1e-9);
    EXPECT_GE(Dollars(), c.MinPaid - 1e-9);
    if (c.Status == 200) EXPECT_NEAR(Credited(r), Dollars(), 1e-9) << "the reply says what it paid";
    EXPECT_NEAR(LedgerDollars(), Dollars(), 1e-9);
  }
  // Without its key the call is refused.
  EXPECT_EQ(Call("rewardPlayer", engine::Json::object()).Status, 400);
}

TEST_F(CloudServerMoneyRulesTest, AMicroTaskPaysTheServersPriceOnceForAFactTheServerHolds) {
  auto claim = [&](int index) { return Call("claimMicroTask", {{"index", std::to_string(index)}}); };
  auto status = [](const cloud::FunctionResult& r) { return r.Reply.value("status", r.Status); };
  // Nothing done yet, whatever the client's own flags say.
  engine::Json forged = {{"EndTime", nullptr},
                         {"IsFirstGamePlayed", true},
                         {"IsGoogleSignedIn", true},
                         {"IsAccountVerified", true},
                         {"IsFirstGameClaimed", false},
                         {"IsGoogleSignClaimed", false},
                         {"IsCorvaniSignupClaimed", false},
                         {"IsAccountVerifyClaimed", false},
                         {"IsFirstTransferClaimed", false}};
  ASSERT_TRUE(Call("SaveObjectData",
                   {{"SaveDataKey", "Player_Welcome_Offer_Data"}, {"SaveDataValue", forged}, {"SaveDataVersion", 0}})
                  .IsSuccess());
  for (int index = 0; index < 5; ++index) EXPECT_EQ(status(claim(index)), 403) << index;
  EXPECT_DOUBLE_EQ(Dollars(), 0);
  EXPECT_EQ(status(claim(5)), 400);
  // The first match the service saw: task 0 pays the remote price, once.
  ASSERT_TRUE(StartMatch("first", 0, Enums::GameMode::Hunt).IsSuccess());
  ASSERT_TRUE(Call("matchEnded", {{"matchId", "first"}, {"won", false}}).IsSuccess());
  auto paid = claim(0);
  EXPECT_EQ(status(paid), 200) << paid.Reply.dump();
  EXPECT_GT(Credited(paid), 0);
  EXPECT_NEAR(Dollars(), Credited(paid), 1e-6);
  EXPECT_EQ(claim(0).Reply, paid.Reply) << "a repeat gets the first answer";
  EXPECT_NEAR(Dollars(), Credited(paid), 1e-6);
  EXPECT_EQ((*Stored("Player_Welcome_Offer_Data"))["IsFirstGameClaimed"], true);
  EXPECT_NEAR(LedgerDollars(), Dollars(), 1e-9);
}

// The real program killed (SIGKILL) at its testing fault point while a claim or a match credit is
// inside its transaction, and again after its commit before the reply; restarted, every call is
// sent again with its key: what committed is there once, nothing twice, the ledger matching.
class CloudServerCrashTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    ASSERT_TRUE(std::filesystem::exists(testsupport::CloudServerProgram()))
        << "cloud-server was not built: " << testsupport::CloudServerProgram();
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  void Start(std::vector<std::string> args = {}) {
    cloud::CloudServices::Shutdown();
    args.push_back("--testing-clock");
    _process = std::make_unique<CloudServerProcess>(testsupport::CloudServerProgram(), _root / "server",
                                                    engine::Application::ContentPath(), std::move(args));
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    if (_player.empty()) _player = player.Player.Id;
    ASSERT_EQ(player.Player.Id, _player) << "the same player after the restart";
  }
  std::pair<double, double> DollarsAndLedger() {
    auto usd = Stored(CloudDataConstants::CS_PlayerUSDData);
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, _player).Bind(2, std::string(CloudDataConstants::CS_PlayerUSDData));
    double ledger = st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : 0;
    return {usd && usd->is_number() ? usd->get<double>() : 0, ledger};
  }
  int Gold() {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank ? (*bank)["PlayerGold"].get<int>() : 0;
  }

  std::unique_ptr<CloudServerProcess> _process;
  std::string _player;
};

TEST_F(CloudServerCrashTest, KilledInsideOrAfterCommitEachKeyedCallCountsOnce) {
  struct Case {
    const char* Function;
    const char* Hold;
    bool Committed;
  };
  const Case cases[] = {{"claimTrophyRoad", "inside", false},
                        {"claimTrophyRoad", "committed", true},
                        {"increaseUSDBalance", "inside", false},
                        {"increaseUSDBalance", "committed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Function) + " " + c.Hold);
    std::error_code ec;
    std::filesystem::remove_all(_root / "server", ec);
    _player.clear();
    Start();
    // The step and the match the held calls claim: 10 trophies for step 0 (100 gold) from a played
    // hunt match's end grant, and a survive match that lasted.
    ASSERT_TRUE(Call("matchStarted", {{"matchId", "earned"}, {"mode", 0}}).IsSuccess());
    ASSERT_TRUE(testsupport::AdvanceTestingClock(_process->Port(), 90));
    auto grant = Call("updateBankDataBatch", {{"Count", 1},
                                              {"Data", R"([{"Field":5,"Amount":10}])"},
                                              {"requestId", "earned:ENDGAME"},
                                              {"matchId", "earned"}});
    ASSERT_TRUE(grant.IsSuccess() && grant.Reply.value("status", false)) << grant.Reply.dump();
    ASSERT_TRUE(Call("matchStarted", {{"matchId", "held-match"}, {"mode", 2}}).IsSuccess());
    ASSERT_TRUE(testsupport::AdvanceTestingClock(_process->Port(), 210));
    int goldBefore = Gold();
    Start({"--hold-at", std::string(c.Hold) + ":" + c.Function});
    bool claim = std::string(c.Function) == "claimTrophyRoad";
    engine::Json args = claim ? engine::Json{{"level", "0"}} : engine::Json{{"amount", 0.5}, {"matchId", "held-match"}};
    auto held = cloud::CloudFunctions::Call(c.Function, args);
    EXPECT_FALSE(_process->WaitForLine(std::string("held ") + c.Function, 10).empty()) << "the call did not reach it";
    _process->Stop(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return held.IsDone(); }));
    EXPECT_FALSE(held.Result().IsSuccess()) << "no answer came";

    Start();
    EXPECT_EQ(claim ? Gold() - goldBefore : DollarsAndLedger().first, c.Committed ? (claim ? 100 : 0.5) : 0);
    // The client sends the unanswered call again with its key: applied once in either case.
    auto retry = Call(c.Function, args);
    EXPECT_TRUE(retry.IsSuccess()) << retry.Status << " " << retry.Reply.dump();
    EXPECT_TRUE(Call(c.Function, args).IsSuccess());
    if (claim)
      EXPECT_EQ(Gold() - goldBefore, 100);
    else
      EXPECT_NEAR(DollarsAndLedger().first, 0.5, 1e-9);
    auto [dollars, ledger] = DollarsAndLedger();
    EXPECT_NEAR(dollars, ledger, 1e-9) << "the ledger matches the balance";
  }
}

}  // namespace
