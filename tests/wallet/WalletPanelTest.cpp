// The wallet page on the embedded service: the page follows the bottom bar, the open rule picks the
// verify, transfer or limit panel, a verification through the tab and its status table, a transfer
// with the client's checks, its history rows and its result (also when another page was selected
// meanwhile), and the coin price read from a loopback price service.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "../platform/http/LoopbackServer.h"
#include "../services/AnalyticsFixture.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/GoogleSignIn.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/TextLocalizationManager.h"
#include "wallet/CloudWalletController.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/UISingleTransectionHistory.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletPanelControl.h"
#include "wallet/WalletPanelGoogleSignInTab.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStandaloneTabs.h"
#include "wallet/WalletStartup.h"
#include "wallet/WalletStatusTexts.h"
#include "wallet/WalletTransactionTab.h"

using namespace recordstest;
using Shown = WalletTransactionTab::Shown;

namespace {

// Boot writes this UserId to the device's stored Google ID and to the "google.account" setting, so
// for a Google player the game and the sign-in SDK name the same account.
const sdk::GoogleUser kAlice{"google-alice", "alice@example.com", "Alice", "id-token-alice", "code-alice"};

// Runs the whole page against the embedded service and writes down what it announces: overlay
// requests, Google prompts, and verification and transfer results. Tests wait for these lists to
// grow and compare their order, so a list has to be cleared or its size remembered before a step
// that counts from zero.
class WalletPanelTest : public AnalyticsFixture {
 protected:
  // The exchange, the identities and the Google account are set up before the services start. The
  // pop-ups and the page are created next, before the records load. ASSERT_ returns from the
  // function it stands in, so a failed step ends Boot and not the test that called it.
  void Boot(bool google) {
    AcceptPayIds();
    StartExchange();
    ExchangeKnows("123456789");
    sdk::GoogleSignIn::SetIdentities({kAlice});
    if (google) {
      PlayerPrefsManager::SetPlayerGoogleID(kAlice.UserId);
      engine::Settings::Set("google.account", kAlice.UserId);
    }
    BuildAnalytics();
    _objects->AddComponent<TextLocalizationManager>();
    _objects->AddComponent<CloudWalletController>();
    TransferErrorPanel::Create(WalletStartup::PopupRoot());
    CorvaniIDVerificationPanel::CreateDefault();
    Page = WalletPanelControl::CreateDefault();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
    ASSERT_TRUE(DrainSaves());
    // Taken after the start-up saves are through, so that Count and Lines see only the events a
    // test causes itself and not those of the start.
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
    // A show request is noted by its text key and a hide request as "hidden", so one finished call
    // reads as a key followed by "hidden".
    _subs += WalletPanelRequests::OnProcessingPanelRequested.Subscribe(
        [this](bool show, bool, const std::string& key) { Overlay.push_back(show ? key : "hidden"); });
    _subs += WalletPanelRequests::OnGoogleSignInPromptRequested.Subscribe([this] { ++GooglePrompts; });
    _subs += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
        [this](const CloudWalletController::IDVerificationResponse& r) { Verifications.push_back(r.status); });
    _subs += CloudWalletController::OnCorvaniTransferResulted.Subscribe(
        [this](int s, const std::string&, const std::string&) { Transfers.push_back(s); });
  }
  WalletTransactionTab& Tab() { return *Page->TransactionTab(); }
  WalletVerifyPanel& Verify() { return *Tab().Verify(); }
  WalletTransferPanel& Transfer() { return *Tab().Transfer(); }
  WalletFlow& Flow() { return *WalletFlow::Instance(); }
  RemoteGameConfigData& Config() { return RemoteConfigDataManager::Instance()->GameConfigData; }
  // A reference into the client's own record. Writing through it changes what the page reads
  // without moving anything on the service; Credit is the way to change both.
  float& Balance() { return Hub().USDDataController->USDData.Data; }
  // Goes through Home first because selecting Wallet while it is already selected is not a new
  // visit: neither the open rule nor the visit's analytics would be exercised again.
  void OpenPage() {
    Page->BottomPanelChanged(Enums::MenuState::Home);
    Page->BottomPanelChanged(Enums::MenuState::Wallet);
  }
  // The dollars are booked on the service, so the client's record has to be read again before the
  // page can see them. Amounts add up: Credit(3) twice leaves 6.
  void Credit(double dollars) {
    EarnDollars(dollars);
    ASSERT_EQ(Await(Hub().USDDataController->UpdateData()), RecordReadOutcome::Fresh);
  }
  std::string Translation(const std::string& key) {
    return TextLocalizationManager::Instance()->GetKeyTranslation(key);
  }
  int Count(const std::string& name) {
    // Held in a local so that begin and end belong to the same list.
    auto names = Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Verifies through the tab's field and button and waits for the page's re-reads.
  int VerifyThroughTab(const std::string& typed) {
    // Waiting for the list to grow past its old size keeps an earlier result from being taken for
    // this one.
    size_t before = Verifications.size();
    Verify().GetParts().PayIdField->SetText(typed);
    Verify().GetParts().VerifyButton->Click();
    EXPECT_TRUE(PumpUntil([&] { return Verifications.size() > before; }));
    // The result is announced before the page has finished its re-reads and saves. Callers check
    // the panel and the stored record straight after this method, so both are given time to settle
    // here.
    engine::Engine::StepFrames(30);
    EXPECT_TRUE(DrainSaves());
    // EXPECT_ does not stop the method when no result came, and back() on an empty vector is
    // undefined, so -1 stands for no result.
    return Verifications.empty() ? -1 : Verifications.back();
  }

  WalletPanelControl* Page = nullptr;
  std::vector<std::string> Overlay;
  int GooglePrompts = 0;
  std::vector<int> Verifications, Transfers;
  engine::Subscriptions _subs;
};

// Each case sets the client's balance and history count, then makes a fresh visit, since the panel
// is picked when the page opens.
TEST_F(WalletPanelTest, TheOpenRulePicksThePanel) {
  Boot(false);
  // The content's display minimum is 1 USD, the transfer minimum 5 (1 for a new user).
  struct Case {
    const char* Name;
    float Balance;
    int HistoryCount;
    Shown Panel;
    std::string Required;
  };
  // With a display minimum of 1, a balance of 0.5 leaves 1 - 0.5 = 0.5 USD missing and gives the
  // limit panel. Exactly 1 already passes. One past transfer passes even with a balance of 0.
  const Case cases[] = {
      {"under the display minimum", 0.5f, 0, Shown::Limit, "0.5 USD"},
      {"at the display minimum", 1.0f, 0, Shown::Verify, ""},
      {"a past transfer opens it at any balance", 0, 1, Shown::Verify, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Only the client's record is written. That is enough here because the page decides from it
    // and nothing is sent in this loop.
    Balance() = c.Balance;
    Hub().TransactionHistoryDataController->TransactionData.Data.Count = c.HistoryCount;
    OpenPage();
    ASSERT_TRUE(Page->IsActive);
    // Without a Google sign-in the page shows the Google tab; the micro-task panel can force the other.
    EXPECT_TRUE(Page->GoogleTab()->IsContentShown());
    EXPECT_FALSE(Tab().State().ContentShown);
    // Index 1 brings up the transaction tab although no Google account is signed in. The check
    // that its content is hidden has to come before this call.
    Page->ForceActivatePanel(1);
    EXPECT_EQ(Tab().State().Panel, c.Panel);
    if (c.Panel == Shown::Limit) {
      EXPECT_EQ(Tab().Limit()->State(), (WalletLimitPanel::View{true, c.Required, "1 USD"}));
      EXPECT_FALSE(Verify().State().Shown);
    } else {
      WalletVerifyPanel::View prompt{
          true, Translation("CRV1"), true, Translation("WALLET_PANEL_VERIFY_ID"), true, false, ""};
      EXPECT_EQ(Verify().State(), prompt);
      EXPECT_EQ(Verify().GetParts().PayIdField->GetText(), prompt.PayId) << "the View is what the field shows";
      EXPECT_FALSE(Tab().Limit()->State().Shown);
    }
    EXPECT_FALSE(Transfer().State().Shown);
  }
  // Three cases, each with one trip from Home to Wallet, make three events.
  EXPECT_EQ(Count("wallet_click"), 3) << "once per visit of the page";
  Page->BottomPanelChanged(Enums::MenuState::Wallet);
  EXPECT_EQ(Count("wallet_click"), 3) << "not again while it is selected";

  // Verifying without a Google sign-in opens the Google prompt and sends nothing.
  Verify().GetParts().PayIdField->SetText("123456789");
  Verify().VerifyCorvaniIDButtonPressed();
  // Ten frames give a request sent by mistake the chance to show up in the overlay or result lists
  // before they are checked for being empty.
  engine::Engine::StepFrames(10);
  EXPECT_EQ(GooglePrompts, 1);
  EXPECT_TRUE(Verifications.empty());
  EXPECT_TRUE(Overlay.empty());
}

// Three verifications run on one page, so what one leaves behind is the start of the next:
// refused, failed in storage, then accepted. The last one must clear the failure text of the
// earlier two.
TEST_F(WalletPanelTest, AVerificationThroughTheTabFollowsTheStatusTable) {
  Boot(true);
  // 6 dollars are above the display minimum of 1. With no pay id verified yet, the rule picks the
  // verify panel and not the transfer panel.
  Credit(6);
  OpenPage();
  ASSERT_TRUE(Tab().State().ContentShown) << "a Google player sees the transaction tab";
  ASSERT_EQ(Tab().State().Panel, Shown::Verify);

  // Refused: the pop-up opens again with the failure text; the typed text is reported as typed.
  EXPECT_EQ(VerifyThroughTab("12ab"), 422);
  EXPECT_TRUE(CorvaniIDVerificationPanel::Instance()->IsShown());
  EXPECT_TRUE(Verify().State().FailureShown);
  EXPECT_EQ(Verify().State().FailureText, Translation("WALLET_PANEL_CORVANI_INVALID"));
  EXPECT_TRUE(Verify().State().VerifyEnabled);

  // A storage failure keeps the typed text, spaces included, on the device.
  Service().Faults().SetStatus("validateId", 503);
  // The fault stays in force until it is cleared, so Clear has to come before the next
  // verification, which expects the service's own answer.
  EXPECT_EQ(VerifyThroughTab(" 111 222 333 "), 503);
  Service().Faults().Clear();
  EXPECT_EQ(PlayerPrefsManager::PlayerCorvaniID(), " 111 222 333 ");
  EXPECT_EQ(Verify().State().FailureText, Translation("WALLET_PANEL_SERVER_ERROR"));

  // Verified: the verify task is done and saved, and the page shows the transfer panel.
  EXPECT_EQ(VerifyThroughTab(" 1234 56789 "), 200);
  EXPECT_FALSE(Verify().State().FailureShown);
  EXPECT_TRUE(Hub().WelcomeOfferDataController->WelcomeOfferData.Data.IsAccountVerified);
  auto offer = Stored(GromvarConstants::CloudDataConstants::CS_PlayerWelcomeOfferData);
  // Checked before the record is read through it. This is the service's copy, which shows that the
  // flag was saved and not only set in the client.
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->value("IsAccountVerified", false));
  EXPECT_EQ(Tab().State().Panel, Shown::Transfer);
  EXPECT_EQ(Transfer().State().IdLabel, "CORVANI ID: 123456789");
  // The tab and the pop-up both hide the overlay on a result.
  Overlay.erase(std::unique(Overlay.begin(), Overlay.end()), Overlay.end());
  EXPECT_EQ(Overlay, (std::vector<std::string>{"PRC2", "hidden", "PRC2", "hidden", "PRC2", "hidden"}));

  auto lines = Lines();
  // Collected in the order they were sent. An event without a result code would appear as -1 and
  // fail the comparison instead of being passed over.
  std::vector<int> codes;
  for (const auto& l : lines)
    if (l["name"] == "wallet_id_control") codes.push_back(l["params"].value("result_code", -1));
  EXPECT_EQ(codes, (std::vector<int>{422, 503, 200}));
  EXPECT_EQ(Count("valid_wallet_open"), 1);
  OpenPage();
  EXPECT_EQ(Count("valid_wallet_open"), 1) << "once per installation";
}

// The same button is pressed three times while one obstacle after another is removed: the
// account's age, then the balance. This pins the order of the client's checks and shows that a
// refused press sends nothing.
TEST_F(WalletPanelTest, ATransferChecksFirstThenWithdrawsAndShowsTheRows) {
  Boot(true);
  Credit(3);
  // Verified through the controller before the page is opened, so the authentication record is
  // read again by hand below. Without the pay id in the client's record the page would open on the
  // verify panel.
  CloudWalletController::Instance()->VerifyCorvaniID("123456789");
  ASSERT_TRUE(PumpUntil([&] { return !Verifications.empty(); }));
  ASSERT_EQ(Await(Hub().PlayerAuthDataController->UpdateData()), RecordReadOutcome::Fresh);
  OpenPage();
  ASSERT_EQ(Tab().State().Panel, Shown::Transfer);
  // The button waits for the exchange's price.
  EXPECT_FALSE(Transfer().State().TransferEnabled);
  ASSERT_TRUE(PumpUntil([&] { return Flow().CurrentRate() > 0 && Transfer().State().TransferEnabled; }));
  TransferErrorPanel& errors = *TransferErrorPanel::Instance();

  // Too young an account (the content's one day): only the time error.
  Transfer().GetParts().TransferButton->Click();
  EXPECT_TRUE(errors.State().Shown);
  EXPECT_EQ(errors.State().Error, TransferErrorPanel::TransferErrorType::TimeNotPassed);
  // Old enough, under the minimum of 5: the balance error.
  Config().TransferBlockDuration = 0;
  // The service keeps its own day: the account is old enough there too.
  AdvanceServiceClock(86401);
  // The pop-up is closed first so that what it shows next comes from the next press.
  errors.DeactivatePanel();
  Transfer().GetParts().TransferButton->Click();
  EXPECT_EQ(errors.State().Error, TransferErrorPanel::TransferErrorType::InsufficientBalance);
  EXPECT_EQ(errors.State().MinTransfer, "5 USDT");
  // One pulse after two presses: the press that ended in the time error did not pulse.
  EXPECT_EQ(Transfer().State().MinimumPulses, 1) << "the minimum pulses under the minimum only";
  engine::Engine::StepFrames(5);
  EXPECT_TRUE(Transfers.empty());

  // Enough: sent, the balance reads 0 and the button waits until the result.
  Credit(3);
  errors.DeactivatePanel();
  Transfer().GetParts().TransferButton->Click();
  // Read with no frame in between: the client sets the balance to 0 as it sends and does not wait
  // for the answer. This keeps the same dollars from being offered twice.
  EXPECT_FLOAT_EQ(Balance(), 0);
  EXPECT_FALSE(Transfer().State().TransferEnabled);
  ASSERT_TRUE(PumpUntil([&] { return !Transfers.empty(); }));
  EXPECT_EQ(Transfers.back(), 200);
  // The row gets its own wait because it comes from reading the history again, which follows the
  // result.
  ASSERT_TRUE(PumpUntil([&] { return Transfer().State().Rows.size() == 1; }));
  EXPECT_EQ(Transfer().State().Rows[0].Amount, "6.00 USD");
  EXPECT_EQ(Transfer().State().Rows[0].Status, 0);
  ASSERT_EQ(Transfer().RowObjects().size(), 1u);
  UISingleTransectionHistory* row = Transfer().RowObjects()[0];
  EXPECT_EQ(row->StatusText()->GetText(), Translation("SUC1"));
  EXPECT_EQ(row->StatusText()->GetColor(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(row->AmountText()->GetText(), "6.00 USD");
  EXPECT_FLOAT_EQ(Balance(), 0);
  EXPECT_FALSE(Transfer().State().FailureShown);
  // Only the press that was sent counts; the two refused ones left no request event.
  EXPECT_EQ(Count("coin_request"), 1);
  EXPECT_EQ(Count("coin_request_result"), 1);

  // A result that arrives while another page is selected: the balance, the overlay and the button
  // come back; the page's texts and its analytics wait.
  Credit(5.5);
  // Emptied so that a size of two below means exactly this transfer's show and hide.
  Overlay.clear();
  Service().Faults().SetStatus("transferRequest", 502);
  Transfer().TransferAssets();
  // Home is selected before another frame is run, so the answer arrives while the page is away.
  Page->BottomPanelChanged(Enums::MenuState::Home);
  ASSERT_TRUE(PumpUntil([&] { return Transfers.size() == 2; }));
  Service().Faults().Clear();
  ASSERT_TRUE(PumpUntil([&] { return Overlay.size() == 2; }));
  EXPECT_EQ(Overlay.back(), "hidden");
  // Sending had set the balance to 0, so 5.5 here shows that the failed transfer gave it back.
  EXPECT_FLOAT_EQ(Balance(), 5.5f);
  EXPECT_TRUE(Transfer().State().TransferEnabled);
  EXPECT_FALSE(Transfer().State().FailureShown);
  EXPECT_EQ(Count("coin_request_result"), 1);
}

// The service quotes dollars per coin while the page works with coins per dollar, so the rate is
// the inverse of the price: 1 / 0.5 = 2.
TEST_F(WalletPanelTest, TheCoinValueComesFromThePriceService) {
  httptest::LoopbackServer exchange;
  std::string price = "0.5";
  int status = 200;
  std::string query;
  // The handler holds price, status and query by reference, so changing the variables changes the
  // next answer. The test waits until no query is pending before it does that, because the server
  // answers on its own thread.
  exchange.Server.Get("/api/v3/ticker/price", [&](const httplib::Request& req, httplib::Response& res) {
    query = req.get_param_value("symbol");
    res.status = status;
    res.set_content(R"({"symbol":"ZQVUSDT","price":")" + price + R"("})", "application/json");
  });
  exchange.Start();
  Boot(true);
  // Set after Boot, which starts an exchange of its own, and before OpenPage, so that the page's
  // price query goes to this server.
  engine::Settings::Set(WalletFlow::ExchangeApiUrlKey, exchange.Url("/"));
  Credit(6);
  OpenPage();
  ASSERT_TRUE(PumpUntil([&] { return Flow().PendingPriceQueries() == 0 && Flow().CurrentRate() > 0; }));
  EXPECT_EQ(query, "ZQVUSDT");
  EXPECT_FLOAT_EQ(Flow().CurrentRate(), 2);
  // 6 dollars at 2 coins per dollar are 12 coins, shown with five decimals; the dollars themselves
  // are shown with four.
  EXPECT_EQ(Transfer().State().CurrentAmount, "12.00000 ZQV");
  EXPECT_EQ(Transfer().State().CurrentWithdraw, "6.0000");
  // This panel shows the display minimum of 1, not the transfer minimum of 5 that the standalone
  // tab shows.
  EXPECT_EQ(Transfer().State().Minimum, " $ 1");

  // A failed query and an empty price change nothing.
  for (auto [s, p] : {std::pair{500, std::string("0.25")}, std::pair{200, std::string("")}}) {
    status = s;
    price = p;
    // Starts a new query. If the price 0.25 were read in spite of the status 500, the rate would
    // become 4 and the amount 24.00000, so the old values prove that the status is looked at.
    Tab().SetCurrencyUI();
    ASSERT_TRUE(PumpUntil([&] { return Flow().PendingPriceQueries() == 0; }));
    EXPECT_FLOAT_EQ(Flow().CurrentRate(), 2);
    EXPECT_EQ(Transfer().State().CurrentAmount, "12.00000 ZQV");
  }
}

// Opening the page has to rebuild the button and the rows from the current records, because both
// can change while the page is away. Each half of the test changes one of them and then comes
// back.
TEST_F(WalletPanelTest, TheButtonAndTheHistoryOfAnEarlierTransferAreThereWhenThePlayerComesBack) {
  Boot(true);
  Config().TransferBlockDuration = 0;
  // The service keeps its own day: the account is old enough there too.
  AdvanceServiceClock(86401);
  Credit(6);
  CloudWalletController::Instance()->VerifyCorvaniID("123456789");
  ASSERT_TRUE(PumpUntil([&] { return !Verifications.empty(); }));
  ASSERT_EQ(Await(Hub().PlayerAuthDataController->UpdateData()), RecordReadOutcome::Fresh);
  OpenPage();
  ASSERT_EQ(Tab().State().Panel, Shown::Transfer);
  ASSERT_TRUE(PumpUntil([&] { return Transfer().State().TransferEnabled; }));

  // A transfer of the whole balance: nothing left, so the button stays off after the result.
  Transfer().GetParts().TransferButton->Click();
  // Waits for the result and also for the flow to end, since the button's final state is settled
  // only when no transfer is pending.
  ASSERT_TRUE(PumpUntil([&] { return Transfers.size() == 1 && !Flow().IsTransferPending(); }));
  ASSERT_EQ(Transfers.back(), 200);
  EXPECT_FALSE(Transfer().State().TransferEnabled);

  // Dollars earned elsewhere, then the page opened again: the button is back.
  Credit(5.5);
  OpenPage();
  EXPECT_TRUE(Transfer().State().TransferEnabled);
  EXPECT_TRUE(Transfer().GetParts().TransferButton->IsInteractable());

  // A transfer answered while Home is selected: its row is there on the way back.
  Transfer().TransferAssets();
  Page->BottomPanelChanged(Enums::MenuState::Home);
  ASSERT_TRUE(PumpUntil([&] { return Transfers.size() == 2 && !Flow().IsTransferPending(); }));
  ASSERT_EQ(Transfers.back(), 200);
  ASSERT_TRUE(DrainSaves());
  // Lets the re-read that follows the result finish while Home is still selected, so the rows are
  // complete at the moment of return.
  engine::Engine::StepFrames(30);
  Page->BottomPanelChanged(Enums::MenuState::Wallet);
  const std::vector<WalletTransferPanel::Row>& rows = Transfer().State().Rows;
  // Stops the test before the rows are read by index. The older transfer comes first.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Amount, "6.00 USD");
  EXPECT_EQ(rows[1].Amount, "5.50 USD");
  // One object for each row: filling the list again replaces the old objects and does not add to
  // them.
  EXPECT_EQ(Transfer().RowObjects().size(), 2u);
  EXPECT_FALSE(Transfer().State().TransferEnabled) << "nothing left to send";
}

// Buttons add panels one at a time under a shared parent, and closing clears them all.
TEST_F(WalletPanelTest, TheInfoPanelsOpenByIndexAndCloseTogether) {
  Boot(true);
  Credit(0.25);
  OpenPage();
  struct Step {
    const char* Name;
    int Pressed;  // -1 closes
    bool Parent;
    std::array<bool, 3> Panels;
  };
  // The steps run on one tab and build on each other, so their order matters: index 2 leaves the
  // panel of index 0 open, and index 7 has no panel among the three.
  const Step steps[] = {
      {"the verify-ID info", 0, true, {true, false, false}},
      {"a second one joins it", 2, true, {true, false, true}},
      {"closed together", -1, false, {false, false, false}},
      {"an unknown index opens the parent only", 7, true, {false, false, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    if (step.Pressed < 0)
      Tab().CloseInfoPanel();
    else
      Tab().InfoButtonPressed(step.Pressed);
    EXPECT_EQ(Tab().State().InfoShown, step.Parent);
    EXPECT_EQ(Tab().State().InfoPanels, step.Panels);
  }
  // The missing amount against the transfer minimum of 5.
  EXPECT_EQ(Tab().State().InfoRequired, "4.75 USD");
  EXPECT_EQ(Tab().State().InfoMinimum, "5 USD");
}

}  // namespace

namespace {

// The page and a separately created tab are both open and listen to the same flow. One transfer
// must reach both with equal rows.
TEST_F(WalletPanelTest, TheStandaloneTransferTabHearsTheResultBesideThePage) {
  Boot(true);
  Config().TransferBlockDuration = 0;
  AdvanceServiceClock(86401);
  Credit(12.5);
  CloudWalletController::Instance()->VerifyCorvaniID("123456789");
  ASSERT_TRUE(PumpUntil([&] { return !Verifications.empty(); }));
  ASSERT_EQ(Await(Hub().PlayerAuthDataController->UpdateData()), RecordReadOutcome::Fresh);
  OpenPage();
  ASSERT_EQ(Tab().State().Panel, Shown::Transfer);
  auto* alone = WalletPanelTransferTab::Create(WalletStartup::PopupRoot());
  // The tab is initialized before it is activated, and both happen after the pay id is in the
  // client's record, from which the receiver text is made.
  alone->Initialize();
  alone->ActivatePanel();
  EXPECT_EQ(alone->State().Minimum, "5 USDT") << "the transfer minimum, not the display one";
  // The receiver text and the price arrive separately, so both are waited for before the fields
  // are compared.
  ASSERT_TRUE(PumpUntil([&] { return alone->State().TransferEnabled && alone->State().ReceiverId != ""; }));
  EXPECT_EQ(alone->State().ReceiverId, "ID 123456789");
  EXPECT_EQ(alone->State().CurrentWithdraw, "12.5000");
  EXPECT_TRUE(alone->State().Rows.empty());

  alone->TransferAssets();
  ASSERT_TRUE(PumpUntil([&] { return Transfers.size() == 1 && !Flow().IsTransferPending(); }));
  ASSERT_EQ(Transfers.back(), 200);
  // Each tab fills its own rows, so the comparison has to wait until neither list is empty.
  ASSERT_TRUE(PumpUntil([&] { return !alone->State().Rows.empty() && !Transfer().State().Rows.empty(); }));
  EXPECT_EQ(alone->State().Rows, Transfer().State().Rows) << "one result, both tabs";
  EXPECT_EQ(alone->State().Rows.front().Status, 0);
  EXPECT_FALSE(alone->State().TransferEnabled) << "the whole balance went";
  EXPECT_FALSE(alone->State().FailureShown);

  // Under maintenance the tab asks for the maintenance panel over it.
  Config().Maintenance = true;
  // Closed and opened again so that the check looks at an opening made with the maintenance flag
  // already set.
  alone->DeactivatePanel();
  alone->ActivatePanel();
  EXPECT_TRUE(alone->State().MaintenanceShown);
}

// Uses a player without Google. The press must end at the prompt, with the typed id never leaving
// the device.
TEST_F(WalletPanelTest, TheStandaloneVerifyTabAsksForGoogleFirstAndShowsPlainTexts) {
  Boot(false);
  auto* alone = WalletPanelIdVerifyTab::Create(WalletStartup::PopupRoot());
  alone->Initialize();
  alone->ActivatePanel();
  alone->Field()->SetText("123456789");
  alone->VerifyCorvaniIDButtonPressed();
  engine::Engine::StepFrames(5);
  EXPECT_EQ(GooglePrompts, 1) << "the tutorial's Google prompt";
  EXPECT_TRUE(Verifications.empty()) << "nothing sent before the sign-in";

  // 502 and 503 share one text, and success gives an empty one, so an empty text means there is
  // nothing to show.
  const std::pair<int, std::string> texts[] = {{409, "Corvani Id already exists."},
                                               {422, "Invalid Corvani Id"},
                                               {502, "Server Error. Try again later."},
                                               {503, "Server Error. Try again later."},
                                               {200, ""}};
  for (const auto& [status, text] : texts)
    EXPECT_EQ(WalletStatusTexts::VerificationFailureText(status), text) << status;
}

}  // namespace
