/*
 * Drives the ad interface through its static calls and checks the flags, load states and counters
 * it keeps. That state is shared by the whole process, so the fixture resets the engine before and
 * after a test. The tests start the SDK, load an ad and then show it, and also try some calls out
 * of that order.
 */
#include "platform/sdk/Ads.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace {

using sdk::Ads;

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(AdsTest, RewardedVideoCompletesGrantedInsideTheShowCall) {
  EXPECT_FALSE(Ads::IsRewardedVideoAvailable());
  int initialised = 0;
  auto init = Ads::Initialized.Subscribe([&] { ++initialised; });
  Ads::Initialize("app-key");
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(Ads::AppKey(), "app-key");
  Ads::LoadRewardedVideo();
  EXPECT_TRUE(Ads::IsRewardedVideoAvailable());
  EXPECT_EQ(Ads::RewardedVideoState(), sdk::AdLoadState::Loaded);

  std::vector<std::string> granted;
  auto sub = Ads::RewardedVideoCompleted.Subscribe([&](std::string placement) { granted.push_back(placement); });
  Ads::ShowRewardedVideo("ladder");
  // The assertion ends the test on a wrong count, so granted[0] is not read from an empty list.
  ASSERT_EQ(granted.size(), 1u) << "granted before ShowRewardedVideo returns";
  EXPECT_EQ(granted[0], "ladder");
  EXPECT_EQ(Ads::RewardedVideosShown(), 1);
}

TEST_F(AdsTest, NoFillMeansNoRewardedVideoAvailable) {
  Ads::Initialize("k");
  Ads::SetRewardedVideoFill(false);
  Ads::LoadRewardedVideo();
  EXPECT_FALSE(Ads::IsRewardedVideoAvailable());
}

TEST_F(AdsTest, InterstitialOfferwallAndBannerAreRecorded) {
  Ads::ShowInterstitial();
  EXPECT_EQ(Ads::InterstitialsShown(), 0) << "nothing loaded before the SDK starts";
  Ads::Initialize("k");
  Ads::LoadInterstitial();
  EXPECT_TRUE(Ads::IsInterstitialReady());
  Ads::ShowInterstitial();
  EXPECT_EQ(Ads::InterstitialsShown(), 1);
  EXPECT_EQ(Ads::InterstitialState(), sdk::AdLoadState::NotLoaded) << "a shown interstitial is used up";

  // The offerwall has no load step: the availability flag alone decides whether a show is counted.
  Ads::ShowOfferwall();
  EXPECT_EQ(Ads::OfferwallsShown(), 0);
  Ads::SetOfferwallAvailable(true);
  Ads::ShowOfferwall();
  EXPECT_EQ(Ads::OfferwallsShown(), 1);

  // Loading makes the banner visible at once. Hiding keeps it loaded, so ShowBanner brings it
  // back; after DestroyBanner the same call shows nothing.
  Ads::LoadBanner();
  EXPECT_TRUE(Ads::IsBannerVisible());
  Ads::HideBanner();
  EXPECT_FALSE(Ads::IsBannerVisible());
  EXPECT_TRUE(Ads::IsBannerLoaded());
  Ads::ShowBanner();
  EXPECT_TRUE(Ads::IsBannerVisible());
  Ads::DestroyBanner();
  Ads::ShowBanner();
  EXPECT_FALSE(Ads::IsBannerVisible());
}

TEST_F(AdsTest, ResetClearsTheState) {
  Ads::Initialize("k");
  Ads::ShowRewardedVideo();
  engine::Engine::Reset();
  EXPECT_FALSE(Ads::IsInitialized());
  EXPECT_EQ(Ads::RewardedVideosShown(), 0);
}

}  // namespace
