/*
 * Runs cloud function calls through the client against two backends and compares what the caller
 * is told with what was stored. SetUp signs in an anonymous player first, because a call without a
 * session ends as NotSignedIn. The helpers then wait for a call, or read the player's state back
 * through ledgerSum and CloudSave. Several tests arrange latency, a fixed status or an offline
 * service through Service().Faults() before calling. The result's Kind, Status and Reply are then
 * checked against balances, ledger rows and keys.
 */
#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Debug.h"

namespace cloudtest {
namespace {

using cloud::Authentication;
using cloud::CloudFunctions;
using cloud::CloudSave;
using cloud::FunctionError;
using cloud::FunctionResult;
using engine::Json;

class CloudFunctionsTest : public CloudClientTest {
 protected:
  void SetUp() override {
    CloudClientTest::SetUp();
    auto r = Await(Authentication::SignInAnonymously());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
    // player id.
    ASSERT_TRUE(r.Ok) << r.Message;
    _player = r.Player.Id;
  }
  // Waits for the result, so a test that must look at a call still on its way uses
  // CloudFunctions::Call directly.
  FunctionResult Call(const std::string& name, Json args = Json::object()) {
    return Await(CloudFunctions::Call(name, std::move(args)));
  }
  // A reply without the field reads as -1, which no expectation here accepts, so it cannot pass
  // for a real balance or row count.
  double UsdBalance() { return Call("ledgerSum").Reply.value("balance", -1.0); }
  int64_t LedgerRows() { return Call("ledgerSum").Reply.value("rows", int64_t(-1)); }
  bool HasKey(const std::string& key) { return Await(CloudSave::Load({key})).Has(key); }

  std::string _player;
};

TEST_P(CloudFunctionsTest, ArgumentsArriveWithTheirJsonTypesAndThePlayerIsTheSessions) {
  Json args = {{"level", "3"},
               {"trackIndex", "1"},
               {"amount", -5},
               {"ratio", 0.25},
               {"flag", true},
               {"SaveDataValue", {{"A", 1}}},
               {"playerId", "somebody-else"}};
  auto r = Call("echo", args);
  ASSERT_TRUE(r.IsSuccess()) << r.Error;
  // The forged playerId comes back as plain data among the arguments, while the player in the
  // reply is still the signed-in one.
  EXPECT_EQ(r.Reply["args"], args);
  EXPECT_TRUE(r.Reply["args"]["level"].is_string()) << "text arguments stay text";
  EXPECT_EQ(r.Reply["player"], _player) << "an argument cannot choose the player";
  EXPECT_EQ(r.Reply["environment"], "testing");
}

TEST_P(CloudFunctionsTest, RefusalCodesReachTheCallerAndUndoTheWrites) {
  // 204 is in the list although it is a 2xx code: as a refusal it must not count as success. The
  // rounds share one key, so a write left by one status would also show in the later ones.
  for (int status : {204, 402, 403, 404, 409, 422, 423}) {
    auto r = Call("refuse", {{"status", status}});
    EXPECT_TRUE(r.Answered()) << status;
    EXPECT_FALSE(r.IsSuccess());
    EXPECT_EQ(r.Status, status);
    EXPECT_EQ(r.Reply.value("status", 0), status);
    EXPECT_FALSE(HasKey("Refused_Write")) << status;
  }
}

TEST_P(CloudFunctionsTest, FailuresAreNotReplies) {
  // Status alone cannot tell this from a function that refuses with 404. That one is Answered(),
  // while an unknown name is not and has Kind Failed.
  auto unknown = Call("noSuchFunction");
  EXPECT_FALSE(unknown.Answered());
  EXPECT_EQ(unknown.Kind, FunctionError::Failed);
  EXPECT_EQ(unknown.Status, 404);

  engine::LogCapture log;
  auto thrown = Call("throwAfterWrite");
  EXPECT_EQ(thrown.Kind, FunctionError::Failed);
  EXPECT_EQ(thrown.Status, 500);
  EXPECT_FALSE(HasKey("Thrown_Write")) << "a failing function's writes roll back";

  // Signing out comes last because HasKey above reads as the signed-in player.
  Authentication::SignOut(false);
  auto signedOut = Call("echo");
  EXPECT_EQ(signedOut.Kind, FunctionError::NotSignedIn);
}

TEST_P(CloudFunctionsTest, InjectedStatusAnswersWithoutRunningTheFunction) {
  Service().Faults().SetStatus("saveRecord", 409);
  // These arguments would store Player_Shop_Data if the function ran, so the missing key shows
  // that only the injected status answered.
  auto r = Call("saveRecord", {{"key", "Player_Shop_Data"}, {"value", Json::object()}});
  EXPECT_EQ(r.Status, 409);
  EXPECT_EQ(r.Reply.value("status", 0), 409);
  EXPECT_FALSE(HasKey("Player_Shop_Data"));
  // The third argument supplies the reply body. 666 is also the status of a timed-out call, but
  // here it arrives with a body the caller can read.
  Service().Faults().SetStatus("claimSeasonPass", 666, Json{{"status", 666}, {"trackIndex", 1}});
  auto season = Call("claimSeasonPass");
  EXPECT_EQ(season.Status, 666);
  EXPECT_EQ(season.Reply["trackIndex"], 1);
}

TEST_P(CloudFunctionsTest, BalanceChangesCarryLedgerRows) {
  auto r = Call("credit", {{"matchId", "m-1"}, {"amount", 1.25}});
  ASSERT_TRUE(r.IsSuccess()) << r.Error;
  EXPECT_DOUBLE_EQ(r.Reply["balance"].get<double>(), 1.25);
  EXPECT_EQ(Await(CloudSave::Load({"Player_USD_Balance"})).Data["Player_USD_Balance"], "1.25");
  auto gold = Call("grantGold", {{"amount", 40}});
  ASSERT_TRUE(gold.IsSuccess());
  EXPECT_EQ(Await(CloudSave::Load({"Player_Bank_Data"})).Data["Player_Bank_Data"], R"({"PlayerGold":40})");
  // Still 1 after the credit and the gold grant: ledgerSum's count does not include the gold
  // change.
  EXPECT_EQ(LedgerRows(), 1);
  EXPECT_DOUBLE_EQ(UsdBalance(), 1.25);
}

TEST_P(CloudFunctionsTest, BalanceChangedWithoutLedgerRowIsRolledBack) {
  // A starting balance of 2 with one ledger row lets the checks below tell a rollback to the
  // earlier state from an empty account.
  ASSERT_TRUE(Call("credit", {{"matchId", "m-1"}, {"amount", 2}}).IsSuccess());
  // Has to exist before the call, since the check below looks for an error logged while it runs.
  engine::LogCapture log;
  auto sneaky = Call("sneakyCredit");
  EXPECT_EQ(sneaky.Kind, FunctionError::Failed);
  EXPECT_EQ(sneaky.Status, 500);
  EXPECT_DOUBLE_EQ(UsdBalance(), 2.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a matching ledger row"));

  auto orphan = Call("ledgerOnly");
  EXPECT_EQ(orphan.Status, 500) << "a ledger row without its balance change is refused too";
  EXPECT_EQ(LedgerRows(), 1);

  auto fraction = Call("grantGold", {{"amount", 0.5}});
  EXPECT_EQ(fraction.Status, 500) << "whole-number balances take whole numbers";
}

TEST_P(CloudFunctionsTest, AnIdempotentRequestAppliesOnceAndRepeatsItsFirstAnswer) {
  auto first = Call("credit", {{"matchId", "match-42"}, {"amount", 0.5}});
  ASSERT_TRUE(first.IsSuccess());
  auto repeat = Call("credit", {{"matchId", "match-42"}, {"amount", 0.5}});
  EXPECT_EQ(repeat.Status, first.Status);
  EXPECT_EQ(repeat.Reply, first.Reply);
  EXPECT_DOUBLE_EQ(UsdBalance(), 0.5);
  EXPECT_EQ(LedgerRows(), 1);

  ASSERT_TRUE(Call("credit", {{"matchId", "match-43"}, {"amount", 0.5}}).IsSuccess());
  ASSERT_TRUE(Call("credit", {{"matchId", 44}, {"amount", 0.5}}).IsSuccess()) << "a whole number is a key too";
  // 0.5 from match-42, paid once despite the repeat, plus 0.5 for each of the two new keys.
  EXPECT_DOUBLE_EQ(UsdBalance(), 1.5);

  // Without the key nothing is deduplicated.
  ASSERT_TRUE(Call("credit", {{"amount", 1}}).IsSuccess());
  ASSERT_TRUE(Call("credit", {{"amount", 1}}).IsSuccess());
  // 1.5 plus two credits of 1; had the second been taken for a repeat, this would be 2.5.
  EXPECT_DOUBLE_EQ(UsdBalance(), 3.5);

  // A key that is neither text nor a whole number is refused, not applied.
  auto odd = Call("credit", {{"matchId", Json::array()}, {"amount", 1}});
  EXPECT_EQ(odd.Status, 400);
  EXPECT_DOUBLE_EQ(UsdBalance(), 3.5);

  // Keys are the player's own: another player's match-42 is a different request.
  Authentication::SignOut(true);
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  auto other = Call("credit", {{"matchId", "match-42"}, {"amount", 0.5}});
  ASSERT_TRUE(other.IsSuccess());
  // The new player's own balance shows the credit was applied, not just answered with the first
  // player's stored reply.
  EXPECT_DOUBLE_EQ(UsdBalance(), 0.5);
}

TEST_P(CloudFunctionsTest, RefusalThatKeepsItsWritesIsStoredAndRepeatedAsIs) {
  auto r = Call("refundedTransfer", {{"transactionId", "t-1"}});
  EXPECT_EQ(r.Status, 502);
  EXPECT_TRUE(HasKey("Player_Transaction_History"));
  // Unlike the refusals made through "refuse", this 502 leaves its key and both ledger rows in
  // place. A repeat that ran again would raise the count above 2.
  EXPECT_EQ(LedgerRows(), 2);
  auto repeat = Call("refundedTransfer", {{"transactionId", "t-1"}});
  EXPECT_EQ(repeat.Status, 502);
  EXPECT_EQ(LedgerRows(), 2);
}

TEST_P(CloudFunctionsTest, TimeoutIs666ToTheCallerWhileTheServerAppliedTheCall) {
  engine::Settings::Set("cloud.timeoutSeconds", "0.3");
  // The 1 s delay outlasts the 0.3 s limit, so the client gives up before the reply comes. Naming
  // "credit" keeps the delay off other functions.
  Service().Faults().SetLatency(1.0, "credit");
  auto start = std::chrono::steady_clock::now();
  auto r = Call("credit", {{"matchId", "slow-1"}, {"amount", 2}});
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.Kind, FunctionError::Timeout);
  EXPECT_TRUE(r.IsTimeout());
  EXPECT_EQ(r.Status, 666);
  EXPECT_LT(waited, 3.0);

  // The caller's answer to 666 is a re-read: the credit is there, once, and a retry with the same
  // match id does not pay again.
  Service().Faults().Clear();
  // The reads and the retry below need their real answers, so the short limit is lifted along with
  // the delay.
  engine::Settings::Set("cloud.timeoutSeconds", "5");
  EXPECT_DOUBLE_EQ(UsdBalance(), 2.0);
  auto retry = Call("credit", {{"matchId", "slow-1"}, {"amount", 2}});
  ASSERT_TRUE(retry.IsSuccess());
  EXPECT_DOUBLE_EQ(UsdBalance(), 2.0);

  Service().Faults().SetTimeout("echo");
  // Shortened again so that the unanswered echo gives up after 0.3 s instead of 5 s.
  engine::Settings::Set("cloud.timeoutSeconds", "0.3");
  EXPECT_EQ(Call("echo").Status, 666);
  EXPECT_TRUE(Call("ledgerSum").IsSuccess()) << "other functions are not affected";
}

TEST_P(CloudFunctionsTest, LatencyShorterThanTheTimeoutOnlyDelays) {
  Service().Faults().SetLatency(0.2, "echo");
  // Started without Await so the task can be seen unfinished between frames; the same task is then
  // awaited to its normal end.
  auto task = CloudFunctions::Call("echo");
  engine::Engine::StepFrames(3);
  EXPECT_FALSE(task.IsDone());
  auto r = Await(task);
  EXPECT_TRUE(r.IsSuccess());
}

TEST_P(CloudFunctionsTest, OfflineCallFailsWithoutAnAnswer) {
  Service().Faults().SetOffline(true);
  auto r = Call("echo");
  EXPECT_EQ(r.Kind, FunctionError::RequestFailed);
  // Status 0 means no status came back at all, unlike a timeout, which reports 666.
  EXPECT_EQ(r.Status, 0);
  EXPECT_FALSE(r.Error.empty());
}

// Each test above runs once per backend, so an expectation added here must hold for the local and
// the HTTP one alike.
INSTANTIATE_TEST_SUITE_P(Backends, CloudFunctionsTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         testsupport::RowName());

}  // namespace
}  // namespace cloudtest
