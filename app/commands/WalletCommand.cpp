// `game wallet [--exchange URL] [--tab verify|transfer] [--offer] [--expand] [verify PAYID | transfer
// [--amount USD]]` loads the player as `game records` does and
// prints what the wallet shows: the balance, the verified pay ID, the transfer minimum, the
// transaction history rows and the ledger rows of the dollar balance (embedded cloud only). `verify`
// sends the pay ID for verification and prints the status with the text a player would see;
// `transfer` applies the client's checks first (account age, minimum: the transfer error pop-up's
// texts), then withdraws the balance (or --amount, to see the server's refusals) and prints the
// status, the failure text and the balance and rows read back. With --exchange (an exchange-server;
// its partner key from the setting exchange.partnerKey) the embedded service pays out there, the
// coin price is read there, and each history row is printed with the exchange's word on it. --tab shows
// the standalone verify or transfer tab (and sends verify or transfer through its button), --offer runs
// the exchange offer pop-up's display rule, --expand presses the history's expand button.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "LedgerReport.h"
#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "server/ExchangeClient.h"
#include "services/CloudCodeManager.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "wallet/CloudWalletController.h"
#include "wallet/CorvaniOfferPanel.h"
#include "wallet/TransferErrorPanel.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStandaloneTabs.h"
#include "wallet/WalletStartup.h"
#include "wallet/WalletStatusTexts.h"
#include "wallet/WalletValues.h"

namespace {

using ledgerreport::LastLedgerId;
using ledgerreport::LedgerRow;
using ledgerreport::ReadLedger;

// What one invocation asks for. Table's handlers fill it through a reference they capture, so it
// has to outlive the table built on it; Parse keeps it in a local while the table runs.
struct Options {
  std::string Action;  // "", "verify" or "transfer"
  std::string PayId;
  std::optional<double> Amount;
  // Empty means no exchange was named, and RunWallet then leaves the exchange settings as they
  // were.
  std::string Exchange;
  std::string Tab;  // "", "verify" or "transfer"
  bool Offer = false;
  bool Expand = false;
  BootSpec Boot;
};

// Builds the option table over `o`. A handler's return value is its verdict: an empty string
// accepts the argument, any other text is the complaint. The same function serves Parse and,
// through UsageOf, the registration at the end.
OptionTable Table(Options& o) {
  OptionTable t(25);
  t.Line("  (nothing)              show the balance, the verified pay ID, the history and the ledger")
      .Line("  verify PAYID           send a pay ID for verification")
      .Line("  transfer [--amount X]  withdraw the balance to the verified pay ID (X: another amount in USD)");
  // Bare words. nullopt means the word is not taken here, which covers a second action too: in
  // `verify abc transfer` the action is already set when `transfer` comes, so it is declined.
  // `verify` also consumes the argument after it as the pay ID, while `transfer` takes none.
  t.Words([&o](const std::string& word, CommandArgs& args) -> std::optional<OptionTable::Check> {
    if ((word != "verify" && word != "transfer") || !o.Action.empty()) return std::nullopt;
    o.Action = word;
    if (word == "transfer") return "";
    if (args.Done()) return "verify needs the pay ID to verify";
    o.PayId = args.Next();
    return "";
  });
  // The help text is empty because the `transfer` line above already explains the option. Here the
  // value needs to be a number and nothing more; its range is left to the server, whose refusals
  // the option exists to show.
  t.Text("--amount", "", "", [&o](const std::string& v) {
    double amount = 0;
    if (!engine::TryParseDouble(v, amount)) return "--amount \"" + v + "\" is not a number";
    o.Amount = amount;
    return std::string();
  });
  // rfind with position 0 can match at the start alone, so this is a prefix test on the scheme.
  // The rest of the address is not looked at.
  t.Text("--exchange", "URL", "the exchange-server to pay out to and read the price from", [&o](const std::string& v) {
    if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
      return "--exchange \"" + v + "\" is not an http(s) address";
    o.Exchange = v;
    return std::string();
  });
  t.Text("--tab", "NAME", "show the standalone tab verify or transfer (verify and transfer go through it)",
         [&o](const std::string& v) {
           if (v != "verify" && v != "transfer") return "--tab takes verify or transfer, not \"" + v + "\"";
           o.Tab = v;
           return std::string();
         });
  t.Flag("--offer", "run the exchange offer pop-up's display rule and show what it decides", [&o] { o.Offer = true; });
  t.Flag("--expand", "press the history's expand button and show the layout it goes to", [&o] { o.Expand = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  // The list in this message is written by hand, so an option added to the table above has to be
  // added here as well.
  t.Unknown([](const std::string& word) {
    return "unknown argument \"" + word +
           "\" (verify PAYID, transfer, --amount, --exchange, --tab, --offer, --expand, --data-dir, --verbose)";
  });
  return t;
}

// Returns nullopt for bad arguments, which RunWallet turns into exit code 2. The rules between
// options are tested after the whole line is read, so their order does not matter: `--amount 5
// transfer` passes just as `transfer --amount 5` does.
std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("wallet", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  if (o.Amount && o.Action != "transfer") {
    args.Fail("--amount goes with transfer");
    return std::nullopt;
  }
  // RunTab is not given the amount, so without this test the number would be dropped silently and
  // the whole balance sent.
  if (o.Amount && !o.Tab.empty()) {
    args.Fail("--amount does not go with --tab: the tab sends the whole balance");
    return std::nullopt;
  }
  return o;
}

// Prints what WalletValues holds at the moment and fetches no record itself, so RunWallet calls
// Reread first. Without an exchange the history rows are printed without its word on them.
void PrintWallet(const std::optional<ExchangeClient>& exchange) {
  std::printf("Balance: %s USD\n", WalletNumberText::Fixed(WalletValues::Balance(), 4).c_str());
  std::string payId = WalletValues::VerifiedPayId();
  std::printf("Pay ID: %s\n", payId.empty() ? "not verified" : ("CORVANI ID: " + payId).c_str());
  std::printf("Transfer minimum: %s USD\n", WalletNumberText::General(WalletValues::GetMinTransfer()).c_str());
  TransectionHistoryData history = WalletValues::History();
  std::printf("Transactions (%d):\n", history.Count);
  if (history.Transactions.empty()) std::printf("  none\n");
  for (const CS_PlayerTransectionsData& row : history.Transactions) {
    // The stored status is a number: 0 succeeded, 1 failed, 2 is pending. Any other value prints
    // as "?" instead of being taken for one of these.
    const char* status = row.S == 0 ? "SUCCESS" : row.S == 1 ? "FAILED" : row.S == 2 ? "PENDING" : "?";
    std::printf("  %s  %s  %s", row.T.value_or("").c_str(), row.A.value_or("").c_str(), status);
    // A row without R has nothing to ask the exchange by, so it is skipped here. The others cost
    // one query per row, and a query that brings nothing back prints "no answer" without stopping
    // the list.
    if (exchange && row.R) {
      std::optional<std::string> word = exchange->TransferStatus(*row.R);
      std::printf("  (exchange: %s)", word ? word->c_str() : "no answer");
    }
    std::printf("\n");
  }
}

// The dollar ledger rows of the signed-in player after `afterId`, from the embedded cloud's store.
void PrintLedger(int64_t afterId) {
  auto rows =
      ReadLedger(afterId, cloud::Authentication::PlayerId(), GromvarConstants::CloudDataConstants::CS_PlayerUSDData);
  // No value means the ledger could not be read from here, and the section is left out altogether.
  // That differs from an empty list, which prints the heading and "none".
  if (!rows) return;
  // An afterId of 0 lists the ledger from its beginning, so the rows cannot be called new.
  // RunWallet passes 0 when no action was asked for.
  std::printf("Ledger rows (dollars)%s:\n", afterId > 0 ? " written now" : "");
  for (const LedgerRow& r : *rows)
    std::printf("  #%lld %+g -> %g (%s %s)\n", static_cast<long long>(r.Id), r.Delta, r.After, r.Function.c_str(),
                r.Reference.c_str());
  if (rows->empty()) std::printf("  none\n");
}

// Starts all three reads before pumping, so one wait covers them together. Returns false if the
// pump gives up before the last one is done; the caller then reports it and still prints the
// values it holds.
bool Reread(CloudSaveController& hub) {
  auto usd = hub.USDDataController->UpdateData();
  auto history = hub.TransactionHistoryDataController->UpdateData();
  auto auth = hub.PlayerAuthDataController->UpdateData();
  return GameApp::Pump([&] { return usd.IsDone() && history.IsDone() && auth.IsDone(); });
}

// Sends the pay ID and waits for the verdict. Exit codes: 2 when nothing is left after trimming, 1
// when no result came in time, and 0 for any status that did arrive, a refusal included, because
// showing the refusal is what the command is for.
int Verify(CloudWalletController& wallet, const std::string& typed) {
  std::string id = Utilities::GetTrimmedString(typed);
  if (id.empty()) {
    std::printf("Nothing to verify: the pay ID is empty\n");
    return 2;
  }
  // The result event carries the status, and the subscription is made before the call so that an
  // early answer is not missed. `status` is declared ahead of `sub` and so is destroyed after it,
  // which keeps the handler's reference valid.
  std::optional<int> status;
  auto sub = CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      [&](const CloudWalletController::IDVerificationResponse& r) { status = r.status; });
  std::string reason;
  // The server's own wording is picked out of the raw function answer. The event reports other
  // functions too, hence the name test, and the type tests come before get because a reply may be
  // no object or hold a message that is not a string.
  auto answered = CloudCodeManager::OnFunctionAnswered.Subscribe(
      [&](const std::string& function, const CloudCodeManager::CallResult& r) {
        if (function == "validateId" && r.Reply.is_object() && r.Reply.contains("message") &&
            r.Reply["message"].is_string())
          reason = r.Reply["message"].get<std::string>();
      });
  wallet.VerifyCorvaniID(id);
  if (!GameApp::Pump([&] { return status.has_value(); })) {
    std::printf("The verification did not complete in time\n");
    return 1;
  }
  std::string meaning = WalletStatusTexts::VerificationMeaning(*status);
  // Status 0 stands for no reply at all and gets its own words; a status without a known meaning
  // is printed bare. The joined string is a temporary that lives until the printf call ends, so
  // its c_str() is still valid there.
  std::printf("Verification: status %d%s\n", *status,
              *status == 0      ? " (no reply)"
              : meaning.empty() ? ""
                                : (" (" + meaning + ")").c_str());
  std::string text = WalletStatusTexts::VerificationFailureText(*status);
  if (!text.empty()) std::printf("Shown: %s\n", text.c_str());
  if (*status != 200 && !reason.empty()) std::printf("Refused: %s\n", reason.c_str());
  if (*status != 200) std::printf("The pay-ID pop-up opens again\n");
  return 0;
}

// Checks the account's age, then the minimum, then sends. A refusal by either check returns 0,
// since it is a result the player would see; 1 is kept for a transfer whose answer did not come in
// time.
int Transfer(CloudSaveController& hub, CloudWalletController& wallet, const std::optional<double>& amount) {
  TransferErrorPanel* errors = TransferErrorPanel::Instance();
  using Type = TransferErrorPanel::TransferErrorType;
  // This check holds for --amount as well: a young account does not reach the server whatever
  // amount is given.
  if (!Utilities::IsTimePassedAfterAccountCreation(WalletValues::TransferBlockDuration())) {
    if (errors) errors->ActivatePanel(Type::TimeNotPassed);
    // From the next frame on the countdown shows hours.
    GameApp::Pump([] { return false; }, 0.05);
    std::printf("Transfer refused before asking the server: the account is too young\n");
    std::printf("Shown: time left %s\n", errors ? errors->State().RemainingTime.c_str() : "?");
    return 0;
  }
  // Copied before the held balance is set to 0 further down, so the amount sent does not depend on
  // that reset.
  float balance = WalletValues::Balance();
  // An explicit amount skips the minimum check. With a minimum of 10 and a balance of 4, plain
  // `transfer` stops here, while `transfer --amount 4` goes on and lets the server answer.
  if (!amount && balance < WalletValues::GetMinTransfer()) {
    if (errors) errors->ActivatePanel(Type::InsufficientBalance);
    std::printf("Transfer refused before asking the server: the balance is below the minimum\n");
    std::printf("Shown: minimum %s\n", errors ? errors->State().MinTransfer.c_str() : "?");
    return 0;
  }
  // An empty pay ID is not stopped here: the line printed below says there is none, and the call
  // is still made, so the server gives the verdict.
  std::string payId = WalletValues::VerifiedPayId();
  std::string withdraw = WalletNumberText::N8(amount ? static_cast<float>(*amount) : balance);
  // No price of the exchange's coin here: the coin amount is sent as 0.
  std::string coins = WalletNumberText::N8(0);
  std::printf("Transfer: %s USD to %s (%s %s)\n", withdraw.c_str(),
              payId.empty() ? "(no verified pay ID)" : payId.c_str(), coins.c_str(),
              GromvarConstants::AppConstants::CLOUD_WithdrawCurrency);
  // The balance reads 0 while the transfer is on its way.
  hub.USDDataController->USDData.Data = 0;
  // Both are declared before the subscription whose handler writes to them, so they are still
  // alive when it is destroyed at the end of the function.
  std::optional<int> status;
  std::string message;
  auto sub =
      CloudWalletController::OnCorvaniTransferResulted.Subscribe([&](int s, const std::string& m, const std::string&) {
        status = s;
        message = m;
      });
  wallet.TransferAssets(payId, coins, withdraw, GromvarConstants::AppConstants::CLOUD_WithdrawCurrency);
  if (!GameApp::Pump([&] { return status.has_value(); })) {
    std::printf("The transfer did not complete in time\n");
    return 1;
  }
  std::string meaning = WalletStatusTexts::TransferMeaning(*status);
  if (*status != 200 && !message.empty()) std::printf("Refused: %s\n", message.c_str());
  std::printf("Transfer: status %d%s: %s\n", *status, meaning.empty() ? "" : (" (" + meaning + ")").c_str(),
              message.c_str());
  // No value and an empty text are treated alike: there is nothing to show the player for this
  // status.
  std::optional<std::string> text = WalletStatusTexts::TransferFailureText(*status);
  if (text && !text->empty()) std::printf("Shown: %s\n", text->c_str());
  return 0;
}

void PrintRows(const std::vector<WalletTransferPanel::Row>& rows) {
  if (rows.empty()) std::printf("  rows: none\n");
  for (const auto& r : rows) std::printf("  row: %s  %s  status %d\n", r.Amount.c_str(), r.Date.c_str(), r.Status);
}

// The standalone tab, shown the way a scene shows it; `action` goes through its button.
int RunTab(const std::string& tab, const std::string& action, const std::string& payId) {
  // Must come before the tabs are used: the transfer branch below calls WalletFlow::Instance()
  // without testing it for null.
  WalletFlow::Ensure();
  int rc = 0;
  if (tab == "verify") {
    auto* alone = WalletPanelIdVerifyTab::Create(WalletStartup::PopupRoot());
    alone->Initialize();
    alone->ActivatePanel();
    if (action == "verify") {
      std::optional<int> status;
      int prompts = 0;
      auto sub = CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
          [&](const CloudWalletController::IDVerificationResponse& r) { status = r.status; });
      // The button can end in a sign-in prompt instead of a status. Counting prompts lets the wait
      // stop on either; otherwise a player not signed in would sit through the full 10 seconds. If
      // neither comes, the result is 1.
      auto prompt = WalletPanelRequests::OnGoogleSignInPromptRequested.Subscribe([&] { ++prompts; });
      alone->Field()->SetText(payId);
      alone->VerifyCorvaniIDButtonPressed();
      GameApp::Pump([&] { return status.has_value() || prompts > 0; }, 10);
      if (prompts > 0)
        std::printf("Verify tab: not signed in with Google: the Google sign-in prompt opens\n");
      else if (status)
        std::printf("Verify tab: status %d\n", *status);
      else
        rc = 1;
    }
    // Read after the button's outcome, so the printed state is the one the player is left with.
    // Without an action it is the freshly opened tab.
    const auto& v = alone->State();
    std::printf("Verify tab: verify button %s; failure text %s\n", v.VerifyEnabled ? "on" : "off",
                v.FailureShown ? ("\"" + v.FailureText + "\"").c_str() : "hidden");
    return rc;
  }
  auto* alone = WalletPanelTransferTab::Create(WalletStartup::PopupRoot());
  alone->Initialize();
  alone->ActivatePanel();
  // The price, the history and the receiver come in over the next frames.
  GameApp::Pump(
      [alone] { return !alone->State().ReceiverId.empty() && WalletFlow::Instance()->PendingPriceQueries() == 0; }, 10);
  if (action == "transfer") {
    std::optional<int> status;
    auto sub = CloudWalletController::OnCorvaniTransferResulted.Subscribe(
        [&](int s, const std::string&, const std::string&) { status = s; });
    // A refusal by the client's own checks comes from WalletFlow, while a server result comes from
    // CloudWalletController, so both events are watched and at most one line is printed for them.
    std::optional<TransferErrorPanel::TransferErrorType> refused;
    auto no = WalletFlow::OnTransferRefused.Subscribe([&](TransferErrorPanel::TransferErrorType t) { refused = t; });
    alone->TransferAssets();
    // A refusal ends the wait at once. A status alone does not: the flow must also report that no
    // transfer is pending, so the state read below is not caught halfway.
    GameApp::Pump([&] { return refused || (status && !WalletFlow::Instance()->IsTransferPending()); }, 30);
    if (refused)
      std::printf("Transfer tab: refused before asking the server (%s)\n",
                  *refused == TransferErrorPanel::TransferErrorType::TimeNotPassed ? "the account is too young"
                                                                                   : "below the minimum");
    else if (status)
      std::printf("Transfer tab: status %d\n", *status);
    else
      rc = 1;
    // The re-read rows arrive after the result.
    GameApp::Pump([] { return false; }, 0.3);
  }
  const auto& v = alone->State();
  std::printf(
      "Transfer tab: %s; minimum %s; receiver %s; transfer button %s%s\n",
      v.CurrentAmount.empty() ? "no price yet" : (v.CurrentAmount + " for " + v.CurrentWithdraw + " USD").c_str(),
      v.Minimum.c_str(), v.ReceiverId.c_str(), v.TransferEnabled ? "on" : "off",
      v.MaintenanceShown ? "; under maintenance (the maintenance panel opens over it)" : "");
  if (v.FailureShown) std::printf("  failure text: %s\n", v.FailureText.c_str());
  PrintRows(v.Rows);
  return rc;
}

// The menu flag and the panel have to be in place before CheckDisplay runs. A panel that already
// exists is reused, so a second one is not created beside it.
void RunOffer() {
  CorvaniOfferPanel::InMainMenu = true;
  auto* offer = CorvaniOfferPanel::Instance() ? CorvaniOfferPanel::Instance()
                                              : CorvaniOfferPanel::Create(WalletStartup::PopupRoot());
  offer->CheckDisplay();
  // These values are read after the rule has run, so they include whatever it recorded. The key is
  // tested first because the time of the last display may not have been stored yet.
  std::printf("Exchange offer: %s (first display count %d, last display %s, app opens %d)\n",
              offer->State().Shown ? "shown" : "not shown", PlayerPrefsManager::CorvaniOfferFirstDisplayCompleted(),
              PlayerPrefsManager::HasKey("LastCorvaniOfferDisplayTime")
                  ? PlayerPrefsManager::GetStringPlayerData("LastCorvaniOfferDisplayTime").c_str()
                  : "never",
              PlayerPrefsManager::PlayerTotalAppOpenCount());
}

// Works on a new panel filled from the history held now. It runs after Reread, so a transfer made
// by this same call can be among the rows.
void RunExpand() {
  auto* panel = WalletTransferPanel::Create(WalletStartup::PopupRoot());
  const TransectionHistoryData history = WalletValues::History();
  panel->ShowRows(WalletTransferPanel::RowsOf(history));
  // The number of rows is passed along with the press; with an empty history it is 0, the case the
  // text below calls "stays collapsed (no rows)".
  panel->ExpandTransactions(static_cast<int>(history.Transactions.size()));
  const auto& v = panel->State();
  std::printf("History: %s (top %g, history %g, bottom panel %s)\n",
              v.HistoryExpanded ? "expanded" : "stays collapsed (no rows)", v.TopHeight, v.HistoryHeight,
              v.BottomPanelShown ? "shown" : "hidden");
}

// Runs in a fixed order: settings, boot, ledger mark, action, re-read, print. Returns 2 for bad
// arguments, 1 if the game or its services did not start, and otherwise the action's own code.
int RunWallet(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  // Set before Boot, so that whatever reads these settings while starting already finds the
  // address.
  if (!o->Exchange.empty()) {
    engine::Settings::Set("exchange.url", o->Exchange);
    engine::Settings::Set(WalletFlow::ExchangeApiUrlKey, o->Exchange);
  }
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game wallet: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  CloudWalletController* wallet = CloudWalletController::Instance();
  // The functions below use these controllers without testing them again. Boot has succeeded by
  // now, so this exit has to shut the game down, unlike the one above.
  if (!hub || !wallet || !hub->USDDataController || !hub->TransactionHistoryDataController ||
      !hub->PlayerAuthDataController) {
    std::fprintf(stderr, "game wallet: the cloud services did not start\n");
    GameApp::Shutdown();
    return 1;
  }
  // Lets the saves queued while loading go out first, so that they are finished when the ledger
  // mark is taken.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  // The mark has to be taken before the action. If the newest row is #41 here, the list at the end
  // starts with #42; with no action the mark is 0 and the whole ledger is printed.
  int64_t ledgerFrom = o->Action.empty() ? 0 : LastLedgerId();
  int rc = 0;
  if (!o->Tab.empty()) {
    rc = RunTab(o->Tab, o->Action, o->PayId);
  } else {
    if (o->Action == "verify") rc = Verify(*wallet, o->PayId);
    if (o->Action == "transfer") rc = Transfer(*hub, *wallet, o->Amount);
  }
  if (!Reread(*hub)) std::printf("The records could not be read back in time\n");
  PrintWallet(ExchangeClient::FromSettings());
  if (o->Expand) RunExpand();
  if (o->Offer) RunOffer();
  PrintLedger(ledgerFrom);
  // Saves still queued would be cut off by Shutdown, so they are given time to finish first.
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return rc;
}

}  // namespace

// The parentheses around UsageOf<Options, Table> are needed: without them the preprocessor would
// split the macro's arguments at the comma between the angle brackets.
GAME_COMMAND("wallet", (UsageOf<Options, Table>), RunWallet);
