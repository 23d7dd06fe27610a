// `game shop [--buy KEY [--section N] [--store ok|cancel|fail|pending|owned]]` loads the player,
// builds the shop as the Shop page does and prints its sections in screen order: each card's key,
// price, whether it is affordable, buys and watches left, the badge and the Daily countdown. --buy
// presses the card's buy button through the shop flow and prints the charge, the grant, the keys,
// the service's reply, the balances before and after and the ledger rows (embedded cloud only).
// `game ladder [--claim]` builds the free-rewards ladder and prints its steps and index; --claim
// claims the next step.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "GameCommand.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Numbers.h"
#include "platform/sdk/TestStore.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "shop/AdManager.h"
#include "shop/ShopFlow.h"

namespace {

struct Options {
  std::optional<std::string> Buy;
  std::optional<int> Section;
  std::optional<sdk::StoreAnswer> Store;
  bool Claim = false;
  BootSpec Boot;
};

OptionTable ShopTable(Options& o) {
  OptionTable t;
  t.Text("--buy", "KEY", "press the buy button of the card with that key",
         [&o](const std::string& key) {
           o.Buy = key;
           return "";
         })
      .Int("--section", "N", "the card's section (default: the first that shows the key)",
           [&o](int n) {
             o.Section = n;
             return n < 0 || n > 14 ? "--section is a section type from 0 to 14" : "";
           })
      .Text("--store", "ANSWER", "the test store's answer: ok, cancel, fail, pending or owned",
            [&o](const std::string& answer) -> std::string {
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

std::string RewardsText(const std::vector<SingleReward>& rewards) {
  std::string out;
  for (const SingleReward& r : rewards) {
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", engine::EnumToString(r.RewardType),
                       r.MinAmount == r.MaxAmount
                           ? engine::ShortestText(r.MaxAmount)
                           : engine::ShortestText(r.MinAmount) + "-" + engine::ShortestText(r.MaxAmount));
    if (r.RewardType == Enums::RewardType::CharacterToken) out += fmt::format(" (hero {})", r.RewardID);
  }
  return out.empty() ? "nothing" : out;
}

std::string BundleText(const SingleRewardContent& bundle) {
  if (bundle.RewardContentType != Enums::RewardContentType::Single)
    return engine::EnumToString(bundle.RewardContentType) + (bundle.Name.empty() ? "" : " " + bundle.Name);
  return RewardsText(bundle.Reward);
}

void PrintBalances(const char* when) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BankDataController || !hub->USDDataController) return;
  const PlayerBankData& b = hub->BankDataController->BankData.Data;
  std::printf("Balances %s: gold %d, gems %d, keys %d, dollars %s\n", when, b.PlayerGold, b.PlayerDiamond, b.PlayerKey,
              engine::FormatNumber(hub->USDDataController->USDData.Data, 4).c_str());
}

int64_t LastLedgerId() {
  if (!cloud::CloudServices::LocalService()) return 0;
  cloud::CloudDatabase db;
  db.Open(engine::Application::DataPath() / cloud::LocalCloudService::DatabaseFileName);
  auto st = db.Prepare("SELECT COALESCE(MAX(id), 0) FROM ledger");
  return st.Step() ? st.Int(0) : 0;
}

void PrintLedger(int64_t afterId) {
  if (!cloud::CloudServices::LocalService()) {
    std::printf("Ledger: kept by the cloud-server\n");
    return;
  }
  cloud::CloudDatabase db;
  db.Open(engine::Application::DataPath() / cloud::LocalCloudService::DatabaseFileName);
  auto st = db.Prepare(
      "SELECT id, balance, delta_micros, balance_after_micros, function, reference FROM ledger "
      "WHERE player_id = ?1 AND id > ?2 ORDER BY id");
  st.Bind(1, cloud::Authentication::PlayerId()).Bind(2, afterId);
  int rows = 0;
  std::printf("Ledger rows:\n");
  while (st.Step()) {
    ++rows;
    std::printf("  #%lld %s %+g -> %g (%s %s)\n", static_cast<long long>(st.Int(0)), st.Text(1).c_str(),
                static_cast<double>(st.Int(2)) / 1e6, static_cast<double>(st.Int(3)) / 1e6, st.Text(4).c_str(),
                st.Text(5).c_str());
  }
  if (rows == 0) std::printf("  none\n");
}

void PrintShop(const ShopModel& model) {
  std::printf("Shop (%zu sections, badge %d)\n", model.Sections.size(), model.Badge);
  for (const ShopSectionModel& s : model.Sections) {
    std::printf("Section %s (%d)%s", engine::EnumToString(s.Type).c_str(), static_cast<int>(s.Type),
                s.Visible ? "" : " [not shown]");
    if (s.CountdownSeconds) std::printf(" - %s", ShopFlow::CountdownText("refreshes in", *s.CountdownSeconds).c_str());
    std::printf("\n");
    if (s.Special) {
      std::string texts;
      for (const std::string& t : s.Special->Texts) texts += (texts.empty() ? "" : " | ") + t;
      std::printf("  %s%s: %s (button %s)\n", s.Special->Kind.c_str(),
                  s.Special->Key.empty() ? "" : (" " + s.Special->Key).c_str(), texts.c_str(),
                  s.Special->ButtonActs ? "acts" : "does not act");
    } else if (s.Cards.empty()) {
      std::printf("  no cards\n");
    }
    for (const ShopCardModel& c : s.Cards) {
      std::string buys = c.BuysLeft < 0 ? "unlimited" : std::to_string(c.BuysLeft) + " left";
      std::string watches =
          c.Item.WatchCount > 0 ? fmt::format(", watched {}/{}", c.Watched, c.Item.WatchCount) : std::string();
      std::printf("  %-22s %-10s %-8s %s, buys %s%s%s: %s\n", c.Item.Key.c_str(), c.PriceText.c_str(),
                  engine::EnumToString(c.Item.CostType).c_str(), c.Affordable ? "affordable" : "not affordable",
                  buys.c_str(), watches.c_str(), c.Claimed ? ", claimed" : "", BundleText(c.Item.Reward).c_str());
    }
  }
}

void PrintOutcome(const PurchaseOutcome& o) {
  if (!o.StoreAnswer.empty())
    std::printf("Store: %s%s\n", o.StoreAnswer.c_str(), o.OrderId.empty() ? "" : (", order " + o.OrderId).c_str());
  if (o.WatchesNeeded > 0) std::printf("Rewarded steps: %d/%d watched\n", o.Watched, o.WatchesNeeded);
  if (!o.PurchaseKey.empty()) std::printf("Purchase key: %s\n", o.PurchaseKey.c_str());
  if (o.Status == 0) {
    std::printf("Not sent: %s\n", o.Message.c_str());
    return;
  }
  std::printf("Reply: status %d: %s\n", o.Status, o.Message.c_str());
  if (o.Granted) {
    if (!o.PurchaseKey.empty() || o.Charged > 0)
      std::printf("Charged: %s %s\n", engine::ShortestText(o.Charged).c_str(),
                  engine::EnumToString(o.CostType).c_str());
    std::printf("Granted: %s\n", RewardsText(o.Rewards).c_str());
  } else {
    std::printf("Refused: nothing charged, nothing granted (fail effect)\n");
  }
}

bool Start(Options& o, const char* name) {
  std::string error;
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game %s: %s\n", name, error.c_str());
    return false;
  }
  if (!CloudSaveController::Instance()) {
    std::fprintf(stderr, "game %s: the cloud services did not start\n", name);
    GameApp::Shutdown();
    return false;
  }
  if (!AdManager::Instance()) AdManager::CreateDefault();
  // The records loaded before the ad controller was made: its SDK starts now.
  if (!AdManager::Instance()->IsInitialized()) AdManager::Instance()->StartSdk();
  if (!ShopFlow::Instance()) ShopFlow::CreateDefault();
  return true;
}

template <class T>
std::optional<T> Await(engine::Task<T> task) {
  if (!GameApp::Pump([&] { return task.IsDone(); })) return std::nullopt;
  return task.Result();
}

int RunShop(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("shop", argv);
  if (!ShopTable(o).Parse(args)) return 2;
  if (o.Store && !o.Buy) {
    std::fprintf(stderr, "game shop: --store answers a --buy of a real-money card\n");
    return 2;
  }
  if (!Start(o, "shop")) return 1;
  ShopFlow* flow = ShopFlow::Instance();
  auto resumed = Await(flow->ResumeUnfinishedPurchases());
  if (resumed && *resumed > 0) std::printf("Store: %d unfinished purchase(s) sent to the service again\n", *resumed);
  auto model = Await(flow->Build());
  if (!model) {
    std::printf("The shop was not built in time\n");
    GameApp::Shutdown();
    return 1;
  }
  PrintShop(*model);
  int code = 0;
  if (o.Buy) {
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
    if (o.Store) sdk::TestStore::SetNextAnswer(*o.Store);
    std::printf("Buying %s of section %s\n", o.Buy->c_str(), engine::EnumToString(*section).c_str());
    PrintBalances("before");
    const int64_t ledgerFrom = LastLedgerId();
    auto outcome = Await(flow->Buy(*section, *o.Buy));
    if (!outcome) {
      std::printf("The purchase did not complete in time\n");
      code = 1;
    } else {
      PrintOutcome(*outcome);
    }
    GameApp::Pump([] { return false; }, 0.3);
    PrintBalances("after");
    PrintLedger(ledgerFrom);
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  GameApp::Pump([hub] { return !hub || hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return code;
}

void PrintLadder(const LadderModel& l) {
  std::printf("Ladder: %d/10 claimed, period %d%s\n", l.Index, l.Period, l.Finished ? ", finished" : "");
  for (size_t i = 0; i < l.Path.PathRewards.size(); ++i) {
    const char* state = static_cast<int>(i) < l.Index ? "claimed" : static_cast<int>(i) == l.Index ? "ready" : "locked";
    std::printf("  step %zu%s: %s [%s]\n", i, i + 1 == l.Path.PathRewards.size() ? " (big reward)" : "",
                BundleText(l.Path.PathRewards[i]).c_str(), state);
  }
  if (l.Finished) std::printf("Come back in %dH\n", l.HoursLeft);
}

int RunLadder(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("ladder", argv);
  if (!LadderTable(o).Parse(args)) return 2;
  if (!Start(o, "ladder")) return 1;
  ShopFlow* flow = ShopFlow::Instance();
  auto ladder = Await(flow->BuildLadder());
  if (!ladder || !ladder->Built) {
    std::printf("The ladder was not built (the service's refresh time did not read)\n");
    GameApp::Shutdown();
    return 1;
  }
  PrintLadder(*ladder);
  int code = 0;
  if (o.Claim) {
    PrintBalances("before");
    const int64_t ledgerFrom = LastLedgerId();
    auto outcome = Await(flow->ClaimLadderStep());
    if (!outcome) {
      std::printf("The claim did not complete in time\n");
      code = 1;
    } else {
      PrintOutcome(*outcome);
    }
    PrintBalances("after");
    PrintLedger(ledgerFrom);
    PrintLadder(flow->Ladder());
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  GameApp::Pump([hub] { return !hub || hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return code;
}

}  // namespace

GAME_COMMAND("shop", (UsageOf<Options, ShopTable>), RunShop);
GAME_COMMAND("ladder", (UsageOf<Options, LadderTable>), RunLadder);
