// `game rally [--claim]` loads the player as `game records` does and prints the cash-rally cards a
// player would see: the unclaimed tasks in the remote order with their number, price and place, the
// current one with the service's count since the previous claim, and the exchange's card. --claim sends the claim of
// that next task (the service decides it from the matches it saw since the previous claim), reads the record back and
// prints the status, the dollars and the cards again: a card completes only when the reloaded record holds its id.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "records/CashRallyCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/CashRallyManager.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletStartup.h"
#include "wallet/WalletValues.h"

namespace {

struct Options {
  bool Claim = false;
  BootSpec Boot;
};

OptionTable Table(Options& o) {
  OptionTable t(12);
  t.Line("  (nothing)   show the cash-rally cards").Line("  --claim     claim the next task");
  t.Flag("--claim", "", [&o] { o.Claim = true; });
  t.DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  t.Unknown(
      [](const std::string& word) { return "unknown argument \"" + word + "\" (--claim, --data-dir, --verbose)"; });
  return t;
}

std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("rally", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

std::vector<int> Claimed(CloudSaveController& hub) {
  if (!hub.CashRallyProgressController) return {};
  return hub.CashRallyProgressController->GetPlayerProgressData().value_or(std::vector<int>{});
}

// The first task in the remote order the record does not hold; nothing when all are claimed.
const CashRallyTask* NextTask(const CashRallyData& rally, const std::vector<int>& claimed) {
  for (const CashRallyTask& t : rally.Tasks)
    if (std::find(claimed.begin(), claimed.end(), t.TaskID) == claimed.end()) return &t;
  return nullptr;
}

const char* PlaceName(CashRally::CashRallyManager::Place p) {
  switch (p) {
    case CashRally::CashRallyManager::Place::Current:
      return "current";
    case CashRally::CashRallyManager::Place::Upcoming:
    case CashRally::CashRallyManager::Place::LastUpcoming:
      return "upcoming";
    case CashRally::CashRallyManager::Place::Locked:
      break;
  }
  return "locked";
}

// The panel's cards as the player sees them, rebuilt from the record and the service's count.
void PrintCards(const CashRallyData& rally) {
  CashRally::CashRallyManager* panel = CashRally::CashRallyManager::Instance();
  if (!panel) panel = CashRally::CashRallyManager::Create(WalletStartup::PopupRoot());
  bool built = false;
  auto sub = CashRally::CashRallyManager::OnCashRallyInitialized.Subscribe([&] { built = true; });
  panel->InitializePanel();
  GameApp::Pump([&] { return built; });
  const auto& view = panel->State();
  std::printf("Cash rally (%zu tasks, %zu to go):\n", rally.Tasks.size(), view.Cards.size());
  if (rally.Tasks.empty()) std::printf("  none in the remote configuration\n");
  if (!rally.Tasks.empty() && view.Cards.empty()) std::printf("  every task is completed\n");
  size_t task = 0;
  for (size_t place = 0; task < view.Cards.size() || (view.CorvaniCard && place == view.CorvaniPlace); ++place) {
    if (view.CorvaniCard && place == view.CorvaniPlace) {
      std::printf("  %-2s the exchange's earning tasks (opens the micro tasks)\n", view.CorvaniNumber.c_str());
      continue;
    }
    const auto& c = view.Cards[task++];
    const CashRallyTask* t = rally.FindTask(c.TaskID);
    std::printf("  %-2s #%d %-32s $ %-6s %s%s%s\n", c.Number.c_str(), c.TaskID, t ? t->Text.c_str() : "",
                c.Reward.c_str(), PlaceName(c.At), c.At == CashRally::CashRallyManager::Place::Current ? " " : "",
                c.At != CashRally::CashRallyManager::Place::Current ? ""
                : c.ReadyToClaim                                    ? "ready to claim"
                                                                    : c.ProgressText.c_str());
  }
  std::printf("Balance: %s USD\n", WalletNumberText::Fixed(WalletValues::Balance(), 4).c_str());
}

int RunRally(const std::vector<std::string>& args) {
  auto o = Parse(args);
  if (!o) return 2;
  std::string error;
  if (!GameApp::Boot(o->Boot, error)) {
    std::fprintf(stderr, "game rally: %s\n", error.c_str());
    return 1;
  }
  CloudSaveController* hub = CloudSaveController::Instance();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!hub || !remote || !code || !hub->CashRallyProgressController || !hub->USDDataController) {
    std::fprintf(stderr, "game rally: the cloud services did not start\n");
    GameApp::Shutdown();
    return 1;
  }
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  const CashRallyData rally = remote->CashRallyRemoteData;
  int rc = 0;
  if (o->Claim) {
    const CashRallyTask* next = NextTask(rally, Claimed(*hub));
    if (!next) {
      std::printf("Nothing to claim: every task is completed\n");
    } else {
      std::optional<int> status;
      auto answered = CloudCodeManager::OnFunctionAnswered.Subscribe(
          [&](const std::string& function, const CloudCodeManager::CallResult& r) {
            if (function != "claimRallyCashTask") return;
            // No reply at all reads as the client's 666.
            status = r.Reply.is_object() ? r.Reply.value("status", 666) : 666;
          });
      int id = next->TaskID;
      auto claim = code->CloudCodeClaimCashRally(id, next->Price);
      if (!GameApp::Pump([&] { return claim.IsDone(); }) || !status) {
        std::printf("The claim did not complete in time\n");
        rc = 1;
      } else {
        std::printf("Claim #%d: status %d%s\n", id, *status,
                    *status == 200   ? " (paid)"
                    : *status == 403 ? " (not done, or not the next task)"
                                     : "");
      }
      auto record = hub->CashRallyProgressController->UpdateData();
      auto usd = hub->USDDataController->UpdateData();
      GameApp::Pump([&] { return record.IsDone() && usd.IsDone(); });
      std::vector<int> after = Claimed(*hub);
      std::printf("Card #%d: %s\n", id,
                  std::find(after.begin(), after.end(), id) != after.end() ? "completed (the record holds it)"
                                                                           : "not completed");
    }
  }
  PrintCards(rally);
  GameApp::Pump([hub] { return hub->PendingSaveCount() == 0; });
  GameApp::Shutdown();
  return rc;
}

}  // namespace

GAME_COMMAND("rally", (UsageOf<Options, Table>), RunRally);
