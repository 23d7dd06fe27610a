/*
 * Drives the simulated loading bar through game time and checks how it moves with and without the
 * report that loading is done. StartSimulatedProgress shows the screen and lets the bar creep
 * forward, CompleteProgress sends it to the end, and the completed event follows after a pause.
 * Stopping the bar holds its value even when the report arrives meanwhile.
 */
#include "../match/MatchFixture.h"

namespace matchtest {
namespace {

// The main menu finishes a running bar when it starts: the bar is tried once it has.
class LoadingBarTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    RunFor(0.1);
  }
};

// The bar starts at 0.1 and slows down as it nears its ceiling: after ten seconds it lies between
// 0.85 and 0.853, still started and waiting for the report.
TEST_F(LoadingBarTest, WithoutTheReportTheBarHoldsShortOfTheEnd) {
  SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance();
  bar->StartSimulatedProgress();
  EXPECT_TRUE(bar->IsScreenShown());
  EXPECT_FLOAT_EQ(bar->CurrentProgress(), 0.1f);
  RunFor(10);
  EXPECT_GE(bar->CurrentProgress(), 0.85f);
  EXPECT_LT(bar->CurrentProgress(), 0.853f);
  EXPECT_TRUE(bar->IsStarted());
}

TEST_F(LoadingBarTest, TheReportRunsTheBarToTheEndAndTheEventFollowsHalfASecondLater) {
  SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance();
  int completed = 0;
  engine::Subscription s = SimulatedLoadingBar::OnLoadingBarCompleted.Subscribe([&] { ++completed; });
  bar->StartSimulatedProgress();
  RunFor(0.5);
  bar->CompleteProgress(0);
  // Four steps of 0.2 from below 30 %: the steps wait 0.02 s of real time, two frames each.
  ASSERT_TRUE(RunUntil([&] { return !bar->IsStarted(); }, 0.2));
  const double reachedEnd = engine::Time::GameTime();
  // The event must not come together with the end of the bar, so the count is still zero here and
  // the half second is measured from this moment.
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(RunUntil([&] { return completed == 1; }, 1));
  EXPECT_NEAR(engine::Time::GameTime() - reachedEnd, 0.5, 0.02);
  EXPECT_FALSE(bar->IsScreenShown());
}

TEST_F(LoadingBarTest, AHeldBarStaysPutUntilReleased) {
  SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance();
  bar->StartSimulatedProgress();
  RunFor(0.2);
  bar->StopProgress();
  const float held = bar->CurrentProgress();
  // The report arrives while the bar is held. It must not move the bar, yet it must not be lost:
  // after the release the bar ends without a second report.
  bar->CompleteProgress(0);
  RunFor(1);
  EXPECT_FLOAT_EQ(bar->CurrentProgress(), held);
  bar->ContinueProgress();
  RunFor(0.2);
  EXPECT_FALSE(bar->IsStarted());
}

TEST_F(LoadingBarTest, TheLoadingTextCyclesOneTwoAndThreeDots) {
  SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance();
  bar->StartSimulatedProgress();
  std::vector<std::string> texts;
  // Samples the text at about 0, 0.35, 0.7 and 1.05 seconds, which gives one, two, three and again
  // one dot.
  for (int i = 0; i < 4; ++i) {
    texts.push_back(bar->LoadingText()->GetText());
    RunFor(0.35);
  }
  ASSERT_EQ(texts.size(), 4u);
  // The wording is taken from the first sample by cutting its single dot, so the test holds
  // whatever the loading term is.
  const std::string term = texts[0].substr(0, texts[0].size() - 1);
  EXPECT_EQ(texts, (std::vector<std::string>{term + ".", term + "..", term + "...", term + "."}));
}

}  // namespace
}  // namespace matchtest
