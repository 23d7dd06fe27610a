// The trophy road's and the season pass's tutorial hooks against the embedded service: the road
// opened on a claimable first row scrolls there for the tutorial (announced on a later frame, a close
// waits for it), and the tutorial's target is row 0's own claim button, whose press claims that row
// through the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "progression/PassRewardUIObject.h"
#include "progression/ProgressionFlow.h"
#include "progression/RewardManager.h"
#include "progression/SeasonPassControl.h"
#include "progression/TrophyPassControl.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Look = PassRewardUIObject::Look;

// Answered gathers only what the service answers after SetUp has subscribed, so calls made while
// the game starts are not in it. Rewards is also set in SetUp, so a test body can use both at
// once.
class PassTutorialHooksTest : public recordstest::RecordsFixture {
 protected:
  // The order matters: the services are built before the start-up runs on them, its saves are
  // drained, and the subscription comes last. A failed ASSERT here keeps the test body from
  // running, while TearDown still runs.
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
  // The callback captures this fixture, so it is dropped before the base class takes the services
  // down.
  void TearDown() override {
    _subs.Clear();
    RecordsFixture::TearDown();
  }
  // Reads the bank again from the service, which a test needs after EarnCounters. Any outcome but
  // Fresh fails, and the frames after it give listeners time to react.
  void Refresh() {
    ASSERT_EQ(recordstest::Await(Hub().BankDataController->UpdateData()), RecordReadOutcome::Fresh);
    engine::Engine::StepFrames(10);
  }
  // Waits for both the answer and the end of the pending claim. Names are never removed from
  // Answered, so a second wait for the same function in one test would be held by the claim alone.
  bool Answer(const std::string& function) {
    return recordstest::PumpUntil([&] {
      return std::count(Answered.begin(), Answered.end(), function) > 0 &&
             ProgressionFlow::Instance()->PendingClaim().IsDone();
    });
  }
  // Goes through the Button as a tap would, so a null target, a missing Button or a refused click
  // all give false.
  static bool Press(engine::RectTransform* target) {
    auto* button = target ? target->GetGameObject().GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }

  RewardManager* Rewards = nullptr;
  std::vector<std::string> Answered;

 private:
  engine::Subscriptions _subs;
};

struct RoadCase {
  const char* Name;
  int Trophies;
  bool ClaimFirst;  // row 0 claimed before the road opens
  // The expected outcome: whether the opening announces its scroll, and so whether an early close
  // has to wait.
  bool Displayed;
};

class TrophyRoadTutorialHookTest : public PassTutorialHooksTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(TrophyRoadTutorialHookTest, OpeningOnAClaimableFirstRowAnnouncesTheScrollOnALaterFrame) {
  const RoadCase& c = GetParam();
  EarnCounters(c.Trophies, 0);
  Refresh();
  TrophyPassControl* road = TrophyPassControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  // The row is claimed before the counters below subscribe, so this first opening and closing add
  // nothing to displayed or closed.
  if (c.ClaimFirst) {
    road->Open();
    engine::Engine::StepFrames(1);
    road->Close();
    road->ClaimReward(0);
    ASSERT_TRUE(Answer("claimTrophyRoad"));
    Rewards->ClosePanel();
    engine::Engine::StepFrames(10);
  }
  int displayed = 0, closed = 0;
  auto shown = TutorialEvents::OnTrophyRoadDisplayed.Subscribe([&] { ++displayed; });
  auto gone = TutorialEvents::OnTrophyRoadClosed.Subscribe([&] { ++closed; });
  road->Open();
  EXPECT_EQ(displayed, 0) << "never inside the opening";
  // Closing in the same frame as the opening separates the cases: with a scroll pending closed
  // stays 0, without one it is 1 at once.
  road->Close();
  EXPECT_EQ(closed, c.Displayed ? 0 : 1) << "a close waits for the scroll";
  engine::Engine::StepFrames(2);
  EXPECT_EQ(displayed, c.Displayed ? 1 : 0);
  if (!c.Displayed) return;

  // The early close has not hidden the road, so its target can still be pressed.
  ASSERT_TRUE(road->State().Shown);
  int pressed = 0;
  auto claim = TutorialEvents::OnClaimRewardPressed.Subscribe([&] { ++pressed; });
  ASSERT_TRUE(Press(road->GetTutorialRewardTransform())) << "the target is row 0's claim button";
  EXPECT_EQ(pressed, 1);
  // The row already looks claimed before the service's answer is awaited; the record is checked
  // only after that answer.
  EXPECT_EQ(road->State().Rows[0].State, Look::Claimed);
  ASSERT_TRUE(Answer("claimTrophyRoad"));
  EXPECT_TRUE(Hub().TrophyRoadProgressController->IsPlayerClaimed(0)) << "the service paid row 0";
  road->Close();
  // The count is 1 over both Close calls, so the one made during the scroll raised no event of its
  // own on top.
  EXPECT_EQ(closed, 1);
}

// 25 trophies with nothing claimed give displayed 1 and closed 0 after the early close. With 0
// trophies, or with row 0 claimed first, they are 0 and 1 and the test ends there.
INSTANTIATE_TEST_SUITE_P(Rows, TrophyRoadTutorialHookTest,
                         ::testing::Values(RoadCase{"first_row_claimable", 25, false, true},
                                           RoadCase{"first_row_not_reached", 0, false, false},
                                           RoadCase{"first_row_claimed_already", 25, true, false}),
                         testsupport::RowName());

TEST_F(PassTutorialHooksTest, TheSeasonPassTargetAfterItsScrollClaimsTheFirstFreeTier) {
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

  // Here the scroll is started by an explicit call, where the road starts its own on opening; its
  // event must have come exactly once within 0.1 s.
  pass->TutorialStart();
  engine::Engine::StepSeconds(0.1);
  EXPECT_EQ(displayed, 1);

  ASSERT_TRUE(Press(pass->GetTutorialRewardTransform())) << "the target is free row 0's claim button";
  // The hook carries the row's index and fires with the press, before the service has answered.
  EXPECT_EQ(claimed, std::vector<int>{0});
  ASSERT_TRUE(Answer("claimSeasonPass"));
  engine::Engine::StepFrames(30);
  EXPECT_TRUE(Hub().SeasonPassProgressController->IsRewardClaimed(0, 0)) << "the service paid the free tier 0";
  pass->Close();
  EXPECT_FALSE(pass->State().Shown);
}

}  // namespace
