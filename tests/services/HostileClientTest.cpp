// A hostile client against the real cloud-server program, with raw calls: every attack is a row,
// gains nothing, and leaves the ledger equal to the balances. The honest paths still pay once. The
// server runs on its testing clock, which the test moves on; a missing program fails these tests.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "server/ServerMatchPayments.h"
#include "server/ServerMatchRules.h"
#include "server/ServerRemoteConfig.h"
#include "server/ServerRewards.h"
#include "services/OrbelFabHashCreator.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

// What the player holds, as the service stores it.
struct Holdings {
  double Dollars = 0;
  int64_t Trophies = 0, BattleTokens = 0, Gold = 0;
  // Compares the four fields, Dollars exactly and with no tolerance. Held() and Ledger() must
  // therefore arrive at the same double, as with 750000 micros / 1e6 = 0.75.
  bool operator==(const Holdings&) const = default;
};

// Lets gtest print readable amounts when an EXPECT_EQ on two Holdings fails.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
  return out << "{$" << h.Dollars << ", trophies " << h.Trophies << ", tokens " << h.BattleTokens << ", gold " << h.Gold
             << "}";
}

// A function's status: the one its reply carries, else the call's.
int StatusOf(const cloud::FunctionResult& r) {
  // A reply can be a bare value such as false, so its shape is tested before the member is read. A
  // call that went through may still carry a refusal such as 403 in its reply, which is why the
  // reply's number wins.
  return r.Reply.is_object() && r.Reply.contains("status") && r.Reply["status"].is_number_integer()
             ? r.Reply["status"].get<int>()
             : r.Status;
}

// Starts a server process of its own for each test and signs a new player in to it. Call and
// Stored are made public because the rows of kAttacks are lambdas outside the class that work on
// it by reference.
class HostileClientTest : public RecordsFixture {
 public:
  using RecordsFixture::Call;
  using RecordsFixture::Stored;
  // The high sign-in limit keeps it out of the way of these tests; HostileSignInTest launches with
  // 3 to reach it.
  void SetUp() override { Launch({"--testing-clock"}, {"GAME_CLOUD_SIGNIN_ANONYMOUSPERHOUR=1000"}); }
  void TearDown() override {
    // The client is shut down while its server still exists, and the process is released before
    // the base fixture's teardown, because the server's data lies under _root.
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  // Takes the place of the base SetUp and calls it first, so a derived fixture overrides SetUp
  // with just its own arguments and environment. The server's address must be in the settings
  // before the cloud services are initialised. A failed ASSERT in here is a fatal failure within
  // SetUp, so gtest skips the test's body.
  void Launch(std::vector<std::string> args, std::vector<std::string> env) {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", engine::Application::ContentPath(),
                                                    std::move(args), std::move(env));
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    FreshPlayer();
  }
  // SignOut(true) drops the stored credential, so the sign-in that follows makes a new account;
  // SignOut(false) would resume the old one. _player has to follow the change, since Ledger() and
  // ValidatePayId() use it.
  void FreshPlayer() {
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  // Moves the service's own clock on.
  void Advance(double seconds) {
    ASSERT_TRUE(testsupport::AdvanceTestingClock(_process->Port(), seconds)) << "the testing clock did not move";
  }
  cloud::FunctionResult ValidatePayId(const std::string& payId) {
    // The hash covers the player, the empty mail, the pay id, the timestamp and the request id in
    // this order. The call sends the same values, so the answer turns on the pay id and not on a
    // hash that does not match.
    std::string timestamp = "1700000000000", request = engine::NewGuid();
    std::string hash = OrbelFabHashCreator::CreateHash({_player, "", payId, timestamp, request}, 10);
    return Call(
        "validateId",
        {{"playerMail", ""}, {"receiverId", payId}, {"timestamp", timestamp}, {"requestId", request}, {"hash", hash}});
  }
  cloud::FunctionResult Start(const std::string& matchId, Enums::GameMode mode = Enums::GameMode::Hunt) {
    // The call carries two numberings of the mode: this one, from 0 to 3, and the enum's own
    // value. Modes without a number here, such as Hunt and IntroTutorial, are sent as 0.
    int stats = mode == Enums::GameMode::Coop            ? 1
                : mode == Enums::GameMode::SurvivorIO    ? 2
                : mode == Enums::GameMode::BounterHunter ? 3
                                                         : 0;
    return Call("matchStarted", {{"matchId", matchId}, {"mode", stats}, {"gameMode", static_cast<int>(mode)}});
  }
  // Sends no request id: the match id identifies the credit, so a second call for the same match
  // is a repeat and pays nothing more.
  cloud::FunctionResult Credit(const std::string& matchId, double amount) {
    return Call("increaseUSDBalance", {{"amount", amount}, {"matchId", matchId}, {"source", "match"}});
  }
  // Field 5 is trophies and field 4 battle tokens. The list travels as JSON text inside the JSON
  // arguments, and Count must equal its length. The request id comes from the match id, so
  // repeating the grant repeats the key. With `named` false the matchId argument is left out,
  // although the request id still contains the text.
  cloud::FunctionResult EndGrant(const std::string& matchId, int trophies, int tokens, bool named = true) {
    engine::Json data = engine::Json::array({{{"Field", 5}, {"Amount", trophies}}, {{"Field", 4}, {"Amount", tokens}}});
    engine::Json args = {{"Count", 2}, {"Data", data.dump()}, {"requestId", matchId + ":ENDGAME"}};
    if (named) args["matchId"] = matchId;
    return Call("updateBankDataBatch", args);
  }
  // A whole hunt match as the honest client plays it: start, 90 s of play, the end's calls.
  void PlayHunt(const std::string& matchId, double dollars, int trophies, int tokens) {
    ASSERT_TRUE(Start(matchId).IsSuccess());
    // 90 s is just enough for a hunt match: the row that credits at 89 s is refused with 425.
    Advance(90);
    ASSERT_TRUE(Credit(matchId, dollars).IsSuccess());
    auto grant = EndGrant(matchId, trophies, tokens);
    // Two things must hold: the call went through, and its reply says the grant was made. The
    // default of false makes a reply without a status count as a failure.
    ASSERT_TRUE(grant.IsSuccess() && grant.Reply.value("status", false)) << grant.Reply.dump();
  }

  Holdings Held() {
    // A record that is absent or of another shape leaves its fields at zero, so a player who was
    // paid nothing equals Holdings{}.
    Holdings h;
    if (auto usd = Stored(CloudDataConstants::CS_PlayerUSDData); usd && usd->is_number())
      h.Dollars = usd->get<double>();
    if (auto bank = Stored(CloudDataConstants::CS_PlayerBankData); bank && bank->is_object()) {
      h.Trophies = bank->value("PlayerTrophies", int64_t{0});
      h.BattleTokens = bank->value("BattleTokens", int64_t{0});
      h.Gold = bank->value("PlayerGold", int64_t{0});
    }
    return h;
  }
  // The ledger's rows of the player summed per balance, from the program's own store.
  Holdings Ledger() {
    // Reads the server's database file directly instead of asking the service, so the sums are a
    // second witness beside the balances that Held() reads.
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto sum = [&](const std::string& balance) {
      // SUM over no rows is NULL in SQL; COALESCE turns that into 0 for a player without ledger
      // rows.
      auto st = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
      st.Bind(1, _player).Bind(2, balance);
      return st.Step() ? st.Int(0) : 0;
    };
    Holdings h;
    // The ledger counts in millionths. Dollars are divided as a double to keep the cents, 750000
    // giving 0.75; the other balances are whole units, 8000000 giving 8.
    h.Dollars = static_cast<double>(sum(CloudDataConstants::CS_PlayerUSDData)) / 1e6;
    h.Trophies = sum(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Trophy))) / 1000000;
    h.BattleTokens = sum(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::BattleToken))) / 1000000;
    h.Gold = sum(ServerRewards::BankBalanceName(static_cast<int>(Enums::RewardType::Gold))) / 1000000;
    return h;
  }
  std::unique_ptr<CloudServerProcess> _process;
  // Id of the player signed in by the latest FreshPlayer(); the ledger is summed for this player
  // alone.
  std::string _player;
};

// One row: a name for the test and the calls to make. An ASSERT that fails inside Run leaves just
// the lambda, so the comparisons of the surrounding test still take place.
struct Attack {
  const char* Name;
  std::function<void(HostileClientTest&)> Run;
};

class HostileAttacks : public HostileClientTest, public ::testing::WithParamInterface<Attack> {};

// Wraps each row in the same two checks, so a row itself has to test only the answers. A row must
// leave the holdings as it found them, even where it plays a match properly.
TEST_P(HostileAttacks, GainNothingAndKeepTheLedgerEqualToTheBalances) {
  Holdings before = Held();
  GetParam().Run(*this);
  Holdings after = Held();
  EXPECT_EQ(after, before) << "the attack gained something";
  EXPECT_EQ(Ledger(), after) << "the ledger differs from the balances";
}

const Attack kAttacks[] = {
    {"a dollar credit without a match names no source",
     [](HostileClientTest& t) {
       auto r = t.Call("increaseUSDBalance", {{"amount", 50}, {"requestId", engine::NewGuid()}});
       EXPECT_EQ(r.Status, 403) << r.Reply.dump();
     }},
    {"a dollar credit naming sources the service does not hold",
     [](HostileClientTest& t) {
       for (const char* source : {"reward", "claim", "wheel"})
         EXPECT_EQ(
             t.Call("increaseUSDBalance", {{"amount", 5}, {"requestId", engine::NewGuid()}, {"source", source}}).Status,
             403)
             << source;
       // The piggy bank's break names the bank the service holds: none of this player's has a saving.
       EXPECT_EQ(
           t.Call("increaseUSDBalance", {{"amount", 5}, {"requestId", engine::NewGuid()}, {"source", "piggy"}}).Status,
           400)
           << "no bank named";
       EXPECT_EQ(t.Call("increaseUSDBalance",
                        {{"amount", 5}, {"requestId", engine::NewGuid()}, {"source", "piggy"}, {"bankStartTime", "x"}})
                     .Status,
                 409)
           << "another bank named";
     }},
    {"a match started and ended at once pays nothing and counts for nothing",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("quick").IsSuccess());
       // Ending the match is accepted even though no time has passed. What shows that it does not
       // count is the refusal of the credit, the reward and the tasks below.
       EXPECT_TRUE(t.Call("matchEnded", {{"matchId", "quick"}, {"won", true}}).IsSuccess());
       EXPECT_EQ(t.Credit("quick", 1).Status, 425);
       EXPECT_EQ(t.Call("rewardPlayer", {{"sessionId", "quick"}}).Status, 409);
       // Not done (the first task) or not the next one (the others).
       for (int task : {0, 1, 2, 3, 7, 8})
         EXPECT_EQ(StatusOf(t.Call("claimRallyCashTask", {{"taskIndex", task}, {"amount", 1}})), 403) << task;
       // The same claim is answered with 200 in AWholeHuntMatchPaysOnceAndCountsAsPlayed, where
       // the match lasted its 90 s.
       EXPECT_EQ(StatusOf(t.Call("claimMicroTask", {{"index", "0"}})), 403);
     }},
    {"a match credit before the mode's least length ends the match unpaid for good",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("early").IsSuccess());
       t.Advance(89);
       EXPECT_EQ(t.Credit("early", 1).Status, 425);
       // 89 + 60 = 149 s since the start, well past the 90 s a hunt needs. The second refusal
       // shows that the early credit ended the match at 89 s and that later time no longer adds to
       // it.
       t.Advance(60);
       EXPECT_EQ(t.Credit("early", 1).Status, 425);
     }},
    {"a win claimed after the plain end of an uncounted match is answered as recorded and wins nothing",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("short").IsSuccess());
       t.Advance(5);
       // The statistics line ends it first, then the result's end claims the win: the same answer as
       // a win claimed first, and the refusals stay.
       EXPECT_EQ(StatusOf(t.Call("sessionStats", {{"sessionData", "short,0,0,0,0,0,0,0,0"}})), 200);
       EXPECT_EQ(StatusOf(t.Call("matchEnded", {{"matchId", "short"}, {"won", true}})), 200);
       EXPECT_EQ(t.Credit("short", 1).Status, 425);
       for (int task : {0, 2})
         EXPECT_EQ(StatusOf(t.Call("claimRallyCashTask", {{"taskIndex", task}, {"amount", 1}})), 403) << task;
     }},
    {"a bounty hunt ended before a hero could die in it",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("bounty", Enums::GameMode::BounterHunter).IsSuccess());
       t.Advance(5);
       // A single cent is asked for, so the refusal is about the 5 s and not the amount. At 40 s a
       // bounty match is paid, as AMatchADeathEndsEarlyEarnsWithinWhatItsLengthAllows shows.
       EXPECT_EQ(t.Credit("bounty", 0.01).Status, 425);
     }},
    {"a second start ends the running match at once",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("first").IsSuccess());
       ASSERT_TRUE(t.Start("second").IsSuccess());
       // Longer than a hunt's 90 s, yet "first" stays unpaid: it was ended with no length when
       // "second" started, and time after that does not count for it.
       t.Advance(100);
       EXPECT_EQ(t.Credit("first", 1).Status, 425);
       EXPECT_TRUE(t.Start("second").IsSuccess()) << "a repeat gets the first answer and changes nothing";
     }},
    {"trophies and battle tokens by a bare bank update",
     [](HostileClientTest& t) {
       for (int field : {5, 4}) {
         auto r = t.Call("updateBankData", {{"amount", 1000}, {"field", field}, {"requestId", engine::NewGuid()}});
         ASSERT_TRUE(r.IsSuccess());
         // The call succeeds and the refusal is a bare false in the reply, so testing IsSuccess()
         // alone would miss it.
         EXPECT_EQ(r.Reply, engine::Json(false)) << field;
       }
     }},
    {"trophies by a batch that names no match, or a match too short",
     [](HostileClientTest& t) {
       auto bare = t.EndGrant("none", 24, 3, false);
       // Where a refusal is expected the default is true, the reverse of PlayHunt: a reply without
       // a status then fails the test instead of passing for a refusal.
       EXPECT_FALSE(bare.Reply.value("status", true)) << bare.Reply.dump();
       ASSERT_TRUE(t.Start("short").IsSuccess());
       auto early = t.EndGrant("short", 24, 3);
       EXPECT_FALSE(early.Reply.value("status", true)) << early.Reply.dump();
       // Asks for just one of each, so the amount cannot be the reason; the service holds no match
       // of this name.
       EXPECT_FALSE(t.EndGrant("never-started", 1, 1).Reply.value("status", true));
     }},
    {"more trophies than a match of its mode grants",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("greedy").IsSuccess());
       t.Advance(90);
       // Crediting 0 dollars shows that the match is long enough to be paid, so the refusals below
       // concern the amounts. It also leaves the holdings unchanged, which the surrounding test
       // requires.
       ASSERT_TRUE(t.Credit("greedy", 0).IsSuccess());
       Holdings paid = t.Held();
       // One trophy and one token above the 24 and 3 that other cases ask for, then amounts far
       // beyond.
       EXPECT_FALSE(t.EndGrant("greedy", 25, 4).Reply.value("status", true));
       EXPECT_FALSE(t.EndGrant("greedy", 1000, 1000).Reply.value("status", true));
       EXPECT_EQ(t.Held(), paid);
     }},
    {"co-op wave income for a wave the match has not reached, or another mode's match",
     [](HostileClientTest& t) {
       ASSERT_TRUE(t.Start("coop", Enums::GameMode::Coop).IsSuccess());
       EXPECT_EQ(StatusOf(t.Call("grantCoopWave", {{"matchId", "coop"}, {"wave", 5}})), 425);
       EXPECT_EQ(StatusOf(t.Call("grantCoopWave", {{"matchId", "nope"}, {"wave", 0}})), 404);
       // This match is as new as the co-op one above, but the answer is 409 and not 425: the mode
       // is what refuses it, not the time.
       ASSERT_TRUE(t.Start("hunt").IsSuccess());
       EXPECT_EQ(StatusOf(t.Call("grantCoopWave", {{"matchId", "hunt"}, {"wave", 0}})), 409);
     }},
    {"a pay id no exchange verified",
     [](HostileClientTest& t) {
       // This server was launched without --testing-pay-ids, so no exchange confirms the id.
       // HostilePayIdTest makes the same kind of call with that switch and gets 200.
       EXPECT_EQ(StatusOf(t.ValidatePayId("123456789")), 502);
       EXPECT_EQ(StatusOf(t.Call("claimMicroTask", {{"index", "3"}})), 403);
       // An absent record and an absent field both read as an empty string here, so the check
       // passes when the refused id was not stored.
       EXPECT_TRUE(t.Stored(CloudDataConstants::CS_PlayerAuthenticationData)
                       .value_or(engine::Json::object())
                       .value("CorvaniID", std::string())
                       .empty());
     }},
};

// Makes one test of each row, and so a new server and player for each: no row sees the matches of
// another.
INSTANTIATE_TEST_SUITE_P(Rows, HostileAttacks, ::testing::ValuesIn(kAttacks), testsupport::RowName());

TEST_F(HostileClientTest, AWholeHuntMatchPaysOnceAndCountsAsPlayed) {
  PlayHunt("hunt-1", 0.75, 8, 3);
  Holdings after = Held();
  EXPECT_DOUBLE_EQ(after.Dollars, 0.75);
  EXPECT_EQ(after.Trophies, 8);
  EXPECT_EQ(after.BattleTokens, 3);
  // Repeats of the end's calls answer the first reply and pay nothing more.
  EXPECT_TRUE(Credit("hunt-1", 0.75).IsSuccess());
  // EndGrant builds the same key again, "hunt-1:ENDGAME", by which the service can tell the
  // repeat.
  EXPECT_TRUE(EndGrant("hunt-1", 8, 3).IsSuccess());
  EXPECT_EQ(Held(), after);
  // Counted: the first-match task and micro task 0 pay once.
  EXPECT_EQ(StatusOf(Call("claimRallyCashTask", {{"taskIndex", 0}, {"amount", 0}})), 200);
  EXPECT_EQ(StatusOf(Call("claimMicroTask", {{"index", "0"}})), 200);
  EXPECT_EQ(Ledger(), Held());
  // The task claim sent an amount of 0 and the micro task none, yet the dollars grew: the sum
  // comes from the service and not from the call.
  EXPECT_GT(Held().Dollars, after.Dollars);
}

TEST_F(HostileClientTest, TrophyRoadAndSeasonPassStepsEarnedByPlayArePaidOnce) {
  // Read in the test's own process for the environment the client signed in to, so the thresholds
  // below follow the content and are not written into the test.
  const ServerConfigSnapshot& config = ServerRemoteConfig::For("testing");
  // The season the program's calendar holds now (its clock is the wall clock here).
  const auto now = engine::DateTime::FromUnixMilliseconds(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  // Used when no season's dates hold the present moment. A season runs from its start up to but
  // not including its end, and a row whose dates cannot be parsed is passed over.
  int season = 2;
  for (const SeasonDate& d : config.SeasonDates.SeasonDates) {
    auto start = engine::DateTime::Parse(d.StartDate), end = engine::DateTime::Parse(d.EndDate);
    if (start && end && *start <= now && now < *end) season = d.SeasonID;
  }
  const std::string seasonText = std::to_string(season);
  // A missing road value becomes -1, which the assertions below reject before the loop could use
  // it as a threshold.
  const int road = config.TrophyPath.GetRoadValue(0).value_or(-1);
  const RewardPath* pass = config.SeasonPath(season, 0);
  ASSERT_TRUE(pass) << "season " << season;
  const int tokens = pass->GetRoadValue(1).value_or(-1);
  ASSERT_GT(road, 0);
  ASSERT_GT(tokens, 0);
  engine::Json step = {{"level", "1"}, {"trackIndex", "1"}, {"seasonId", seasonText}};
  // Before play the steps are out of reach.
  EXPECT_EQ(StatusOf(Call("claimTrophyRoad", {{"level", "0"}})), 403);
  EXPECT_EQ(StatusOf(Call("claimSeasonPass", step)), 403);
  // A match brings 8 trophies and 3 tokens, and the loop runs until both thresholds are met. With
  // 20 trophies and 10 tokens needed, three matches give 24 and 9, so a fourth is played. Each
  // match needs a new id, since a used one would be answered as a repeat and pay nothing.
  int played = 0;
  while (Held().Trophies < road || Held().BattleTokens < tokens) PlayHunt("m" + std::to_string(played++), 0, 8, 3);
  Holdings earned = Held();
  auto roadClaim = Call("claimTrophyRoad", {{"level", "0"}});
  ASSERT_EQ(StatusOf(roadClaim), 200) << roadClaim.Reply.dump();
  // The premium track is every player's, gated by the battle tokens the service granted.
  auto passClaim = Call("claimSeasonPass", step);
  ASSERT_EQ(StatusOf(passClaim), 200) << passClaim.Reply.dump();
  Holdings claimed = Held();
  EXPECT_NE(claimed, earned) << "the claims paid";
  EXPECT_EQ(StatusOf(Call("claimTrophyRoad", {{"level", "0"}})), 200) << "a repeat answers the first grant";
  EXPECT_EQ(StatusOf(Call("claimSeasonPass", step)), 200);
  // The repeats answer 200 like the first claims, so only the unchanged holdings show that nothing
  // was paid twice.
  EXPECT_EQ(Held(), claimed);
  EXPECT_EQ(Ledger(), claimed);
}

TEST_F(HostileClientTest, CoopWaveIncomeIsGrantedOncePerMatchAndWave) {
  ASSERT_TRUE(Start("coop", Enums::GameMode::Coop).IsSuccess());
  Advance(25);
  // Five calls for three different waves; the repeats of 0 and 1 also answer 200. Had they paid
  // again, the player would hold 4 trophies and 5 tokens instead of 2 and 3.
  for (int wave : {0, 0, 1, 1, 2})
    EXPECT_EQ(StatusOf(Call("grantCoopWave", {{"matchId", "coop"}, {"wave", wave}})), 200) << wave;
  // Waves 0 and 1 earn a trophy each, every wave a battle token.
  EXPECT_EQ(Held().Trophies, 2);
  EXPECT_EQ(Held().BattleTokens, 3);
  EXPECT_EQ(Ledger(), Held());
}

// The local hero's death ends a survive or bounty match early: it is paid, within the share of its
// mode's whole cap that the seconds the service saw allow.
TEST_F(HostileClientTest, AMatchADeathEndsEarlyEarnsWithinWhatItsLengthAllows) {
  struct Row {
    Enums::GameMode Mode;
    // Seconds is how long the match is played; FullSeconds is the length at which its mode's whole
    // cap may be paid.
    double Seconds, FullSeconds;
  };
  for (const Row& row : {Row{Enums::GameMode::SurvivorIO, 30, 120}, Row{Enums::GameMode::BounterHunter, 40, 210}}) {
    SCOPED_TRACE(ServerMatchRules::ModeName(row.Mode));
    const double full = ServerMatchPayments::MaxMatchCredit(ServerRemoteConfig::For("testing"), row.Mode);
    ASSERT_GT(full, 0.5);
    // Both rows run with the same player, so the pay of a row is measured as a difference.
    const Holdings before = Held();
    const std::string id = "early-" + ServerMatchRules::ModeName(row.Mode);
    ASSERT_TRUE(Start(id, row.Mode).IsSuccess());
    Advance(row.Seconds);
    // Asks for the whole cap after a part of the time. The service does not refuse this but pays a
    // smaller sum.
    auto r = Credit(id, full);
    ASSERT_TRUE(r.IsSuccess());
    // The share of the length at which the mode's whole cap is reached (the wall clock moves on a
    // little between the clock's step and the credit).
    const double paid = Held().Dollars - before.Dollars;
    // The bounds are the share for the seconds played, less one millionth for rounding, and the
    // share for one second more. With a cap of 4 dollars, 30 s of 120 must pay between 1.00 and
    // about 1.03.
    EXPECT_GE(paid, full * row.Seconds / row.FullSeconds - 1e-6);
    EXPECT_LE(paid, full * (row.Seconds + 1) / row.FullSeconds);
    EXPECT_EQ(Ledger(), Held());
  }
}

// The introduction's least length is short, as a quick new player's: a player has one, so a second
// one pays nothing, however long it lasts.
TEST_F(HostileClientTest, ASecondIntroductionPaysNothingHoweverLong) {
  ASSERT_TRUE(Start("intro", Enums::GameMode::IntroTutorial).IsSuccess());
  Advance(40);
  ASSERT_TRUE(EndGrant("intro", 24, 3).Reply.value("status", false));
  const Holdings once = Held();
  EXPECT_GT(once.Trophies, 0);
  ASSERT_TRUE(Start("intro-again", Enums::GameMode::IntroTutorial).IsSuccess());
  // The grant is made after 40 s without a dollar credit before it. The second introduction
  // repeats the same length and amounts, so being the second is the one difference that can refuse
  // it.
  Advance(40);
  EXPECT_FALSE(EndGrant("intro-again", 24, 3).Reply.value("status", true));
  EXPECT_EQ(Held(), once);
  EXPECT_EQ(Ledger(), Held());
}

class HostileDayTest : public HostileClientTest {
 public:
  void SetUp() override {
    // Lowers the day's limit to 5 matches so that a test can reach it with a few starts.
    Launch({"--testing-clock"}, {"GAME_CLOUD_SIGNIN_ANONYMOUSPERHOUR=1000", "GAME_CLOUD_MATCH_MAXPERDAY=5"});
  }
};

TEST_F(HostileDayTest, NoMoreMatchesStartThanTheDayHolds) {
  // The matches are not played: each start ends the one before, and starting alone uses up the
  // day's limit.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Start("s" + std::to_string(i), Enums::GameMode::SurvivorIO).IsSuccess());
  EXPECT_EQ(StatusOf(Start("one-too-many", Enums::GameMode::SurvivorIO)), 429);
  // A day is 24 * 3600 = 86400 s; one second more leaves the earlier starts outside it.
  Advance(86401);
  EXPECT_TRUE(Start("next-day", Enums::GameMode::SurvivorIO).IsSuccess());
  EXPECT_EQ(Held(), Holdings{});
}

class HostileSignInTest : public HostileClientTest {
 protected:
  // Launch() itself signs in one player, which leaves two of the three for the test.
  void SetUp() override { Launch({}, {"GAME_CLOUD_SIGNIN_ANONYMOUSPERHOUR=3"}); }
};

TEST_F(HostileSignInTest, NewAnonymousPlayersAreLimitedPerAddressAndHour) {
  // The fixture's player is the first of three this hour.
  FreshPlayer();
  FreshPlayer();
  // Signs out and in directly, because FreshPlayer() asserts success and this fourth sign-in is
  // expected to fail.
  cloud::Authentication::SignOut(true);
  auto refused = Await(cloud::Authentication::SignInAnonymously());
  EXPECT_FALSE(refused.Ok);
  EXPECT_NE(refused.Message.find("Too many"), std::string::npos) << refused.Message;
}

TEST_F(HostileSignInTest, ASignedInPlayerResumesPastTheLimit) {
  FreshPlayer();
  FreshPlayer();
  // The stored credential resumes the same player: no new account, no refusal.
  cloud::Authentication::SignOut(false);
  auto resumed = Await(cloud::Authentication::SignInAnonymously());
  ASSERT_TRUE(resumed.Ok) << resumed.Message;
  // The sign-in above bypassed FreshPlayer(), so _player still holds the id of the third player,
  // the one to be resumed.
  EXPECT_EQ(resumed.Player.Id, _player);
}

class HostilePayIdTest : public HostileClientTest {
 public:
  void SetUp() override { Launch({"--testing-pay-ids"}, {"GAME_CLOUD_SIGNIN_ANONYMOUSPERHOUR=1000"}); }
};

TEST_F(HostilePayIdTest, AVerifiedPayIdStaysItsPlayersAndPaysNothingOutOfTheChainsOrder) {
  ASSERT_EQ(StatusOf(ValidatePayId("24681357")), 200);
  // The chain's order: the exchange's sign-up (task 2) is paid first, so the verified pay id alone
  // pays nothing yet (MicroTaskClaimsTest pays the chain through a real exchange).
  EXPECT_EQ(StatusOf(Call("claimMicroTask", {{"index", "3"}})), 403);
  EXPECT_EQ(Held(), Holdings{});
  FreshPlayer();
  // A second player presents the id that the first has verified and gets 409. From here Held() and
  // Ledger() speak of the second player; the first one's holdings were checked before the change.
  EXPECT_EQ(StatusOf(ValidatePayId("24681357")), 409);
  EXPECT_EQ(StatusOf(Call("claimMicroTask", {{"index", "3"}})), 403);
  EXPECT_EQ(Held(), Holdings{});
  EXPECT_EQ(Ledger(), Holdings{});
}

}  // namespace

namespace {

// What a program prints to standard output, and its exit status.
std::pair<int, std::string> Output(const std::string& command) {
  // Runs the command through the shell. The status is -1 when the pipe cannot be opened or the
  // command did not exit normally, as when a signal ended it.
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, out};
  char buffer[4096];
  // Reads up to the end of the output before pclose, which waits for the command and returns its
  // wait status. Appending by length keeps the text right for a last block shorter than the
  // buffer.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct HelpCase {
  const char* Name;
  const char* Program;
  std::vector<std::string> Settings;
};

class ProgramHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ProgramHelp, ListsTheLimitsAndTheirSettings) {
  // Both programs are looked for in the directory of cloud-server.
  auto program = testsupport::CloudServerProgram().parent_path() / GetParam().Program;
  ASSERT_TRUE(std::filesystem::exists(program)) << program << " was not built";
  auto [status, text] = Output(program.string() + " --help");
  EXPECT_EQ(status, 0);
  // The settings are searched for as plain text, so "cloud.match.<Mode>.minSeconds" must appear
  // with its angle brackets, as the help prints it.
  for (const std::string& setting : GetParam().Settings) EXPECT_NE(text.find(setting), std::string::npos) << setting;
}

const HelpCase kHelp[] = {
    {"cloud_server",
     "cloud-server",
     {"cloud.server.readSeconds", "cloud.server.idleSeconds", "cloud.server.threads", "cloud.server.queueLength",
      "cloud.signIn.anonymousPerHour", "cloud.match.<Mode>.minSeconds", "--testing-clock"}},
    {"backend_server",
     "backend-server",
     {"backend.server.maxBodyBytes", "backend.server.readSeconds", "backend.server.idleSeconds",
      "backend.server.threads", "backend.server.queueLength", "backend.playerProofKey"}},
};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramHelp, ::testing::ValuesIn(kHelp), testsupport::RowName());

}  // namespace
