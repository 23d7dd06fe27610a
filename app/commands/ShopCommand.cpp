// `game shop [--buy KEY [--section N] [--store ok|cancel|fail|pending|owned]]` loads the player,
// builds the shop and prints what the Shop page shows, its section views in screen order: each
// card's key, price (red when unaffordable), value, whether it acts, buys and watches left, the
// badge and the Daily countdown, then the sections drawn without a view. --buy presses the card's
// buy button (and the confirm panel's card for a priced one) and prints the charge, the grant, the
// keys, the service's reply, the card as it shows the answer, the balances before and after and
// the ledger rows (embedded cloud only). `game ladder [--claim]` builds the free-rewards ladder and
// prints its panel (the rows on screen, progress, big reward, completion); --claim presses the
// ready row's claim.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "GameCommand.h"
#include "LedgerReport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/World.h"
#include "platform/sdk/TestStore.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "shop/AdManager.h"
#include "shop/Requests.h"
#include "shop/RewardLadderPanel.h"
#include "shop/ShopContentUI.h"
#include "shop/ShopFlow.h"
#include "shop/ShopPanel.h"
#include "shop/SingleShopItem.h"

namespace {

using ledgerreport::LastLedgerId;
using ledgerreport::PrintLedger;

// Both commands parse into this one struct: RunShop reads Buy, Section and Store, RunLadder reads
// Claim, and Boot serves both. An empty optional means the option was not typed, which RunShop
// treats differently from a given value.
struct Options {
  std::optional<std::string> Buy;
  std::optional<int> Section;
  std::optional<sdk::StoreAnswer> Store;
  bool Claim = false;
  BootSpec Boot;
};

// The handlers write straight into o through captured references, so o must outlive the table and
// its parsing. Each handler returns a message when it rejects the value and an empty text when it
// accepts it.
OptionTable ShopTable(Options& o) {
  OptionTable t;
  t.Text("--buy", "KEY", "press the buy button of the card with that key",
         [&o](const std::string& key) {
           o.Buy = key;
           return "";
         })
      .Int("--section", "N", "the card's section (default: the first that shows the key)",
           [&o](int n) {
             // The value is stored before its range is judged, so 15 lands in Section and is then
             // answered with the message. The bound matters because RunShop casts the number
             // directly to the section enum.
             o.Section = n;
             return n < 0 || n > 14 ? "--section is a section type from 0 to 14" : "";
           })
      .Text("--store", "ANSWER", "the test store's answer: ok, cancel, fail, pending or owned",
            [&o](const std::string& answer) -> std::string {
              // ParseAnswer leaves Store empty for a word it does not know, and that emptiness is
              // what selects the error text on the next line.
              o.Store = sdk::TestStore::ParseAnswer(answer);
              return o.Store ? "" : "--store is ok, cancel, fail, pending or owned";
            });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

OptionTable LadderTable(Options& o) {
  OptionTable t;
  t.Flag("--claim", "claim the ladder's next step", [&o] { o.Claim = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// Joins the rewards with commas. Equal bounds print one number and different bounds print a range,
// so a minimum of 5 and a maximum of 10 give "5-10". An empty list reads "nothing", which keeps
// the printed line from ending blank.
std::string RewardsText(const std::vector<SingleReward>& rewards) {
  std::string out;
  for (const SingleReward& r : rewards) {
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", engine::EnumToString(r.RewardType),
                       r.MinAmount == r.MaxAmount
                           ? engine::ShortestText(r.MaxAmount)
                           : engine::ShortestText(r.MinAmount) + "-" + engine::ShortestText(r.MaxAmount));
    // RewardID is printed for character tokens alone, because the reward type by itself does not
    // tell which hero the tokens belong to.
    if (r.RewardType == Enums::RewardType::CharacterToken) out += fmt::format(" (hero {})", r.RewardID);
  }
  return out.empty() ? "nothing" : out;
}

// Only a Single bundle lists its rewards here. Other kinds print their type and, when there is
// one, their name, so their contents do not appear in the card's line.
std::string BundleText(const SingleRewardContent& bundle) {
  if (bundle.RewardContentType != Enums::RewardContentType::Single)
    return engine::EnumToString(bundle.RewardContentType) + (bundle.Name.empty() ? "" : " " + bundle.Name);
  return RewardsText(bundle.Reward);
}

// Prints nothing at all when the hub or either of the two controllers is absent, so a lacking
// Balances line means the records were not there, not that the balances are zero.
void PrintBalances(const char* when) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BankDataController || !hub->USDDataController) return;
  const PlayerBankData& b = hub->BankDataController->BankData.Data;
  std::printf("Balances %s: gold %d, gems %d, keys %d, dollars %s\n", when, b.PlayerGold, b.PlayerDiamond, b.PlayerKey,
              engine::FormatNumber(hub->USDDataController->USDData.Data, 4).c_str());
}

// None falls through to an empty text. PrintCard tests for None first, so that no empty mark is
// added to its list.
const char* EffectName(SingleShopItem::Effect e) {
  return e == SingleShopItem::Effect::Success ? "success effect"
         : e == SingleShopItem::Effect::Fail  ? "fail effect"
                                              : "";
}

// Combines two sources: State() is what the view currently shows (key, price text, marks), while
// Card() is the model behind it (cost type, reward bundle). Calling it again after a purchase
// therefore shows the answer the view has taken in.
void PrintCard(const SingleShopItem& card) {
  const SingleShopItem::View& v = card.State();
  const ShopCardModel& m = card.Card();
  std::string marks;
  auto mark = [&marks](const std::string& text) { marks += (marks.empty() ? "" : ", ") + text; };
  // A claimed card leaves out whether it acts and how many buys are left. The watch, free, grant
  // and effect marks below are still added on top of "claimed".
  if (v.Claimed) {
    mark("claimed");
  } else {
    mark(std::string(v.ButtonActs ? "acts" : "does not act") + (v.PriceRed ? " (price in red)" : ""));
    mark(v.BuysLeft.empty() ? "buys unlimited" : "buys " + v.BuysLeft + " left");
  }
  if (!v.Watch.empty()) mark("watched " + v.Watch);
  if (v.FreeMark) mark("free");
  if (!v.Grant.empty()) mark("granted " + v.Grant);
  if (v.LastEffect != SingleShopItem::Effect::None) mark(EffectName(v.LastEffect));
  std::printf("  %-22s %-10s %-8s value %-12s %s: %s\n", v.Key.c_str(), v.Price.c_str(),
              engine::EnumToString(m.Item.CostType).c_str(), v.Value.empty() ? "-" : v.Value.c_str(), marks.c_str(),
              BundleText(m.Item.Reward).c_str());
}

// What the Shop page shows: its section views top to bottom, then the sections drawn without a view.
void PrintShop(const ShopPanel& page, const ShopModel& model) {
  std::printf("Shop (%zu sections shown, badge %d)\n", page.SectionViews().size(), page.State().Badge);
  for (const ShopContentUI* section : page.SectionViews()) {
    const ShopContentUI::View& v = section->State();
    std::printf("Section %s (%d) \"%s\"%s%s\n", engine::EnumToString(v.Type).c_str(), static_cast<int>(v.Type),
                v.Title.c_str(), v.TimeText.empty() ? "" : " - ", v.TimeText.c_str());
    // A section with special content never prints "no cards", even when its card list is empty. If
    // it has cards as well, the loop after this block still prints them.
    if (v.Special) {
      std::string texts;
      for (const std::string& t : v.Special->Texts) texts += (texts.empty() ? "" : " | ") + t;
      std::printf("  %s%s: %s (button %s)\n", v.Special->Kind.c_str(),
                  v.Special->Key.empty() ? "" : (" " + v.Special->Key).c_str(), texts.c_str(),
                  v.Special->ButtonActs ? "acts" : "does not act");
    } else if (section->Cards().empty()) {
      std::printf("  no cards\n");
    }
    for (const SingleShopItem* card : section->Cards()) PrintCard(*card);
  }
  // These sections come from the model because the page holds no view for them. Only the number of
  // their cards is printed; their items can still be bought by key through RunShop's direct call
  // to the flow.
  for (const ShopSectionModel& s : model.Sections)
    if (!s.Visible)
      std::printf("Section %s (%d) drawn, not shown (%zu items found by key)\n", engine::EnumToString(s.Type).c_str(),
                  static_cast<int>(s.Type), s.Cards.size());
}

// The card a player would press for that key: in the given section, else the first that shows it.
SingleShopItem* CardFor(const ShopPanel& page, const std::string& key, std::optional<Enums::ShopContentType> section) {
  // Views are searched in screen order and the first match wins, so a key shown in two sections
  // resolves to the upper one unless a section is given. Null means no view shows the key, and
  // RunShop then asks the flow directly.
  for (const ShopContentUI* view : page.SectionViews())
    for (SingleShopItem* card : view->Cards())
      if (card->Card().Item.Key == key && (!section || view->State().Type == *section)) return card;
  return nullptr;
}

// Follows the purchase through its stages and prints only those that took place: the store's
// answer, the rewarded watches, the purchase key, then the service's reply with either the grant
// or the refusal.
void PrintOutcome(const PurchaseOutcome& o) {
  if (!o.StoreAnswer.empty())
    std::printf("Store: %s%s\n", o.StoreAnswer.c_str(), o.OrderId.empty() ? "" : (", order " + o.OrderId).c_str());
  if (o.WatchesNeeded > 0) std::printf("Rewarded steps: %d/%d watched\n", o.Watched, o.WatchesNeeded);
  if (!o.PurchaseKey.empty()) std::printf("Purchase key: %s\n", o.PurchaseKey.c_str());
  // Status 0 marks a purchase that ended before the service gave a reply, so only the reason is
  // printed and neither a grant nor a refusal is reported.
  if (o.Status == 0) {
    std::printf("Not sent: %s\n", o.Message.c_str());
    return;
  }
  std::printf("Reply: status %d: %s\n", o.Status, o.Message.c_str());
  if (o.Granted) {
    // The charge line needs a purchase key or an amount above zero. A free grant with no key and a
    // charge of 0 skips it and goes straight to the granted rewards.
    if (!o.PurchaseKey.empty() || o.Charged > 0)
      std::printf("Charged: %s %s\n", engine::ShortestText(o.Charged).c_str(),
                  engine::EnumToString(o.CostType).c_str());
    std::printf("Granted: %s\n", RewardsText(o.Rewards).c_str());
  } else {
    std::printf("Refused: nothing charged, nothing granted (fail effect)\n");
  }
}

// Common start of both commands. On true, the cloud save hub, the AdManager and the ShopFlow all
// exist, which is why the callers use ShopFlow::Instance() without a check. On false the error is
// already on stderr and the caller only returns 1.
bool Start(Options& o, const char* name) {
  std::string error;
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game %s: %s\n", name, error.c_str());
    return false;
  }
  // Boot succeeded at this point, so this failure has to shut the app down itself; the callers
  // return at once when Start gives false.
  if (!CloudSaveController::Instance()) {
    std::fprintf(stderr, "game %s: the cloud services did not start\n", name);
    GameApp::Shutdown();
    return false;
  }
  if (!AdManager::Instance()) AdManager::CreateDefault();
  // The records loaded before the ad controller was made: its SDK starts now.
  if (!AdManager::Instance()->IsInitialized()) AdManager::Instance()->StartSdk();
  // Created only when the boot has not already made one, so a flow that is already running is kept
  // and not replaced by a second.
  if (!ShopFlow::Instance()) ShopFlow::CreateDefault();
  return true;
}

// Turns a task into a plain result by running the app until the task is done. Result() is read
// only after that; an empty optional means the pump gave up first, and callers must treat that as
// "no answer", not as a refusal.
template <class T>
std::optional<T> Await(engine::Task<T> task) {
  if (!GameApp::Pump([&] { return task.IsDone(); })) return std::nullopt;
  return task.Result();
}

// Returns 2 for unusable options, 1 when the start, the build, the key lookup or the answer fails,
// and 0 otherwise. A purchase that the service refuses still returns 0, because an answer did
// arrive and was printed.
int RunShop(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("shop", argv);
  if (!ShopTable(o).Parse(args)) return 2;
  // Checked before anything boots, so a --store that has no purchase to answer costs no start-up
  // and touches no records.
  if (o.Store && !o.Buy) {
    std::fprintf(stderr, "game shop: --store answers a --buy of a real-money card\n");
    return 2;
  }
  if (!Start(o, "shop")) return 1;
  ShopFlow* flow = ShopFlow::Instance();
  // Purchases left over from an earlier run go first, ahead of the page build and the "before"
  // balances, so that they are not started in the middle of the purchase made below. A timeout
  // here is tolerated and simply prints nothing.
  auto resumed = Await(flow->ResumeUnfinishedPurchases());
  if (resumed && *resumed > 0) std::printf("Store: %d unfinished purchase(s) sent to the service again\n", *resumed);
  // The page asks for its build when it starts, as on the Shop tab.
  std::optional<ShopModel> model;
  // The subscription has to exist before the page asks for its build, or the build could be
  // announced unheard. It stays alive to the end of the function, so model also follows later
  // rebuilds.
  auto built = ShopFlow::OnShopBuilt.Subscribe([&model](const ShopModel& m) { model = m; });
  // The menu's Shop page when the menu is up: the page the player sees.
  ShopPanel* page = engine::FindObjectOfType<ShopPanel>();
  if (page)
    ShopRequests::OnShopRefreshRequested.Raise();
  else
    page = ShopPanel::Create(engine::GameObject::Create("ShopPage")->GetTransform());
  GameApp::Pump([&model] { return model.has_value(); });
  if (!model) {
    std::printf("The shop was not built in time\n");
    GameApp::Shutdown();
    return 1;
  }
  PrintShop(*page, *model);
  int code = 0;
  if (o.Buy) {
    // The section is settled in three steps: the typed --section, else the first model section
    // holding the key (drawn without a view or not), else whatever FindItem knows. A typed section
    // skips both lookups, so the key is not checked against it here.
    std::optional<Enums::ShopContentType> section;
    if (o.Section) section = static_cast<Enums::ShopContentType>(*o.Section);
    for (const ShopSectionModel& s : model->Sections)
      for (const ShopCardModel& c : s.Cards)
        if (!section && c.Item.Key == *o.Buy) section = s.Type;
    if (!section)
      if (auto any = ShopFlow::FindItem(*o.Buy)) section = any->first;
    if (!section) {
      std::printf("No card has the key '%s'\n", o.Buy->c_str());
      GameApp::Shutdown();
      return 1;
    }
    // Set just before the press because it applies to the next store request; the purchases
    // resumed earlier must not use it up.
    if (o.Store) sdk::TestStore::SetNextAnswer(*o.Store);
    std::printf("Buying %s of section %s\n", o.Buy->c_str(), engine::EnumToString(*section).c_str());
    PrintBalances("before");
    // Taken before the press, so PrintLedger can start from this point and leave older rows out of
    // the report.
    const int64_t ledgerFrom = LastLedgerId();
    std::optional<PurchaseOutcome> outcome;
    // Subscribed before the click because the answer may arrive while Click() is still running.
    // That is also why outcome is tested before the confirm panel and again before pumping.
    auto answered = ShopFlow::OnPurchaseAnswered.Subscribe([&outcome](const PurchaseOutcome& a) { outcome = a; });
    // The section is passed on only if the user typed it. Otherwise the search is by key alone, in
    // screen order, so a key whose first model section has no view is still pressed on a card that
    // shows it elsewhere.
    SingleShopItem* card = CardFor(*page, *o.Buy, o.Section ? section : std::nullopt);
    if (card) {
      // The player's press: a priced card opens the confirm panel, whose card buys.
      std::printf("Pressing the card's buy button\n");
      card->GetParts().Buy->Click();
      // The panel is pressed only if the first click brought no answer and the panel is really
      // showing a card. A card that buys directly never gets a second click.
      if (!outcome && page->Confirm()->State().Shown && page->Confirm()->Card()) {
        std::printf("Confirm panel: %s\n", page->Confirm()->State().Key.c_str());
        page->Confirm()->Card()->GetParts().Buy->Click();
      }
      // Reached with no answer yet, for instance while the service is working. If the pump gives
      // up, outcome stays empty and the timeout branch below sets the exit code to 1.
      if (!outcome) GameApp::Pump([&outcome] { return outcome.has_value(); });
    } else {
      // No card shows it (a section drawn without a view): the flow is asked directly.
      outcome = Await(flow->Buy(*section, *o.Buy));
    }
    if (!outcome) {
      std::printf("The purchase did not complete in time\n");
      code = 1;
    } else {
      PrintOutcome(*outcome);
      if (card) {
        std::printf("The card now:\n");
        PrintCard(*card);
      }
    }
    // The condition is never true, so this simply runs the app for the given 0.3, letting updates
    // that follow the answer land before the balances and the ledger are read.
    GameApp::Pump([] { return false; }, 0.3);
    PrintBalances("after");
    PrintLedger(ledgerFrom, cloud::Authentication::PlayerId());
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  // Shutdown must come after the queued saves, or records changed by the purchase could be left
  // unwritten. With no hub there is nothing to wait for and the condition holds at once.
  GameApp::Pump([hub] { return !hub || hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return code;
}

// Any state other than the two named ones reads as locked.
const char* RowStateName(RewardLadderPanel::RowState state) {
  switch (state) {
    case RewardLadderPanel::RowState::Completed:
      return "completed";
    case RewardLadderPanel::RowState::ReadyToWatch:
      return "ready to watch";
    default:
      return "locked";
  }
}

// What the ladder's panel shows.
void PrintLadder(const RewardLadderPanel& panel, const LadderModel& l) {
  // The period and the finished flag come from the model, everything else from the panel's view.
  // The two arguments should therefore belong to the same moment, which is why RunLadder fetches
  // the model again after a claim.
  const RewardLadderPanel::View& v = panel.State();
  std::printf("Ladder: %s claimed, period %d%s\n", v.Progress.c_str(), l.Period, l.Finished ? ", finished" : "");
  for (const RewardLadderPanel::Row& row : v.Rows)
    std::printf("  step %d: %s [%s]\n", row.Step, row.Text.c_str(), RowStateName(row.State));
  // Covers the stretch between the last step and the big reward: the end is shown, but the
  // completion is not yet.
  if (v.EndShown && !v.CompleteShown) std::printf("  the ten steps are claimed: the big reward waits\n");
  std::printf("  big reward: %s [%s]\n", v.Mega.c_str(), v.MegaActs ? "claimable" : "locked");
  if (v.CompleteShown) std::printf("Complete: %s\n", v.TimeText.c_str());
  if (!v.Grant.empty()) std::printf("Granted: %s\n", v.Grant.c_str());
  if (v.LastEffect == RewardLadderPanel::Effect::Fail) std::printf("The press played the fail effect\n");
}

int RunLadder(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("ladder", argv);
  if (!LadderTable(o).Parse(args)) return 2;
  if (!Start(o, "ladder")) return 1;
  ShopFlow* flow = ShopFlow::Instance();
  // The panel is created before BuildLadder runs because it fills itself from the build's
  // announcement; created afterwards, it would have missed it.
  RewardLadderPanel* panel = RewardLadderPanel::Create(engine::GameObject::Create("LadderParent")->GetTransform());
  auto ladder = Await(flow->BuildLadder());
  // An empty optional means the build did not finish in time, and Built false means it finished
  // without a usable ladder. Both end the command with 1.
  if (!ladder || !ladder->Built) {
    std::printf("The ladder was not built (the service's refresh time did not read)\n");
    GameApp::Shutdown();
    return 1;
  }
  // The panel heard the build; the player opens it.
  panel->Open();
  PrintLadder(*panel, *ladder);
  int code = 0;
  if (o.Claim) {
    PrintBalances("before");
    const int64_t ledgerFrom = LastLedgerId();
    std::optional<PurchaseOutcome> outcome;
    auto answered = ShopFlow::OnLadderClaimAnswered.Subscribe([&outcome](const PurchaseOutcome& a) { outcome = a; });
    // The row that is ready to watch, or the big reward once the ten steps are claimed.
    engine::Button* press = panel->GetParts().MegaClaim.Get();
    // The press starts as the big reward's button and is replaced when a row is ready. Rows and
    // RowClaims share their index: if the row at index 1 is ready, RowClaims[1] is pressed.
    for (size_t i = 0; i < panel->State().Rows.size(); ++i)
      if (panel->State().Rows[i].State == RewardLadderPanel::RowState::ReadyToWatch)
        press = panel->GetParts().RowClaims[i].Get();
    std::printf("Pressing the claim of %s\n",
                press == panel->GetParts().MegaClaim.Get() ? "the big reward" : "the ready step");
    if (press) press->Click();
    // A press that plays the fail effect without an answer has asked the service nothing, so
    // waiting for a reply would only run into the timeout. If an answer did arrive, it takes
    // precedence over this flag below.
    const bool asked = panel->State().LastEffect != RewardLadderPanel::Effect::Fail;
    if (!outcome && asked) GameApp::Pump([&outcome] { return outcome.has_value(); });
    if (!outcome && !asked) {
      std::printf("Nothing to claim: the press played the fail effect\n");
    } else if (!outcome) {
      std::printf("The claim did not complete in time\n");
      code = 1;
    } else {
      PrintOutcome(*outcome);
    }
    PrintBalances("after");
    PrintLedger(ledgerFrom, cloud::Authentication::PlayerId());
    // Uses the flow's current ladder and not the local one, which still describes the state before
    // the claim.
    PrintLadder(*panel, flow->Ladder());
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  GameApp::Pump([hub] { return !hub || hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return code;
}

}  // namespace

// The parentheses around UsageOf keep the comma between its template arguments from splitting it
// into two macro arguments.
GAME_COMMAND("shop", (UsageOf<Options, ShopTable>), RunShop);
GAME_COMMAND("ladder", (UsageOf<Options, LadderTable>), RunLadder);
