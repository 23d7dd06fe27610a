#pragma once
// What the claiming commands print: the balances, what a grant credited and the ledger rows a call
// wrote (LedgerReport).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LedgerReport.h"
#include "common/SingleReward.h"
#include "platform/engine/GameObject.h"
#include "records/PlayerBankData.h"

class CloudSaveController;
class RewardManager;

namespace claimreport {

struct Balances {
  PlayerBankData Bank;
  float Dollars = 0;
  std::string Heroes;
};

// The panel a command drives: the menu's own when the boot built it (a second one would destroy
// itself as a duplicate), else one of its own.
template <class Panel>
Panel* MenuPanel() {
  if (Panel* own = Panel::Instance()) return own;
  return Panel::Create(engine::GameObject::Create("Menu")->GetTransform());
}

Balances Snapshot(CloudSaveController& hub);
void PrintBalances(const char* when, const Balances& b);
std::string RewardsText(const std::vector<SingleReward>& rewards);
using ledgerreport::LastLedgerId;
using ledgerreport::PrintLedger;

// One claim after another, each printed the same way: the balances before and after it and the
// ledger rows it wrote. Made before the first claim.
class ClaimPrinter {
 public:
  explicit ClaimPrinter(CloudSaveController& hub);
  // The balances the next claim starts from, taken again now.
  void Start();
  // The balances before and after and the ledger rows since the last Print; the next claim starts
  // from here.
  void Print();

 private:
  CloudSaveController& _hub;
  int64_t _ledgerFrom = 0;
  Balances _before;
};

// Runs `claim` once, or twice with `replay`, printing "Replay: <again>" before the second pass.
void Repeat(bool replay, const char* again, const std::function<void(int pass)>& claim);
// That a grant was answered as a replay: paid before, nothing new shown.
void PrintGrantReplayed();
// What a grant left on the reward panel: that it was a replay, its rewards, or the service's refusal.
void PrintGrant(const RewardManager& rewards);
// The reward panel's rewards, or that it is not shown; `replayed` (the service gave its first answer
// to this claim again) says so first.
void PrintRewardPanel(const RewardManager& rewards, bool replayed);

}  // namespace claimreport
