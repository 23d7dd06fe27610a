// The session's shop steps: the Shop tab's page (its sections and cards), a card bought the way a
// player buys it (a free or affordable card; a priced one through the confirm panel), and a step of
// the free-rewards ladder claimed from its panel. Each prints what the screens show and what the
// service answered.
#include <cstdio>
#include <optional>
#include <string>

#include "app/session/AppSession.h"
#include "app/session/SessionSteps.h"
#include "frontend/BottomBarControl.h"
#include "frontend/BottomBarTab.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "shop/RewardLadderPanel.h"
#include "shop/ShopContentUI.h"
#include "shop/ShopFlow.h"
#include "shop/ShopPanel.h"
#include "shop/SingleShopItem.h"

namespace {

constexpr int ShopTabIndex = 0;

void PrintBank(const char* what) {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->BankDataController) return;
  const PlayerBankData& b = hub->BankDataController->BankData.Data;
  std::printf("%s: gold %d, gems %d, keys %d, battle tokens %d\n", what, b.PlayerGold, b.PlayerDiamond, b.PlayerKey,
              b.BattleTokens);
}

void PrintGrant(const char* what, const PurchaseOutcome& o) {
  if (o.Granted)
    std::printf("%s: granted %s (status %d%s)\n", what, SingleShopItem::GrantText(o.Rewards).c_str(), o.Status,
                o.PurchaseKey.empty() ? "" : (", key " + o.PurchaseKey).c_str());
  else
    std::printf("%s: not granted (status %d): %s\n", what, o.Status, o.Message.c_str());
}

// The card a player would press: a free one still to claim, else the first affordable one that acts.
SingleShopItem* CardToBuy(const ShopPanel& page) {
  SingleShopItem* affordable = nullptr;
  for (ShopContentUI* section : page.SectionViews())
    for (SingleShopItem* card : section->Cards()) {
      const ShopCardModel& m = card->Card();
      if (m.Claimed || m.Item.CostType == Enums::CostType::IAP || !card->State().ButtonActs) continue;
      if (m.Free) return card;
      if (!affordable && m.Affordable) affordable = card;
    }
  return affordable;
}

}  // namespace

namespace ShopSteps {

StepResult Shop(AppSession& s) {
  BottomBarControl* bar = BottomBarControl::Instance();
  BottomBarTab* tab = bar ? bar->Tab(ShopTabIndex) : nullptr;
  if (!tab) return StepResult::Failed("no Shop tab");
  if (!tab->IsUnlocked())
    return StepResult::Skipped("the Shop tab is locked until " + std::to_string(tab->UnlockTrophyAmount()) +
                               " trophies");
  if (!s.PressTab(ShopTabIndex)) return StepResult::Stalled("the Shop tab did not take the press");
  ShopPanel* page = engine::FindObjectOfType<ShopPanel>();
  if (!page) return StepResult::Failed("the Shop tab holds no shop page");
  // The page builds when the records load; the tab's arrival finds it built or waits for it.
  if (!s.Pump([page] { return !page->SectionViews().empty(); }, s.Options().WaitSeconds))
    return StepResult::Stalled("the Shop page showed no section");
  std::printf("Shop page: %zu sections, badge %d\n", page->SectionViews().size(), page->State().Badge);
  for (ShopContentUI* section : page->SectionViews()) {
    const ShopContentUI::View& v = section->State();
    std::string cards;
    for (SingleShopItem* card : section->Cards())
      cards += (cards.empty() ? "" : ", ") + card->State().Key + " " +
               (card->State().Price.empty() ? "-" : card->State().Price);
    std::printf("  %s%s%s: %s\n", engine::EnumToString(v.Type).c_str(), v.TimeText.empty() ? "" : " ",
                v.TimeText.c_str(), cards.empty() ? (v.Special ? v.Special->Kind.c_str() : "no cards") : cards.c_str());
  }
  SingleShopItem* card = CardToBuy(*page);
  if (!card) {
    std::printf("Shop: no free or affordable card to buy\n");
    s.PressTab(BottomBarControl::HomeIndex);
    return StepResult::Done();
  }
  PrintBank("Bank before");
  std::optional<PurchaseOutcome> outcome;
  auto answered = ShopFlow::OnPurchaseAnswered.Subscribe([&outcome](const PurchaseOutcome& a) { outcome = a; });
  const std::string key = card->Card().Item.Key;
  std::printf("Shop: pressing %s (%s)\n", key.c_str(), card->State().Price.c_str());
  // A watch card takes a press per rewarded step before its claim.
  for (int press = 0; press < 10; ++press) {
    outcome.reset();
    card->GetParts().Buy->Click();
    if (!outcome && page->Confirm()->State().Shown && page->Confirm()->Card()) {
      std::printf("Shop: the confirm panel shows %s; pressing its card\n", page->Confirm()->State().Key.c_str());
      page->Confirm()->Card()->GetParts().Buy->Click();
    }
    if (!outcome && !s.Pump([&outcome] { return outcome.has_value(); }, s.Options().WaitSeconds))
      return StepResult::Stalled("the purchase of " + key + " was not answered");
    if (!outcome->WatchStep) break;
    std::printf("Shop: rewarded step %d/%d watched; pressing again\n", outcome->Watched, outcome->WatchesNeeded);
  }
  PrintGrant("Shop", *outcome);
  // The card the player pressed shows the reply; the confirm panel's card, when it bought.
  std::printf("Shop: the card now reads price \"%s\", buys left \"%s\", grant \"%s\"\n", card->State().Price.c_str(),
              card->State().BuysLeft.c_str(), card->State().Grant.c_str());
  s.Pump([] { return false; }, 0.2);
  PrintBank("Bank after");
  s.PressTab(BottomBarControl::HomeIndex);
  // The home counters show what the service holds after its grant.
  if (const std::string mismatch = s.CompareCounters(); !mismatch.empty())
    return StepResult::Failed("after the purchase of " + key + ": " + mismatch);
  return StepResult::Done();
}

StepResult Ladder(AppSession& s) {
  ShopFlow* flow = ShopFlow::Instance();
  if (!flow) return StepResult::Failed("no shop flow in the menu");
  // The home page's free-rewards entry opens the ladder's panel; one is made over the menu when the
  // menu has none placed.
  RewardLadderPanel* panel = engine::FindObjectOfType<RewardLadderPanel>();
  if (!panel) panel = RewardLadderPanel::Create(engine::GameObject::Create("FreeRewards")->GetTransform());
  auto build = flow->BuildLadder();
  if (!s.Pump([&build] { return build.IsDone(); }, s.Options().WaitSeconds) || !flow->Ladder().Built)
    return StepResult::Stalled("the free-rewards ladder was not built");
  panel->Open();
  const RewardLadderPanel::View& v = panel->State();
  std::string rows;
  for (const RewardLadderPanel::Row& row : v.Rows)
    rows += (rows.empty() ? "" : ", ") + std::to_string(row.Step) + " " + row.Text +
            (row.State == RewardLadderPanel::RowState::ReadyToWatch ? " [ready]"
             : row.State == RewardLadderPanel::RowState::Completed  ? " [claimed]"
                                                                    : "");
  std::printf("Free rewards: %s claimed; %s; big reward %s\n", v.Progress.c_str(), rows.c_str(), v.Mega.c_str());
  engine::Button* press = nullptr;
  for (size_t i = 0; i < v.Rows.size(); ++i)
    if (v.Rows[i].State == RewardLadderPanel::RowState::ReadyToWatch) press = panel->GetParts().RowClaims[i].Get();
  if (!press && v.MegaActs) press = panel->GetParts().MegaClaim.Get();
  if (!press) {
    std::printf("Free rewards: nothing to claim until the next period\n");
    return StepResult::Done();
  }
  PrintBank("Bank before");
  std::optional<PurchaseOutcome> outcome;
  auto answered = ShopFlow::OnLadderClaimAnswered.Subscribe([&outcome](const PurchaseOutcome& a) { outcome = a; });
  press->Click();
  if (!outcome && !s.Pump([&outcome] { return outcome.has_value(); }, s.Options().WaitSeconds))
    return StepResult::Stalled("the ladder claim was not answered");
  PrintGrant("Free rewards", *outcome);
  std::printf("Free rewards: now %s claimed\n", panel->State().Progress.c_str());
  s.Pump([] { return false; }, 0.2);
  PrintBank("Bank after");
  if (const std::string mismatch = s.CompareCounters(); !mismatch.empty())
    return StepResult::Failed("after the ladder claim: " + mismatch);
  return StepResult::Done();
}

}  // namespace ShopSteps
