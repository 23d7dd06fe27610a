#pragma once
// What the claiming commands print: the balances, what a grant credited and the ledger rows a call
// wrote (embedded cloud only; a cloud-server keeps its own).
#include <cstdint>
#include <string>
#include <vector>

#include "common/SingleReward.h"
#include "platform/engine/GameObject.h"
#include "records/PlayerBankData.h"

class CloudSaveController;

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
// The ledger rows written since `afterId` for the player.
void PrintLedger(int64_t afterId, const std::string& player);
int64_t LastLedgerId();

}  // namespace claimreport
