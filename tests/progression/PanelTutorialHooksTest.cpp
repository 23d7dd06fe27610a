// The bestiary's, the trophy road's and the season pass's tutorial hooks against the embedded
// service: a scroll to the row the tutorial points at is announced later, never inside the call, and a
// close waits for it; the tutorial's target is the row's own claim button, whose press claims that
// row through the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "progression/BestiaryUIControl.h"
#include "progression/PassRewardUIObject.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "progression/SeasonPassControl.h"
#include "progression/TrophyPassControl.h"
#include "records/BestiaryCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Look = PassRewardUIObject::Look;

// Follows the tutorial's path through three reward panels: the panel scrolls on later frames,
// announces through TutorialEvents that it is done, and hands out a target whose button is then
// really pressed. The press marks the row at once and sends a claim, and the tests wait for the
// embedded service's answer before they read the records. The fixture brings the services up,
// refreshes the client's bank after counters were earned, and collects the names of answered
// functions for those waits. Counters have to be earned and refreshed before a panel opens, since
// its rows are judged by the client's copy.
class PanelTutorialHooksTest : public recordstest::RecordsFixture {
 protected:
  // The order matters: records must be loaded and start-up saves drained before the flow and the
  // reward manager are made, and the subscription comes last. A failed ASSERT here keeps the test
  // body from running.
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(30);
    ProgressionFlow::Ensure();
    Rewards = RewardManager::Ensure();
    _subs += CloudCodeManager::OnFunctionAnswered.Subscribe(
        [this](const std::string& function, const CloudCodeManager::CallResult&) { Answered.push_back(function); });
  }
  // The subscription is dropped before the base tears down, so that nothing raised on the way down
  // is still written into Answered.
  void TearDown() override {
    _subs.Clear();
    RecordsFixture::TearDown();
  }
  // Brings the counters earned on the service into the client's bank copy; anything but a fresh
  // read fails the test. The frames after it let listeners follow.
  void Refresh() {
    ASSERT_EQ(recordstest::Await(Hub().BankDataController->UpdateData()), RecordReadOutcome::Fresh);
    engine::Engine::StepFrames(10);
  }
  // Waits for two things: the function was answered at least once and the flow has finished its
  // pending claim. The count covers all answers so far, so a second wait for the same function
  // would need Answered cleared first.
  bool Answer(const std::string& function) {
    return recordstest::PumpUntil([&] {
      return std::count(Answered.begin(), Answered.end(), function) > 0 &&
             ProgressionFlow::Instance()->PendingClaim().IsDone();
    });
  }
  // False stands for a null target, an object without a button, or a button that refuses the
  // click, so one call checks that the target exists and works.
  static bool Press(engine::RectTransform* target) {
    auto* button = target ? target->GetGameObject().GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }

  // Null when the panel has no claim button for that row, which Press accepts.
  static engine::RectTransform* ClaimRect(BestiaryUIControl* panel, int index) {
    engine::Button* button = panel->ClaimButton(index);
    return button ? button->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  }

  RewardManager* Rewards = nullptr;
  // Names in the order of their answers. The result is ignored when they are stored, so a name
  // here does not mean success.
  std::vector<std::string> Answered;

 private:
  engine::Subscriptions _subs;
};

// Trophies is what the service is given before the refresh; Displayed tells whether opening should
// scroll and announce.
struct RoadCase {
  const char* Name;
  int Trophies;
  bool ClaimFirst;  // row 0 claimed before the road opens
  bool Displayed;
};

class TrophyRoadTutorialHookTest : public PanelTutorialHooksTest, public ::testing::WithParamInterface<RoadCase> {};

// Opening on a claimable row 0 starts a scroll that finishes within two frames. A close asked for
// in between is refused and not kept for later: the road is still shown afterwards and needs a
// second close. Without a claimable row 0 there is no scroll, and the first close works at once.
TEST_P(TrophyRoadTutorialHookTest, OpeningOnAClaimableFirstRowAnnouncesTheScrollOnALaterFrame) {
  const RoadCase& c = GetParam();
  EarnCounters(c.Trophies, 0);
  Refresh();
  TrophyPassControl* road = TrophyPassControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  // Claims row 0 for real and waits for the answer, so that the opening under test finds the same
  // 25 trophies but nothing to claim in that row.
  if (c.ClaimFirst) {
    road->Open();
    engine::Engine::StepFrames(1);
    road->Close();
    road->ClaimReward(0);
    ASSERT_TRUE(Answer("claimTrophyRoad"));
    Rewards->ClosePanel();
    engine::Engine::StepFrames(10);
  }
  // Counted only from here on, so the opening and close made for the earlier claim do not show in
  // the numbers.
  int displayed = 0, closed = 0;
  auto shown = TutorialEvents::OnTrophyRoadDisplayed.Subscribe([&] { ++displayed; });
  auto gone = TutorialEvents::OnTrophyRoadClosed.Subscribe([&] { ++closed; });
  road->Open();
  EXPECT_EQ(displayed, 0) << "never inside the opening";
  road->Close();
  EXPECT_EQ(closed, c.Displayed ? 0 : 1) << "a close waits for the scroll";
  engine::Engine::StepFrames(2);
  EXPECT_EQ(displayed, c.Displayed ? 1 : 0);
  // The other two cases end here; they have no target to press.
  if (!c.Displayed) return;

  ASSERT_TRUE(road->State().Shown);
  int pressed = 0;
  auto claim = TutorialEvents::OnClaimRewardPressed.Subscribe([&] { ++pressed; });
  ASSERT_TRUE(Press(road->GetTutorialRewardTransform())) << "the target is row 0's claim button";
  EXPECT_EQ(pressed, 1);
  // Read before any answer is waited for: the row is marked by the press itself.
  EXPECT_EQ(road->State().Rows[0].State, Look::Claimed);
  ASSERT_TRUE(Answer("claimTrophyRoad"));
  EXPECT_TRUE(Hub().TrophyRoadProgressController->IsPlayerClaimed(0)) << "the service paid row 0";
  road->Close();
  // Exactly one close in all, which also shows that the refused one raised nothing.
  EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, TrophyRoadTutorialHookTest,
                         ::testing::Values(RoadCase{"first_row_claimable", 25, false, true},
                                           RoadCase{"first_row_not_reached", 0, false, false},
                                           RoadCase{"first_row_claimed_already", 25, true, false}),
                         testsupport::RowName());

TEST_F(PanelTutorialHooksTest, TheSeasonPassTargetAfterItsScrollClaimsTheFirstFreeTier) {
  // Ten battle tokens and no trophies, enough for the first free tier.
  EarnCounters(0, 10);
  Refresh();
  SeasonPassControl* pass = SeasonPassControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  pass->Open();
  ASSERT_TRUE(pass->State().SeasonShown);
  ASSERT_EQ(pass->State().Free[0].State, Look::Claimable);
  int displayed = 0;
  std::vector<int> claimed;
  auto shown = TutorialEvents::OnSeasonPassRewardsDisplayed.Subscribe([&] { ++displayed; });
  auto hook = TutorialEvents::OnSeasonPassRewardClaimed.Subscribe([&](int i) { claimed.push_back(i); });

  pass->TutorialStart();
  // The scroll ends on game time after the call, so time has to pass before the count is read.
  engine::Engine::StepSeconds(0.1);
  EXPECT_EQ(displayed, 1);

  ASSERT_TRUE(Press(pass->GetTutorialRewardTransform())) << "the target is free row 0's claim button";
  // Raised within the press, before the service has answered.
  EXPECT_EQ(claimed, std::vector<int>{0});
  ASSERT_TRUE(Answer("claimSeasonPass"));
  engine::Engine::StepFrames(30);
  EXPECT_TRUE(Hub().SeasonPassProgressController->IsRewardClaimed(0, 0)) << "the service paid the free tier 0";
  pass->Close();
  EXPECT_FALSE(pass->State().Shown);
}

struct BestiaryCase {
  const char* Name;
  bool Ready;  // the first task's kills reach its first milestone
};

class BestiaryTutorialHookTest : public PanelTutorialHooksTest, public ::testing::WithParamInterface<BestiaryCase> {};

// Both cases run the same scroll and get exactly one announcement, which carries the button of the
// first claimable row or null. The list is looked at only after a second of game time, and until
// the scroll is over the panel refuses to close.
TEST_P(BestiaryTutorialHookTest, TheScrollNamesTheFirstClaimableRowsButtonOrNoneAndItsPressClaimsThatRow) {
  const BestiaryCase& c = GetParam();
  const auto& list = RemoteConfigDataManager::Instance()->BestiaryRewardData.BestiaryGeneralData;
  ASSERT_FALSE(list.empty());
  const BestiaryData& task = list.front();
  // Sets the kills exactly to the first milestone, before the panel is made, so its first reading
  // already finds the row ready.
  if (c.Ready) Hub().BestiaryDataController->SetPlayerBestiaryHuntValue(task.HuntCount[0], task.EnemyType);
  BestiaryUIControl* panel = BestiaryUIControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  panel->Open();
  // Confirms the setup: a claimable row exists in the ready case and none in the other.
  ASSERT_EQ(panel->State().ClaimNotifCount > 0, c.Ready);
  std::vector<engine::RectTransform*> reached;
  auto scrolled = TutorialEvents::OnBeastiaryPanelScrolledToClaimable.Subscribe(
      [&](engine::RectTransform* r) { reached.push_back(r); });
  panel->ScrollToReadyToClaimReward();
  panel->ScrollToReadyToClaimReward();  // a second start while one runs changes nothing
  EXPECT_TRUE(panel->IsScrolling());
  panel->Close();
  EXPECT_TRUE(panel->State().Shown) << "a close waits for the scroll";
  engine::Engine::StepSeconds(0.9);
  EXPECT_TRUE(reached.empty()) << "the list is looked at after a second";
  // With the 0.9 s before, 2.1 s have passed, which is past both the look at the list and the
  // scroll itself.
  engine::Engine::StepSeconds(1.2);
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_FALSE(panel->IsScrolling());
  if (!c.Ready) {
    EXPECT_EQ(reached[0], nullptr) << "no claimable row: none";
    EXPECT_FALSE(Press(ClaimRect(panel, 0))) << "a row not ready has no claim to press";
    return;
  }
  ASSERT_NE(reached[0], nullptr);
  EXPECT_TRUE(reached[0]->GetGameObject().ActiveSelf()) << "the ready row's button is shown";
  std::vector<std::pair<int, int>> claims;
  auto claimed = TutorialEvents::OnBeastiaryRewardClaimed.Subscribe(
      [&](int species, int index) { claims.emplace_back(species, index); });
  ASSERT_TRUE(Press(reached[0]));
  // Looked up after the press: the claimed row still counts as ready while its claim runs, so the
  // first ready row must be the one the claim names.
  const auto ready = std::find_if(panel->State().Rows.begin(), panel->State().Rows.end(),
                                  [](const BestiaryUIControl::Row& r) { return r.Ready; });
  ASSERT_NE(ready, panel->State().Rows.end());
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0], std::make_pair(static_cast<int>(ready->Species), ready->Index)) << "that row's claim";
  EXPECT_TRUE(panel->State().ClaimRunning);
  // The button itself refuses while the claim runs, so no second claim event is raised.
  EXPECT_FALSE(Press(reached[0])) << "a second press while the claim runs does nothing";
  EXPECT_EQ(claims.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, BestiaryTutorialHookTest,
                         ::testing::Values(BestiaryCase{"a_row_ready", true}, BestiaryCase{"no_row_ready", false}),
                         testsupport::RowName());

}  // namespace
