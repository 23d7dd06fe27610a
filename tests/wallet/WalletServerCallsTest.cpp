// The wallet's server calls on the embedded cloud service (and once on a loopback server shared by
// two players): the verification and transfer statuses the service chooses, the client's own 0 and
// 666 when no reply arrives, the analytics each status sends, and the money rules of a transfer:
// one debit per transaction id, ledgered, with its history row, and nothing changed by a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "../services/AnalyticsFixture.h"
#include "common/AppConstants.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/UrlOpener.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "server/GameServerFunctions.h"
#include "server/ServerFacts.h"
#include "services/OrbelFabHashCreator.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "wallet/CloudWalletController.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/WalletPanelRequests.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// Compares two views of each call: what the client reports through its events, and what the
// service has stored afterwards. The Stored helpers ask the service, so they do not depend on the
// client having read its records again.
class WalletServerCallsTest : public AnalyticsFixture {
 protected:
  // Only the backend and the exchange are started here. The app itself waits for Boot, so a test
  // can switch to another backend first.
  void SetUp() override {
    StartUp(Backend::Local);
    AcceptPayIds();
    StartExchange();
    ExchangeKnows("123456789");
  }

  // The subscriptions are cleared before they are made, so running Boot again does not note each
  // result twice.
  void Boot() {
    StartAll();
    // Old enough for the service to let a transfer go.
    AdvanceServiceClock(86401);
    _objects->AddComponent<CloudWalletController>();
    _subs.Clear();
    _subs += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
        [this](const CloudWalletController::IDVerificationResponse& r) { Verifications.push_back(r.status); });
    _subs += CloudWalletController::OnCorvaniTransferResulted.Subscribe(
        [this](int status, const std::string& message, const std::string& withdraw) {
          Transfers.push_back(status);
          TransferMessage = message;
          TransferWithdraw = withdraw;
        });
  }
  CloudWalletController& Wallet() { return *CloudWalletController::Instance(); }

  // Books the dollars on the service only. A test that looks at the client's balance has to read
  // the record again itself.
  void Credit(double dollars) { EarnDollars(dollars); }
  double StoredDollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    // -1 for a missing or non-numeric record, so that a check for a balance of 0 cannot pass just
    // because nothing was stored.
    return v && v->is_number() ? v->get<double>() : -1;
  }
  engine::Json Ledger() { return Call("test_ledger", {{"balance", CloudDataConstants::CS_PlayerUSDData}}).Reply; }
  std::string StoredPayId() {
    auto auth = Stored(CloudDataConstants::CS_PlayerAuthenticationData);
    // Empty when there is no record, the same as for a player without a pay id.
    return auth ? auth->value("CorvaniID", std::string()) : std::string();
  }
  TransectionHistoryData StoredHistory() {
    auto v = Stored(CloudDataConstants::CS_PlayerTransactionData);
    // A missing or unreadable record gives an empty history with a count of 0.
    return v ? RecordJson::FromJson<TransectionHistoryData>(*v, "history").value_or(TransectionHistoryData{})
             : TransectionHistoryData{};
  }
  // Verifies through the client and waits for its result.
  int Verify(const std::string& payId) {
    // The size is remembered so that the wait ends on this call's result and not on an earlier
    // one.
    size_t before = Verifications.size();
    Wallet().VerifyCorvaniID(payId);
    EXPECT_TRUE(PumpUntil([&] { return Verifications.size() > before; }));
    return Verifications.empty() ? -1 : Verifications.back();
  }
  int Transfer(const std::string& receiver, const std::string& withdraw) {
    size_t before = Transfers.size();
    // Only the receiver and the withdraw text vary between tests. The events carry the answer, and
    // -1 is returned if none came.
    Wallet().TransferAssets(receiver, "0.00000000", withdraw, "ZQV");
    EXPECT_TRUE(PumpUntil([&] { return Transfers.size() > before; }));
    return Transfers.empty() ? -1 : Transfers.back();
  }
  // A transfer request built the way the client builds it, for calls the test sends itself.
  engine::Json TransferArgs(const std::string& receiver, const std::string& withdraw, const std::string& transactionId,
                            const std::string& currency = "ZQV") {
    // Taken once and used both in the hash and in the request. The service refuses a request whose
    // hash does not match its fields, so the two must not differ.
    std::string timestamp = CloudWalletController::GetTimeInMiliseconds();
    // The order of the fields is part of the hash. The values are hashed as given, even bad ones,
    // so a request with a negative amount still has a matching hash and is refused for the amount.
    std::string hash = OrbelFabHashCreator::CreateHash(
        {GromvarConstants::AppConstants::CLOUD_ProjectID(), CloudWalletController::EnvironmentId(),
         PlayerPrefsManager::PlayerCloudID(), timestamp, transactionId, receiver, currency, "1.00000000", withdraw},
        10);
    return {{"receiverId", receiver},
            {"currency", currency},
            {"transferAmount", "1.00000000"},
            {"withdrawAmount", withdraw},
            {"transactionId", transactionId},
            {"timestamp", timestamp},
            {"hash", hash}};
  }
  static std::string NewTransactionId() {
    // A new id marks a new transaction, and using an old one again marks a repeat. The dashes are
    // taken out.
    std::string id = engine::NewGuid();
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    return id;
  }
  // Looks only at events after SinkStart, so a test moves that mark just before the call it asks
  // about.
  bool Sent(const std::string& name) {
    auto names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  std::vector<int> Verifications;
  std::vector<int> Transfers;
  std::string TransferMessage, TransferWithdraw;
  engine::Subscriptions _subs;
};

TEST_F(WalletServerCallsTest, VerificationStatusesComeFromTheServiceAndZeroWhenNoReplyArrives) {
  Boot();
  struct Case {
    const char* Name;
    std::string PayId;
    int Status;
    std::string Event;  // the analytics event the status sends; empty for none
    std::string Stored;
  };
  // The cases run for one player and build on each other: the last one replaces the id that the
  // case before it stored.
  const Case cases[] = {
      {"not the exchange's form", "12ab56", 422, "corvani_invalid_id_error", ""},
      {"too short", "12345", 422, "corvani_invalid_id_error", ""},
      {"verified", "123456789", 200, "", "123456789"},
      {"a second one replaces the first", "987654321", 200, "", "987654321"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Moved for each case, so that an event of an earlier refusal is not counted for this one.
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
    std::string before = StoredPayId();
    EXPECT_EQ(Verify(c.PayId), c.Status);
    // An empty expectation means that the stored id must be the same as before the call.
    EXPECT_EQ(StoredPayId(), c.Stored.empty() ? before : c.Stored);
    auto names = Names();
    if (c.Event.empty())
      EXPECT_TRUE(
          std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("corvani_", 0) == 0; }));
    else
      EXPECT_TRUE(Sent(c.Event));
  }
  EXPECT_EQ(StoredPayId(), "987654321");

  // No reply: the client's own status 0, and no analytics.
  SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
  // Shortens the wait for a reply that will not come to one second.
  engine::Settings::Set("cloud.timeoutSeconds", "1");
  Service().Faults().SetTimeout("validateId");
  EXPECT_EQ(Verify("555555555"), 0);
  Service().Faults().Clear();
  auto names = Names();
  EXPECT_TRUE(
      std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("corvani_", 0) == 0; }));

  // A request whose hash does not match its fields is refused and changes nothing.
  engine::Json args = {{"playerMail", ""},
                       {"receiverId", "111111111"},
                       {"timestamp", CloudWalletController::GetTimeInMiliseconds()},
                       {"requestId", engine::NewGuid()},
                       {"hash", std::string(74, 'a')}};
  auto r = Call("validateId", args);
  EXPECT_EQ(r.Status, 400);
  // Compared with the refused id alone. The timed-out call before it lost its reply, which does
  // not say whether its id was stored.
  EXPECT_NE(StoredPayId(), "111111111");
}

// The requests are sent directly and not through the client, because the test must choose the
// transaction id and send values the client would not write.
TEST_F(WalletServerCallsTest, ATransferDebitsOncePerTransactionAndARefusalChangesNothing) {
  Boot();
  Credit(6);
  ASSERT_EQ(Verify("123456789"), 200);
  struct Case {
    const char* Name;
    std::string Receiver;
    std::string Withdraw;
    std::string Currency;
    int Status;
  };
  // Apart from the amounts that are themselves wrong, each case asks for 6, exactly the balance,
  // from the verified player. So one defect per case decides the status.
  const Case refusals[] = {
      {"not the verified pay id", "999999999", "6.00000000", "ZQV", 428},
      {"negative", "123456789", "-6.00000000", "ZQV", 400},
      {"not a number", "123456789", "NaN", "ZQV", 400},
      {"infinite", "123456789", "inf", "ZQV", 400},
      {"another currency", "123456789", "6.00000000", "BTC", 400},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.Name);
    // Each refusal has its own transaction id, so no case can be answered as a repeat of another.
    auto r = Call("transferRequest", TransferArgs(c.Receiver, c.Withdraw, NewTransactionId(), c.Currency));
    EXPECT_EQ(r.Status, c.Status) << r.Reply.dump();
    // The status is given twice, for the call and inside the reply, and both have to agree.
    EXPECT_EQ(r.Reply.value("status", 0), c.Status);
    EXPECT_NEAR(StoredDollars(), 6, 1e-9);
    EXPECT_EQ(StoredHistory().Count, 0);
  }
  EXPECT_EQ(Ledger().value("rows", -1), 1) << "only the credit";

  // A grant, and the same transaction sent again: one debit, one row.
  std::string transaction = NewTransactionId();
  // Kept and sent twice unchanged, with the same id, timestamp and hash, as a client does that
  // missed the first answer.
  engine::Json args = TransferArgs("123456789", "6.00000000", transaction);
  auto first = Call("transferRequest", args);
  ASSERT_EQ(first.Status, 200) << first.Reply.dump();
  auto again = Call("transferRequest", args);
  EXPECT_EQ(again.Status, 200);
  EXPECT_EQ(again.Reply, first.Reply) << "a repeat gets the first answer";
  EXPECT_NEAR(StoredDollars(), 0, 1e-9);
  engine::Json ledger = Ledger();
  // One row for the credit of 6 and one for the debit of 6, which add up to 0, the same as the
  // stored balance. A second debit would show in both numbers.
  EXPECT_EQ(ledger.value("rows", -1), 2);
  EXPECT_NEAR(ledger.value("sum", -1.0), 0, 1e-9);
  TransectionHistoryData history = StoredHistory();
  ASSERT_EQ(history.Count, 1);
  ASSERT_EQ(history.Transactions.size(), 1u);
  EXPECT_EQ(history.Transactions[0].S, 0);
  EXPECT_FLOAT_EQ(history.Transactions[0].W, 6);
  EXPECT_EQ(history.Transactions[0].R.value_or(""), transaction);

  // Nothing left: 423.
  auto empty = Call("transferRequest", TransferArgs("123456789", "1.00000000", NewTransactionId()));
  EXPECT_EQ(empty.Status, 423);
}

// Follows the client through a refusal, a success and a lost reply. In each case the withdraw text
// comes back as it was sent, since the page uses it after the call.
TEST_F(WalletServerCallsTest, TheClientsTransferReportsTheServersStatusOr666) {
  Boot();
  Credit(45.5);
  ASSERT_EQ(Verify("123456789"), 200);
  ASSERT_EQ(Await(Hub().PlayerAuthDataController->UpdateData()), RecordReadOutcome::Fresh);

  // A refusal: the server's status, the withdraw text as sent, its analytics event.
  SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
  // The receiver is wrong and the amount is far above the balance of 45.5; the status is the one
  // for the receiver. The thousands comma stays in the reported text.
  EXPECT_EQ(Transfer("999999999", "2,000.00000000"), 428);
  EXPECT_EQ(TransferWithdraw, "2,000.00000000");
  EXPECT_TRUE(Sent("corvani_player_not_verified"));

  // The whole balance as the client writes it: withdrawn.
  SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
  EXPECT_EQ(Transfer("123456789", "45.50000000"), 200);
  EXPECT_TRUE(Sent("corvani_trans_ok"));
  EXPECT_NEAR(StoredDollars(), 0, 1e-9);

  // No reply: 666 with its texts, and the timeout event with its fixed message. The service applied
  // the call (only its reply was lost): the re-read shows what it decided.
  Credit(7);
  SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
  engine::Settings::Set("cloud.timeoutSeconds", "1");
  Service().Faults().SetTimeout("transferRequest");
  // 666 says only that no reply came and not that the transfer failed, so the balance may not
  // simply be put back on this status.
  EXPECT_EQ(Transfer("123456789", "7.00000000"), 666);
  Service().Faults().Clear();
  EXPECT_EQ(TransferMessage, "Corvani Transaction Timedout");
  EXPECT_EQ(TransferWithdraw, "7.00000000");
  auto lines = Lines();
  auto it = std::find_if(lines.begin(), lines.end(),
                         [](const engine::Json& l) { return l["name"] == "corvani_trans_timeout"; });
  // Checked before the iterator is read, as the end of the list must not be.
  ASSERT_NE(it, lines.end());
  EXPECT_EQ((*it)["params"].value("corvani_response_message", std::string()),
            "Response Fail catched on 'try/catch'. Possible timeout  ");
  // The client cannot know the outcome after a lost reply. Reading the record again settles it:
  // the 7 dollars are gone.
  ASSERT_EQ(Await(Hub().USDDataController->UpdateData()), RecordReadOutcome::Fresh);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, 0, 1e-6);
  // The transfer of 45.5 and the one of 7 whose reply was lost; the refusal left no row.
  EXPECT_EQ(StoredHistory().Count, 2);
}

TEST_F(WalletServerCallsTest, APayIdHeldByAnotherPlayerIsRefused) {
  // Two players on two devices, one service.
  ShutDown();
  // A server backend, since the two players have to share one set of stored pay ids. It takes the
  // place of the local one from SetUp.
  StartUp(Backend::CloudServer);
  AcceptPayIds();
  engine::Application::SetDataPath(_root / "first");
  Boot();
  ASSERT_EQ(Verify("123456789"), 200);
  std::string first = cloud::Authentication::PlayerId();

  // The data path stands for the device. It is changed before the restart, so the app starts
  // without the first player's files and signs in as somebody else.
  engine::Application::SetDataPath(_root / "second");
  RestartApp();
  _objects->AddComponent<GromvarAnalyticsController>();
  _objects->AddComponent<PlayerSessionAnalyticsData>();
  _objects->AddComponent<CloudAnalyticsController>();
  ASSERT_TRUE(StartUpToRecordsLoaded());
  // Boot is not used for the second player, so its parts are added one by one. The result
  // subscriptions made for the first player still feed the same lists.
  _objects->AddComponent<CloudWalletController>();
  // Without two different players the check for 409 would prove nothing.
  ASSERT_NE(cloud::Authentication::PlayerId(), first);
  EXPECT_EQ(Verify("123456789"), 409);
  EXPECT_EQ(StoredPayId(), "");
  // A free id goes through for the same player, so the refusal was about the id and not about the
  // player.
  EXPECT_EQ(Verify("123456780"), 200);
}

// Follows the pop-up from opening to closing. Its buttons go by the raw text in the field, while
// sending goes by the text with blanks removed.
TEST_F(WalletServerCallsTest, ThePayIdPopUpVerifiesATrimmedIdAndClosesOnSuccess) {
  Boot();
  CorvaniIDVerificationPanel* panel = CorvaniIDVerificationPanel::CreateDefault();
  std::vector<std::string> overlay;
  int microTaskClosed = 0;
  auto a = WalletPanelRequests::OnProcessingPanelRequested.Subscribe(
      [&](bool show, bool, const std::string& key) { overlay.push_back(show ? key : "hidden"); });
  auto b = WalletPanelRequests::OnMicroTaskPanelCloseRequested.Subscribe([&] { ++microTaskClosed; });

  // True opens it with the reconfirm part. The field is empty, so the button for getting an id is
  // shown in place of the verify button.
  panel->DisplayPanel(true);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(panel->IsReconfirmShown());
  EXPECT_TRUE(panel->IsGetPayIdButtonShown());
  EXPECT_FALSE(panel->IsVerifyButtonShown());

  // Only spaces and line breaks: nothing is sent.
  panel->Field()->SetText(" \r\n\t ");
  // Blanks count as text here, so the verify button appears although pressing it will send
  // nothing.
  EXPECT_TRUE(panel->IsVerifyButtonShown());
  panel->VerifyCorvaniId();
  engine::Engine::StepFrames(10);
  EXPECT_TRUE(Verifications.empty());
  EXPECT_TRUE(overlay.empty());
  EXPECT_FALSE(Sent("microtask_verifyid_go"));

  // A refusal leaves the pop-up and the text; opening it again shows the link button.
  panel->Field()->SetText("12ab\n");
  panel->VerifyCorvaniId();
  ASSERT_TRUE(PumpUntil([&] { return !Verifications.empty(); }));
  EXPECT_EQ(Verifications.back(), 422);
  EXPECT_TRUE(panel->IsShown());
  // Opening with false hides the reconfirm part and keeps the typed text, so the player can
  // correct the id and need not type it again.
  panel->DisplayPanel(false);
  EXPECT_EQ(panel->Field()->GetText(), "12ab\n");
  EXPECT_TRUE(panel->IsGetPayIdButtonShown());
  EXPECT_FALSE(panel->IsReconfirmShown());

  panel->Field()->SetText(" 1234 56789\n");
  panel->VerifyCorvaniId();
  // Waits for the second result, since the first one is still in the list.
  ASSERT_TRUE(PumpUntil([&] { return Verifications.size() == 2; }));
  EXPECT_EQ(Verifications.back(), 200);
  EXPECT_EQ(StoredPayId(), "123456789");
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(microTaskClosed, 1);
  // Two presses sent something and each gives one pair. The press with only blanks adds nothing.
  EXPECT_EQ(overlay, (std::vector<std::string>{"PRC3", "hidden", "PRC3", "hidden"}));
  EXPECT_TRUE(Sent("microtask_verifyid_go"));

  // A verification from elsewhere that succeeds while the pop-up is hidden still closes the tasks.
  EXPECT_EQ(Verify("123456780"), 200);
  // The pop-up reacts to the result event whoever asked for the verification, so the tasks are
  // closed a second time.
  EXPECT_EQ(microTaskClosed, 2);

  // Forgets earlier links, so that the count of one belongs to this call alone.
  sdk::UrlOpener::Reset();
  panel->GoToCorvaniToGetID();
  ASSERT_EQ(sdk::UrlOpener::Opened().size(), 1u);
  // rfind with position 0 tests only the start of the text, so this asks for an https link and
  // leaves the rest open.
  EXPECT_EQ(sdk::UrlOpener::Opened()[0].rfind("https://", 0), 0u);
}

}  // namespace

namespace {

// A transfer whose outcome the exchange left unclear stays held with its dollars already taken.
// The next start of the service has to send it again, even before a player signs in, and it must
// be paid exactly once.
TEST_F(WalletServerCallsTest, AHeldTransferGoesAgainAtTheEmbeddedServicesStart) {
  Boot();
  Credit(6);
  ASSERT_EQ(Verify("123456789"), 200);
  const std::string exchange = engine::Settings::GetString("exchange.url", "");
  // The count of 1 spoils a single answer. The attempt made after the restart then gets a normal
  // one.
  ASSERT_EQ(testsupport::SetExchange(exchange, "next", {{"mode", "malformed"}, {"count", 1}}), 200);
  ASSERT_EQ(Transfer("123456789", "6.00000000"), 500) << TransferMessage;
  ASSERT_EQ(StoredHistory().Transactions.size(), 1u);
  EXPECT_EQ(StoredHistory().Transactions[0].S, 2) << "held";
  // Taken after the spoiled call, so whatever the exchange booked until then is in the base and
  // the resend shows as exactly one more.
  const int bookedBefore = testsupport::BookedCount(testsupport::ExchangeTransfers(exchange));

  // The app's way of starting the embedded service, with the fixture's functions; nobody signs in.
  cloud::CloudServices::Shutdown();
  // The functions have to be set before InitializeServices, because the held transfer is sent
  // during that start.
  GameServerFunctions::UseWithCloudServices();
  ServerFacts::UseEngineGameTime(false);
  cloud::CloudServices::SetFunctionInstaller(InstallAll);
  ASSERT_TRUE(InitializeServices());
  EXPECT_TRUE(PumpUntil([&] {
    return testsupport::BookedCount(testsupport::ExchangeTransfers(exchange)) == bookedBefore + 1;
  })) << "the held transfer was not sent again at the start";

  ASSERT_TRUE(StartUpToRecordsLoaded());
  // Still one row: the held one changed from 2 to 0, and the resend did not add another.
  ASSERT_EQ(StoredHistory().Transactions.size(), 1u);
  EXPECT_EQ(StoredHistory().Transactions[0].S, 0) << "booked";
  EXPECT_NEAR(StoredDollars(), 0, 1e-9) << "held, then paid out: never refunded";
  // Counted again after the player's own start-up, which must not send the transfer a second time.
  EXPECT_EQ(testsupport::BookedCount(testsupport::ExchangeTransfers(exchange)), bookedBefore + 1) << "once";
  // The credit of 6 and the single debit of 6 add up to 0. A refund or a second debit would leave
  // a remainder.
  EXPECT_NEAR(Ledger().value("sum", -1.0), 0, 1e-9);
}

}  // namespace
