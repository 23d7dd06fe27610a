// `game offer TYPE [--force] [--buy] [--close]` loads the player and asks the offer dispatcher to
// show one offer type (a name such as Gold or Diamond, or its number): it prints the decision, the
// counters before and after, the panel shown (its texts, pictures and cards). --force opens the
// type's own panel when its rule holds it back (the offers the player never sees); --buy presses the
// panel's buy button (the season-end pop-up's accept) and prints the answer, the balances and what
// the panel shows then; --close closes the panel and prints each panel of the close chain until it
// ends.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "progression/SeasonPassOffers.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "services/CloudCodeManager.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/OfferPanel.h"
#include "shop/RewardedHeroOffer.h"
#include "shop/ShopFlow.h"
#include "shop/StoreOfferPanel.h"

namespace {

// Type stays empty unless a type word was given, which is how RunOffer tells a missing type from
// the type numbered 0.
struct Options {
  std::optional<OfferType> Type;
  bool Close = false;
  bool Force = false;
  bool Buy = false;
  BootSpec Boot;
};

// The handlers write straight into o by reference, so o has to outlive both the table and its
// Parse call. RunOffer keeps it as a local for the whole run.
OptionTable Table(Options& o) {
  OptionTable t;
  t.Line("  TYPE                   the offer type: Gold, Gold_Close, Diamond, ..., MegaWheelOfferEndGame or 0 to 20");
  t.Flag("--force", "open the type's own panel even when its rule holds it back", [&o] { o.Force = true; });
  t.Flag("--buy", "press the panel's buy button (the season-end pop-up's accept)", [&o] { o.Buy = true; });
  t.Flag("--close", "close the panel and follow its close chain", [&o] { o.Close = true; });
  // The handler has three answers: nullopt declines a word that starts with a dash, a text is the
  // error to report, and an empty text accepts the word. When several types are given, the last
  // one wins.
  t.Words([&o](const std::string& word, CommandArgs&) -> std::optional<OptionTable::Check> {
    if (!word.empty() && word[0] == '-') return std::nullopt;
    auto type = engine::EnumFromString<OfferType>(word);
    // A conversion that succeeds is still checked against the enum's ends, so a number outside 0
    // to MegaWheelOfferEndGame is refused with the same message as an unknown name.
    if (!type || static_cast<int>(*type) < 0 ||
        static_cast<int>(*type) > static_cast<int>(OfferType::MegaWheelOfferEndGame))
      return "\"" + word + "\" is not an offer type";
    o.Type = *type;
    return "";
  });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// The lifetime count, its limit and the session views belong to the given type, but ShownCount is
// asked of the manager without a type. RunOffer calls this on both sides of the view request, so
// the two lines can be compared.
void PrintCounters(OfferManager& offers, OfferType type, const char* when) {
  const OfferControlData& entry = offers.OfferControlTypes[static_cast<size_t>(offers.FindOfferIndex(type))];
  std::printf("Counters %s: lifetime %d (limit %d), session views left %d, shown so far %d\n", when,
              OfferManager::GetOfferTypeState(type), entry.MaxViewCount, entry.SessionVisibleCount,
              offers.ShownCount());
}

// The hero offer's panel: the hero, its texts and which buttons show.
bool PrintHeroOffer() {
  RewardedHeroOffer* hero = RewardedHeroOffer::Current();
  // False tells PrintPanel that no hero offer is showing, so it goes on to the other kinds of
  // panel.
  if (!hero || !hero->State().Shown) return false;
  const RewardedHeroOffer::View& v = hero->State();
  std::printf("Panel: %s, hero %d (item %s)\n", engine::EnumToString(v.Type).c_str(), v.HeroId, v.HeroKey.c_str());
  std::printf("  texts %s | %s | %s\n", v.Title.c_str(), v.Message.c_str(), v.HeroName.c_str());
  if (v.LendShown)
    std::printf("  lend button: %s%s\n", v.LendLabel.c_str(), v.AdIcon ? " (after a rewarded step)" : "");
  if (v.BuyShown) std::printf("  buy button: %s\n", v.BuyLabel.c_str());
  if (v.LaterShown) std::printf("  later button\n");
  return true;
}

// The panel of the offers that sell one held item, and the season-end pop-up.
StoreOfferPanel* ShownStoreOffer() {
  // Looks only at the direct children of the offers' parent transform and returns the first whose
  // state says it is shown. A child that holds a panel which is not shown is passed over, so
  // finding the component alone is not enough. Null means no such panel, or no manager or parent
  // yet.
  OfferManager* offers = OfferManager::Instance();
  if (!offers || !offers->ParentTransform()) return nullptr;
  for (engine::Transform* child : offers->ParentTransform()->Children())
    if (auto* panel = child->GetGameObject().GetComponent<StoreOfferPanel>(); panel && panel->State().Shown)
      return panel;
  return nullptr;
}

// The same search as ShownStoreOffer for the other component type. Callers ask for the store panel
// first and for this one only when there is none.
SeasonPassOffers* ShownSeasonEndOffer() {
  OfferManager* offers = OfferManager::Instance();
  if (!offers || !offers->ParentTransform()) return nullptr;
  for (engine::Transform* child : offers->ParentTransform()->Children())
    if (auto* panel = child->GetGameObject().GetComponent<SeasonPassOffers>(); panel && panel->State().Shown)
      return panel;
  return nullptr;
}

// Prints at most one panel, the store offer before the season-end one, and returns false when
// neither shows so that PrintPanel can try the generic panel.
bool PrintOtherPanels() {
  if (StoreOfferPanel* panel = ShownStoreOffer()) {
    const StoreOfferPanel::View& v = panel->State();
    std::printf("Panel: %s (%s)\n", engine::EnumToString(v.Type).c_str(), panel->GetGameObject().GetName().c_str());
    std::printf("  texts %s | %s | %s\n", v.Title.c_str(), v.Info.c_str(), v.Detail.c_str());
    std::printf("  item %s, price %s, %s\n", v.Key.empty() ? "(none)" : v.Key.c_str(),
                v.PriceText.empty() ? "(none)" : v.PriceText.c_str(), v.Owned ? "owned: never sold" : "for sale");
    if (!v.Answer.empty()) std::printf("  answer: %s\n", v.Answer.c_str());
    return true;
  }
  if (SeasonPassOffers* season = ShownSeasonEndOffer()) {
    const SeasonPassOffers::View& v = season->State();
    std::printf("Panel: %s (SeasonPassOffers), label %s, hero %s, accept %s\n",
                engine::EnumToString(static_cast<OfferType>(v.OfferType)).c_str(), v.Label.c_str(), v.HeroName.c_str(),
                v.Active ? "acts" : "does not act");
    return true;
  }
  return false;
}

// The short-circuit prints a single panel: hero offer, store offer, season end, then generic. With
// a hero offer and a generic panel both shown, only the hero offer is printed.
void PrintPanel() {
  if (PrintHeroOffer() || PrintOtherPanels()) return;
  OfferPanel* panel = OfferPanel::Current();
  if (!panel || !panel->State().Shown) {
    std::printf("Panel: none\n");
    return;
  }
  const OfferPanel::View& v = panel->State();
  std::printf("Panel: %s (panel %s, banner %s, background %s)\n", engine::EnumToString(v.Type).c_str(),
              v.PanelSprite.c_str(), v.BannerSprite.c_str(), v.BgSprite.c_str());
  for (const std::string& key : v.TextKeys) std::printf("  text %s\n", key.c_str());
  for (const OfferPanel::Card& c : v.Cards)
    std::printf("  card %d: %s (%s) %s\n", c.Slot, c.Key.c_str(), engine::EnumToString(c.Section).c_str(),
                c.PriceText.c_str());
}

void PrintBank(const char* when) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BankDataController) return;
  const PlayerBankData& b = hub->BankDataController->BankData.Data;
  std::printf("Bank %s: gold %d, diamonds %d, mega-wheel spins %d, ad skips %d\n", when, b.PlayerGold, b.PlayerDiamond,
              b.MegaCashWheel, b.AdSkip);
}

// The panel's buy button (a card's for the generic panel, accept for the season-end pop-up).
void PressBuy() {
  PrintBank("before");
  std::optional<PurchaseOutcome> outcome;
  // Subscribed before any button is pressed, so an answer raised during the click itself is caught
  // too. The handler writes to the local outcome, and a later answer replaces an earlier one.
  auto answered = ShopFlow::OnPurchaseAnswered.Subscribe([&outcome](const PurchaseOutcome& a) { outcome = a; });
  bool pressed = false;
  if (StoreOfferPanel* store = ShownStoreOffer()) {
    std::printf("Pressing the buy button of %s\n", store->State().Key.c_str());
    pressed = store->GetParts().Buy->Click();
  } else if (SeasonPassOffers* season = ShownSeasonEndOffer()) {
    std::printf("Pressing accept: the ended season's unclaimed rewards are asked of the service\n");
    std::vector<std::string> calls;
    // This branch does not wait for a purchase outcome. It collects the answered cloud calls
    // instead, prints its own results and returns before the shared wait below.
    auto onCall = CloudCodeManager::OnFunctionAnswered.Subscribe(
        [&calls](const std::string& name, const CloudCodeManager::CallResult& r) {
          calls.push_back(name + " " + (r.Ok() ? "ok " : "refused ") + r.Reply.dump());
        });
    season->GetParts().Accept->Click();
    // Waits up to 5 seconds for the first answer, then a fixed 0.2 seconds for further ones. With
    // answers at 1.0 s and 1.1 s both are listed; one at 1.3 s comes too late.
    GameApp::Pump([&calls] { return !calls.empty(); }, 5.0);
    GameApp::Pump([] { return false; }, 0.2);
    for (const std::string& call : calls) std::printf("  call %s\n", call.c_str());
    if (calls.empty()) std::printf("  no call was answered\n");
    PrintPanel();
    PrintBank("after");
    return;
  } else if (OfferPanel* panel = OfferPanel::Current();
             panel && panel->State().Shown && !panel->State().Cards.empty()) {
    // The first card stands for the panel's buy button. It is pressed by its own slot number,
    // which need not be its position in the list.
    const OfferPanel::Card& card = panel->State().Cards.front();
    std::printf("Pressing the card of %s\n", card.Key.c_str());
    panel->PressCard(card.Slot);
    pressed = true;
  }
  // Also reached when a store offer's button did not take the click. Returning here avoids waiting
  // for an answer that no press asked for.
  if (!pressed) {
    std::printf("No buy button to press\n");
    return;
  }
  GameApp::Pump([&outcome] { return outcome.has_value(); });
  if (!outcome) {
    std::printf("The purchase did not complete in time\n");
  } else {
    std::printf("Answer: %s%s%s\n", StoreOfferPanel::AnswerText(*outcome).c_str(),
                outcome->OrderId.empty() ? "" : ", order ", outcome->OrderId.c_str());
  }
  // The condition is never true, so this simply runs the game for 0.05 seconds, letting the panel
  // react to the answer before it is printed.
  GameApp::Pump([] { return false; }, 0.05);
  PrintPanel();
  PrintBank("after");
}

// Returns 2 for bad arguments or no type, 1 when the boot fails and 0 otherwise, even when no
// panel opened or the purchase was not completed. The printed lines carry that result.
int RunOffer(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("offer", argv);
  if (!Table(o).Parse(args)) return 2;
  if (!o.Type) {
    std::fprintf(stderr, "game offer: say which offer type to show\n");
    return 2;
  }
  std::string error;
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game offer: %s\n", error.c_str());
    return 1;
  }
  // The managers are created only when the boot left none, so an existing instance keeps its
  // state. ControlTimers runs before the first counters and the decision, so both are read after
  // its changes.
  OfferManager* offers = OfferManager::Instance() ? OfferManager::Instance() : OfferManager::CreateDefault();
  if (!ShopFlow::Instance()) ShopFlow::CreateDefault();
  if (!AdManager::Instance()) AdManager::CreateDefault();
  offers->ControlTimers();
  const OfferType type = *o.Type;
  PrintCounters(*offers, type, "before");
  // The hook is tested before it is called because it may be unset; unset counts as no tutorial
  // running.
  const bool tutorial = OfferManager::IsThereAnyActiveTutorialReader && OfferManager::IsThereAnyActiveTutorialReader();
  std::printf("Decision: %s is %s%s%s\n", engine::EnumToString(type).c_str(),
              offers->IsVisibleOffer(type) ? "visible" : "not visible", offers->GetIsFirstDay() ? " (first day)" : "",
              tutorial ? " (a menu tutorial runs)" : "");
  // The listener is in place before the view request, so panels closed at any later point are
  // recorded in order.
  std::vector<std::string> closed;
  engine::Subscription onClosed =
      OfferManager::OnOfferPanelClosed.Subscribe([&](OfferType t) { closed.push_back(engine::EnumToString(t)); });
  // The request goes through the event, so the dispatcher applies its own rule. OpenPanel below is
  // the way around that rule.
  OfferManager::OnOfferPanelView.Raise(type);
  GameApp::Pump([] { return false; }, 0.05);
  // Force acts only when the request showed nothing. With a shown count of 1 the panel is already
  // open and is not opened a second time.
  if (o.Force && offers->ShownCount() == 0) {
    std::printf("Forced: the type's own panel opens without its rule or the tutorial test\n");
    if (!offers->OpenPanel(type)) std::printf("  %s has no panel\n", engine::EnumToString(type).c_str());
    GameApp::Pump([] { return false; }, 0.05);
  }
  PrintPanel();
  PrintCounters(*offers, type, "after");
  if (o.Buy) PressBuy();
  if (o.Close) {
    // Current is read again on each pass because closing one panel can bring up the next. The
    // guard stops after 5 panels, so a chain that keeps reopening cannot hold the command.
    for (int guard = 0; guard < 5 && OfferPanel::Current() && OfferPanel::Current()->State().Shown; ++guard) {
      std::printf("Closing %s\n", engine::EnumToString(OfferPanel::Current()->State().Type).c_str());
      OfferPanel::Current()->Close();
      GameApp::Pump([] { return false; }, 0.05);
      PrintPanel();
    }
    for (int guard = 0; guard < 5; ++guard) {
      StoreOfferPanel* store = ShownStoreOffer();
      // Only one panel is closed per pass: the season-end pop-up is looked for only when no store
      // offer shows, so exactly one of the two pointers is set below the break.
      SeasonPassOffers* season = store ? nullptr : ShownSeasonEndOffer();
      if (!store && !season) break;
      std::printf("Closing %s\n",
                  engine::EnumToString(store ? store->State().Type : static_cast<OfferType>(season->State().OfferType))
                      .c_str());
      if (store)
        store->Close();
      else
        season->Close();
      GameApp::Pump([] { return false; }, 0.05);
      PrintPanel();
    }
    if (RewardedHeroOffer* hero = RewardedHeroOffer::Current(); hero && hero->State().Shown) {
      std::printf("Closing %s (later)\n", engine::EnumToString(hero->State().Type).c_str());
      hero->Close();
      GameApp::Pump([] { return false; }, 0.05);
    }
    // Names the last type whose close was announced. If Gold closed and then Gold_Close, the line
    // reads "Chain ended with Gold_Close closed"; without any announcement it is just "Chain
    // ended".
    std::printf("Chain ended%s\n", closed.empty() ? "" : (" with " + closed.back() + " closed").c_str());
  }
  GameApp::Shutdown();
  return 0;
}

}  // namespace

// The usage text is built from the same Table that parses the arguments, so the two cannot drift
// apart. The parentheses keep the macro from splitting the template arguments at their comma.
GAME_COMMAND("offer", (UsageOf<Options, Table>), RunOffer);
