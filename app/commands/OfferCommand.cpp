// `game offer TYPE [--close]` loads the player and asks the offer dispatcher to show one offer type
// (a name such as Gold or Diamond, or its number): it prints the decision, the counters before and
// after, the panel shown (its texts, pictures and cards) and, with --close, each panel of the close
// chain until it ends.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "records/CloudSaveController.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/OfferPanel.h"
#include "shop/RewardedHeroOffer.h"
#include "shop/ShopFlow.h"

namespace {

struct Options {
  std::optional<OfferType> Type;
  bool Close = false;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t;
  t.Line("  TYPE                   the offer type: Gold, Gold_Close, Diamond, ..., MegaWheelOfferEndGame or 0 to 20");
  t.Flag("--close", "close the panel and follow its close chain", [&o] { o.Close = true; });
  t.Words([&o](const std::string& word, CommandArgs&) -> std::optional<OptionTable::Check> {
    if (!word.empty() && word[0] == '-') return std::nullopt;
    auto type = engine::EnumFromString<OfferType>(word);
    if (!type || static_cast<int>(*type) < 0 ||
        static_cast<int>(*type) > static_cast<int>(OfferType::MegaWheelOfferEndGame))
      return "\"" + word + "\" is not an offer type";
    o.Type = *type;
    return "";
  });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

void PrintCounters(OfferManager& offers, OfferType type, const char* when) {
  const OfferControlData& entry = offers.OfferControlTypes[static_cast<size_t>(offers.FindOfferIndex(type))];
  std::printf("Counters %s: lifetime %d (limit %d), session views left %d, shown so far %d\n", when,
              OfferManager::GetOfferTypeState(type), entry.MaxViewCount, entry.SessionVisibleCount,
              offers.ShownCount());
}

// The hero offer's panel: the hero, its texts and which buttons show.
bool PrintHeroOffer() {
  RewardedHeroOffer* hero = RewardedHeroOffer::Current();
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

void PrintPanel() {
  if (PrintHeroOffer()) return;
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
  OfferManager* offers = OfferManager::Instance() ? OfferManager::Instance() : OfferManager::CreateDefault();
  if (!ShopFlow::Instance()) ShopFlow::CreateDefault();
  if (!AdManager::Instance()) AdManager::CreateDefault();
  offers->ControlTimers();
  const OfferType type = *o.Type;
  PrintCounters(*offers, type, "before");
  const bool tutorial = OfferManager::IsThereAnyActiveTutorialReader && OfferManager::IsThereAnyActiveTutorialReader();
  std::printf("Decision: %s is %s%s%s\n", engine::EnumToString(type).c_str(),
              offers->IsVisibleOffer(type) ? "visible" : "not visible", offers->GetIsFirstDay() ? " (first day)" : "",
              tutorial ? " (a menu tutorial runs)" : "");
  std::vector<std::string> closed;
  engine::Subscription onClosed =
      OfferManager::OnOfferPanelClosed.Subscribe([&](OfferType t) { closed.push_back(engine::EnumToString(t)); });
  OfferManager::OnOfferPanelView.Raise(type);
  GameApp::Pump([] { return false; }, 0.05);
  PrintPanel();
  PrintCounters(*offers, type, "after");
  if (o.Close) {
    for (int guard = 0; guard < 5 && OfferPanel::Current() && OfferPanel::Current()->State().Shown; ++guard) {
      std::printf("Closing %s\n", engine::EnumToString(OfferPanel::Current()->State().Type).c_str());
      OfferPanel::Current()->Close();
      GameApp::Pump([] { return false; }, 0.05);
      PrintPanel();
    }
    if (RewardedHeroOffer* hero = RewardedHeroOffer::Current(); hero && hero->State().Shown) {
      std::printf("Closing %s (later)\n", engine::EnumToString(hero->State().Type).c_str());
      hero->Close();
      GameApp::Pump([] { return false; }, 0.05);
    }
    std::printf("Chain ended%s\n", closed.empty() ? "" : (" with " + closed.back() + " closed").c_str());
  }
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("offer", (UsageOf<Options, Table>), RunOffer);
