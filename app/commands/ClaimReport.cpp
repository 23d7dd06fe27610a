/*
 * Formats what a claim changed, for the commands that send one. Snapshot copies the balances out
 * of the records, and the print functions turn such copies, reward lists and the reward manager's
 * last grant into text. ClaimPrinter ties them together by holding a starting snapshot and a
 * ledger mark, which Print moves forward after use. Repeat runs a claim once or twice around that.
 */
#include "ClaimReport.h"

#include <cstdio>

#include <fmt/format.h>

#include "platform/cloud/Authentication.h"
#include "platform/engine/Numbers.h"
#include "progression/RewardManager.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/USDCloudSaveController.h"

namespace claimreport {

// Reads through the hub's data controllers without testing them, so the records must be loaded.
// The result is a copy that later re-reads leave alone. A hero without an ID shows as "?", as in
// "A 5, ? 2".
Balances Snapshot(CloudSaveController& hub) {
  Balances b;
  b.Bank = hub.BankDataController->BankData.Data;
  b.Dollars = hub.USDDataController->USDData.Data;
  for (const HeroProgress& h : hub.HeroProgressDataController->GetPlayerCharacterDatas())
    b.Heroes += fmt::format("{}{} {}", b.Heroes.empty() ? "" : ", ", h.ID.value_or("?"), h.Token);
  return b;
}

void PrintBalances(const char* when, const Balances& b) {
  std::printf("Balances %s: gold %d, gems %d, keys %d, trophies %d, battle tokens %d, dollars %s\n", when,
              b.Bank.PlayerGold, b.Bank.PlayerDiamond, b.Bank.PlayerKey, b.Bank.PlayerTrophies, b.Bank.BattleTokens,
              engine::FormatNumber(b.Dollars, 4).c_str());
  std::printf("  hero tokens: %s\n", b.Heroes.empty() ? "none" : b.Heroes.c_str());
}

// Uses MaxAmount as the amount and adds the hero's id for character tokens only, since the type
// alone does not say whose they are. An empty list reads "nothing".
std::string RewardsText(const std::vector<SingleReward>& rewards) {
  std::string out;
  for (const SingleReward& r : rewards) {
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", engine::EnumToString(r.RewardType),
                       engine::ShortestText(r.MaxAmount));
    if (r.RewardType == Enums::RewardType::CharacterToken) out += fmt::format(" (hero {})", r.RewardID);
  }
  return out.empty() ? "nothing" : out;
}

ClaimPrinter::ClaimPrinter(CloudSaveController& hub) : _hub(hub), _ledgerFrom(LastLedgerId()), _before(Snapshot(hub)) {}

// Renews the balances but not the ledger mark, so rows written since the last Print are still
// listed by the next one.
void ClaimPrinter::Start() { _before = Snapshot(_hub); }

void ClaimPrinter::Print() {
  PrintBalances("before", _before);
  PrintBalances("after", Snapshot(_hub));
  PrintLedger(_ledgerFrom, cloud::Authentication::PlayerId());
  // Both marks move on after printing, so a second pass reports its own changes and not the first
  // one's again.
  _ledgerFrom = LastLedgerId();
  _before = Snapshot(_hub);
}

// Calls claim with pass 0, and with pass 1 only on a replay, after the heading line.
void Repeat(bool replay, const char* again, const std::function<void(int pass)>& claim) {
  for (int pass = 0; pass < (replay ? 2 : 1); ++pass) {
    if (pass == 1) std::printf("Replay: %s\n", again);
    claim(pass);
  }
}

void PrintGrantReplayed() { std::printf("Replayed: paid before; the reward panel shows nothing new\n"); }

// Replayed is tested first, so a grant flagged as both replayed and paid is told as a replay.
void PrintGrant(const RewardManager& rewards) {
  if (rewards.LastGrantReplayed())
    PrintGrantReplayed();
  else if (rewards.LastGrantPaid())
    std::printf("Reward panel: %s\n", RewardsText(rewards.ShownReward().Reward).c_str());
  else
    std::printf("Refused (status %d): nothing was paid\n", rewards.LastGrantStatus());
}

// Here the caller says whether the answer was a replay, and the rewards are shown only while the
// panel is open.
void PrintRewardPanel(const RewardManager& rewards, bool replayed) {
  if (replayed) std::printf("Replayed: the first answer to this claim; nothing new\n");
  std::printf("Reward panel: %s\n",
              rewards.IsRewardPanelOpen() ? RewardsText(rewards.ShownReward().Reward).c_str() : "not shown");
}

}  // namespace claimreport
