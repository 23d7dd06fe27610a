// The wallet's calls through the real cloud-server and exchange-server programs: a pay id the
// exchange knows for the session's e-mail, and transfers that are booked once, refunded exactly
// once, held while the exchange is silent and sent again, and never both booked and refunded when
// cloud-server dies after the debit's commit.
#include <gtest/gtest.h>

#include <algorithm>

#include "../records/RecordsTestFixture.h"
#include "common/AppConstants.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryData.h"
#include "services/OrbelFabHashCreator.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/ExchangeTesting.h"
#include "wallet/CloudWalletController.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// Sends dollar transfers from a client in the test process to cloud-server, which in turn calls an
// exchange-server; both servers run as child processes. The exchange starts first because
// cloud-server is given its URL. ReadyToTransfer then brings a player to the point where a
// transfer can succeed, and the tests add repeats, faults or a kill. The outcome is read from the
// reply, the stored balance and history, the ledger and the exchange's own bookings, which have to
// agree. A history state of 0 means booked, 1 refunded and 2 held.
constexpr const char* kPayId = "246813579";

// Owns both programs and their data folders. The cloud-server folder outlives a restart, which is
// how a new process finds a transfer that an earlier one had committed.
class WalletCloudServerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    _exchangeData = _root / "exchange";
    const auto exchange = testsupport::ExchangeServerProgram();
    ASSERT_TRUE(std::filesystem::exists(exchange)) << "the exchange-server program is missing: " << exchange;
    // The exchange gets the same partner key as cloud-server does in StartCloudServer.
    _exchange = std::make_unique<testsupport::CloudServerProcess>(
        exchange, _exchangeData, std::filesystem::path(), std::vector<std::string>{"--testing"},
        std::vector<std::string>{std::string("GAME_EXCHANGE_PARTNERKEY=") + testsupport::ExchangeTestKey},
        testsupport::ExchangeServerBanner);
    ASSERT_GT(_exchange->Port(), 0) << "the exchange-server program did not start";
    _serverData = _root / "program";
    std::filesystem::create_directories(_serverData);
    StartCloudServer({});
  }
  void TearDown() override {
    // The base fixture is torn down while both servers still run, then cloud-server goes before
    // the exchange it calls.
    RecordsFixture::TearDown();
    _program.reset();
    _exchange.reset();
  }

  // Serves the first start and each restart. The data folder stays the same, so records, ledger
  // and held transfers carry over to the new process.
  void StartCloudServer(std::vector<std::string> extraArgs) {
    const auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "the cloud-server program is missing: " << program;
    extraArgs.insert(extraArgs.begin(), "--testing-clock");
    extraArgs.insert(extraArgs.begin(), "--testing-seed");
    // A restart keeps the port: the signed-in client goes on talking to it.
    if (_program) {
      extraArgs.push_back("--port");
      extraArgs.push_back(std::to_string(_program->Port()));
    }
    // The old process has to be gone before the new one starts, as both use the same port and data
    // folder. Its port was read above, while the object still existed.
    _program.reset();
    // The exchange timeout of 1 second is what turns the "late" fault, an answer after 2.5
    // seconds, into an unanswered transfer.
    _program = std::make_unique<testsupport::CloudServerProcess>(
        program, _serverData, std::filesystem::path(), extraArgs,
        std::vector<std::string>{"GAME_EXCHANGE_URL=" + _exchange->Url(),
                                 std::string("GAME_EXCHANGE_PARTNERKEY=") + testsupport::ExchangeTestKey,
                                 "GAME_EXCHANGE_TIMEOUTSECONDS=1"});
    ASSERT_GT(_program->Port(), 0) << "the cloud-server program did not start";
    // The port is captured by value and the function is set again on each start, so it reaches the
    // program that is running now.
    AdvanceServiceClock = [port = _program->Port()](double seconds) {
      ASSERT_TRUE(testsupport::AdvanceTestingClock(port, seconds));
    };
    engine::Settings::Set("cloud.url", _program->Url());
  }

  // Signed in, records loaded, `dollars` earned honestly, the pay id verified at the exchange and
  // the account old enough to transfer.
  void ReadyToTransfer(double dollars) {
    BuildServices();
    _objects->AddComponent<CloudWalletController>();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    EarnDollars(dollars);
    // The exchange has to know the pay id before Verify asks about it.
    ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "payId", {{"payId", kPayId}, {"valid", true}}), 200);
    ASSERT_EQ(Verify(kPayId), 200);
    // 86401 seconds is one day (24 x 60 x 60 = 86400) plus one. Without this step a transfer is
    // refused with 403 because the account is too new.
    AdvanceServiceClock(86401);
  }

  // The result arrives through an event, so the method subscribes first, sends the request and
  // pumps until the callback has stored a status. It returns -1 if no answer came in time.
  int Verify(const std::string& payId) {
    std::optional<int> verified;
    auto sub = CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
        [&](const CloudWalletController::IDVerificationResponse& r) { verified = r.status; });
    CloudWalletController::Instance()->VerifyCorvaniID(payId);
    EXPECT_TRUE(PumpUntil([&] { return verified.has_value(); }));
    return verified.value_or(-1);
  }

  static std::string NewTransactionId() {
    std::string id = engine::NewGuid();
    // std::remove moves the kept characters to the front and returns the new end; erase then cuts
    // off what is left behind it.
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    return id;
  }
  // Builds a request whose hash covers the same values that are sent beside it, so a changed field
  // needs a new hash. Each call takes the current time, which means a resend built here shares
  // only the transaction id with the first request, not necessarily the timestamp or hash. The
  // default withdrawal is the whole 8.25 that the tests earn.
  static engine::Json TransferArgs(const std::string& transaction, const std::string& withdraw = "8.25000000") {
    std::string timestamp = CloudWalletController::GetTimeInMiliseconds();
    std::string hash = OrbelFabHashCreator::CreateHash(
        {GromvarConstants::AppConstants::CLOUD_ProjectID(), CloudWalletController::EnvironmentId(),
         PlayerPrefsManager::PlayerCloudID(), timestamp, transaction, kPayId, "ZQV", "0.00000000", withdraw},
        10);
    return {{"receiverId", kPayId},
            {"currency", "ZQV"},
            {"transferAmount", "0.00000000"},
            {"withdrawAmount", withdraw},
            {"transactionId", transaction},
            {"timestamp", timestamp},
            {"hash", hash}};
  }

  // The dollar ledger of the signed-in player in the program's store: rows and their sum.
  std::pair<int, double> Ledger() {
    // Reads the program's database file directly, so the figures do not depend on what the service
    // reports. The count is -1 when no file is found.
    std::optional<std::filesystem::path> file;
    for (const auto& e : std::filesystem::recursive_directory_iterator(_serverData))
      if (e.path().filename() == cloud::LocalCloudService::DatabaseFileName) file = e.path();
    if (!file) return {-1, 0};
    cloud::CloudDatabase db;
    db.Open(*file);
    // An aggregate without GROUP BY gives one row even when nothing matches, and COALESCE turns
    // the NULL sum into 0. Amounts are stored in millionths: 8250000 becomes 8.25.
    auto st =
        db.Prepare("SELECT COUNT(*), COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, cloud::Authentication::PlayerId()).Bind(2, std::string(CloudDataConstants::CS_PlayerUSDData));
    if (!st.Step()) return {-1, 0};
    return {static_cast<int>(st.Int(0)), static_cast<double>(st.Int(1)) / 1e6};
  }
  double Balance() {
    auto dollars = engine::json::Parse(StoredRecords()[CloudDataConstants::CS_PlayerUSDData]);
    // A missing or non-numeric record gives -1, so it cannot pass for an empty balance of 0.
    return dollars && dollars->is_number() ? dollars->get<double>() : -1;
  }
  std::vector<int> HistoryStates() {
    auto history =
        RecordJson::Parse<TransectionHistoryData>(StoredRecords()[CloudDataConstants::CS_PlayerTransactionData], "h");
    // States come out in stored order, and an unreadable history gives an empty list. The tests
    // read back() as the latest transfer.
    std::vector<int> states;
    if (history)
      for (const auto& row : history->Transactions) states.push_back(row.S);
    return states;
  }
  // Asks the exchange itself, so a booking that cloud-server never heard about is counted too.
  int Booked() { return testsupport::BookedCount(testsupport::ExchangeTransfers(_exchange->Url())); }

  std::filesystem::path _serverData, _exchangeData;
  std::unique_ptr<testsupport::CloudServerProcess> _program, _exchange;
};

TEST_F(WalletCloudServerTest, ADoublePressAndASecondTabBookOnce) {
  ReadyToTransfer(8.25);
  const std::string transaction = NewTransactionId();
  engine::Json args = TransferArgs(transaction);
  // The same press sent twice at once (two tabs hold the same id) and once more after.
  auto first = cloud::CloudFunctions::Call("transferRequest", args);
  // Sent before the first reply is awaited, so both requests with the same id can be under way
  // together.
  auto second = cloud::CloudFunctions::Call("transferRequest", args);
  auto a = Await(first), b = Await(second);
  EXPECT_EQ(a.Status, 200) << a.Reply.dump() << " " << a.Error;
  EXPECT_EQ(b.Status, 200) << b.Reply.dump() << " " << b.Error;
  auto again = Call("transferRequest", args);
  EXPECT_EQ(again.Status, 200);
  EXPECT_EQ(again.Reply, a.Reply);
  // A new press finds nothing left to send.
  EXPECT_EQ(Call("transferRequest", TransferArgs(NewTransactionId())).Status, 423);

  EXPECT_EQ(Booked(), 1);
  EXPECT_NEAR(Balance(), 0, 1e-9);
  EXPECT_EQ(HistoryStates(), std::vector<int>{0});
  // The rows are +8.25 and -8.25, which sum to 0; a second debit would show as a third row.
  auto [rows, sum] = Ledger();
  EXPECT_EQ(rows, 2) << "the credit and one debit";
  EXPECT_NEAR(sum, 0, 1e-9);
}

TEST_F(WalletCloudServerTest, ARefusedTransferIsRefundedExactlyOnce) {
  ReadyToTransfer(8.25);
  // A 422 from the exchange is a clear refusal, so the dollars go back at once. A 502 from it, in
  // the next test, leaves the outcome open and the dollars held.
  ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "next", {{"mode", "status"}, {"status", 422}}), 200);
  const std::string transaction = NewTransactionId();
  auto first = Call("transferRequest", TransferArgs(transaction));
  EXPECT_EQ(first.Status, 502) << first.Reply.dump();
  auto again = Call("transferRequest", TransferArgs(transaction));
  EXPECT_EQ(again.Status, 502);

  EXPECT_EQ(Booked(), 0);
  EXPECT_NEAR(Balance(), 8.25, 1e-6);
  EXPECT_EQ(HistoryStates(), std::vector<int>{1});
  // 8.25 - 8.25 + 8.25 = 8.25. A second refund for the resend would make four rows and 16.5.
  auto [rows, sum] = Ledger();
  EXPECT_EQ(rows, 3) << "the credit, the debit and its refund";
  EXPECT_NEAR(sum, 8.25, 1e-6);
}

// Silent, malformed or cut off after booking: the dollars are held and the same id goes again.
TEST_F(WalletCloudServerTest, AnUnansweredTransferIsHeldThenSentAgain) {
  struct Case {
    std::string Name;
    engine::Json Fault;
    bool SendAgainByTransfer;  // else by authenticateUser
  };
  const std::vector<Case> cases = {
      {"late", {{"mode", "late"}, {"seconds", 2.5}}, true},
      {"malformed", {{"mode", "malformed"}}, false},
      {"closed after booking", {{"mode", "closed"}}, true},
      {"502", {{"mode", "status"}, {"status", 502}}, false},
  };
  ReadyToTransfer(8.25);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first case spends the dollars from ReadyToTransfer; each later one needs new ones, since
    // the case before it ended with a balance of 0.
    if (c.Name != cases.front().Name) EarnDollars(8.25);
    engine::Json fault = c.Fault;
    // The fault hits one request only, so the resend finds a working exchange.
    fault["count"] = 1;
    ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "next", fault), 200);
    const std::string transaction = NewTransactionId();
    auto sent = Call("transferRequest", TransferArgs(transaction));
    EXPECT_EQ(sent.Status, 500) << sent.Reply.dump();
    EXPECT_EQ(sent.Reply.value("message", ""), "Transfer pending");
    EXPECT_NEAR(Balance(), 0, 1e-9) << "held, not given back";
    EXPECT_EQ(HistoryStates().back(), 2);

    int bookedBefore = Booked();
    if (c.SendAgainByTransfer) {
      auto resent = Call("transferRequest", TransferArgs(transaction));
      EXPECT_EQ(resent.Status, 200) << resent.Reply.dump();
    } else {
      // This path names no transaction: the sign-in call alone has to make the service send the
      // held transfer again, and the hash covers the same empty e-mail and pay id.
      std::string hash = OrbelFabHashCreator::CreateHash({PlayerPrefsManager::PlayerCloudID(), "", ""}, 10);
      EXPECT_EQ(Call("authenticateUser", {{"email", ""}, {"pay_id", ""}, {"hash", hash}}).Status, 200);
    }
    EXPECT_EQ(HistoryStates().back(), 0);
    // With some faults the exchange has booked before the client side gives up, so the resend may
    // add no booking at all. The total after the loop settles it: one booking for each case.
    EXPECT_LE(Booked(), bookedBefore + 1);
    EXPECT_NEAR(Balance(), 0, 1e-9);
  }
  EXPECT_EQ(Booked(), static_cast<int>(cases.size()));
  auto [rows, sum] = Ledger();
  EXPECT_NEAR(sum, 0, 1e-6) << rows << " ledger rows";
}

TEST_F(WalletCloudServerTest, KilledAfterTheDebitsCommitItIsBookedOrRefundedNeverBoth) {
  ReadyToTransfer(8.25);
  // The hold is switched on only after the set-up, and stops the program once the debit is
  // committed but before the transfer is finished.
  StartCloudServer({"--hold-at", "committed:transferRequest"});
  const std::string transaction = NewTransactionId();
  auto call = cloud::CloudFunctions::Call("transferRequest", TransferArgs(transaction));
  // Each wait for the line is short, so that pumping goes on in between and the client's request
  // can leave.
  ASSERT_TRUE(PumpUntil([&] { return !_program->WaitForLine("held transferRequest committed", 0.05).empty(); }))
      << "the transfer did not reach the held program";
  // SIGKILL cannot be caught, so no shutdown code runs and the restart has only what was already
  // on disk.
  _program->Stop(SIGKILL);
  // Restarted: its start sends the held transfer again.
  StartCloudServer({});
  ASSERT_TRUE(PumpUntil([&] { return Booked() == 1; }, 20)) << "the held transfer was not sent again";
  // A second wait is needed because the exchange books before cloud-server can record the answer;
  // the history may still read 2 when the booking is visible.
  ASSERT_TRUE(PumpUntil([&] { return !HistoryStates().empty() && HistoryStates().back() != 2; }, 20));
  EXPECT_EQ(HistoryStates(), std::vector<int>{0});
  EXPECT_NEAR(Balance(), 0, 1e-9);
  auto [rows, sum] = Ledger();
  EXPECT_EQ(rows, 2) << "the credit and the debit, no refund";
  EXPECT_NEAR(sum, 0, 1e-9);
  // The repeat answers from the row.
  EXPECT_EQ(Call("transferRequest", TransferArgs(transaction)).Status, 200);
  EXPECT_EQ(Booked(), 1);
  (void)call;
}

TEST_F(WalletCloudServerTest, EachRefusalDebitsNothing) {
  // The steps of ReadyToTransfer are spelled out here so that a transfer can be tried between
  // them. The first attempt lacks a pay id, account age and dollars all at once, and 428 shows
  // that the pay id is checked first.
  BuildServices();
  _objects->AddComponent<CloudWalletController>();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  // No pay id yet: 428; no dollars: 424.
  EXPECT_EQ(Call("transferRequest", TransferArgs(NewTransactionId())).Status, 428);
  ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "payId", {{"payId", kPayId}, {"valid", true}}), 200);
  ASSERT_EQ(Verify(kPayId), 200);
  // Too new an account, then no dollars, then under the minimum.
  EXPECT_EQ(Call("transferRequest", TransferArgs(NewTransactionId())).Status, 403);
  AdvanceServiceClock(86401);
  int none = Call("transferRequest", TransferArgs(NewTransactionId())).Status;
  EXPECT_TRUE(none == 424 || none == 423) << none;
  EarnDollars(0.25);
  EXPECT_EQ(Call("transferRequest", TransferArgs(NewTransactionId())).Status, 425);
  EXPECT_NEAR(Balance(), 0.25, 1e-6);
  EXPECT_TRUE(HistoryStates().empty());
  EXPECT_EQ(Booked(), 0);
  auto [rows, sum] = Ledger();
  EXPECT_NEAR(sum, 0.25, 1e-6) << rows;
}

TEST_F(WalletCloudServerTest, APayIdIsCheckedWithTheSessionsEmailNotTheArgument) {
  BuildServices();
  _objects->AddComponent<CloudWalletController>();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  // The exchange holds the account for a Google e-mail this anonymous session does not have.
  ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "payId",
                                     {{"payId", "135792468"}, {"email", "someone@example.com"}, {"valid", true}}),
            200);
  // The pay id exists at the exchange, but under an e-mail that is not the session's, so the
  // answer is 422.
  EXPECT_EQ(Verify("135792468"), 422);
  ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "next", {{"mode", "status"}, {"status", 500}}), 200);
  ASSERT_EQ(testsupport::SetExchange(_exchange->Url(), "payId", {{"payId", kPayId}, {"valid", true}}), 200);
  EXPECT_EQ(Verify(kPayId), 502) << "the exchange failed: nothing stored";
  // Still 428, the answer for a player without a pay id, so the failed check stored none. The same
  // id verifies afterwards, once the fault is used up.
  EXPECT_EQ(Call("transferRequest", TransferArgs(NewTransactionId())).Status, 428);
  EXPECT_EQ(Verify(kPayId), 200);
}

}  // namespace
