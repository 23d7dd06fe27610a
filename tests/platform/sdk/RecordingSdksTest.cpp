/*
 * Calls the attribution, analytics, social and haptics wrappers and reads back what they recorded.
 * Their state is reached through static functions, so the engine is reset around each test and the
 * lists and counters start empty.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/SecondAnalytics.h"
#include "platform/sdk/Social.h"

namespace {

class RecordingSdksTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(RecordingSdksTest, AttributionRecordsEventsAndRevenue) {
  sdk::Attribution::Start("abc123def456", "production", "verbose");
  EXPECT_TRUE(sdk::Attribution::IsStarted());
  EXPECT_EQ(sdk::Attribution::Environment(), "production");
  sdk::Attribution::TrackEvent("google_sign_in_achieved");
  sdk::Attribution::TrackRevenue("Attribution_FirstTrade", 15, "USD", "player-1FirstTrade");
  auto& events = sdk::Attribution::Events();
  // Stops the test on a wrong count, because the checks below index both entries. The plain event
  // must have no revenue at all, which is different from a revenue of 0.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Token, "google_sign_in_achieved");
  EXPECT_FALSE(events[0].Revenue.has_value());
  EXPECT_DOUBLE_EQ(*events[1].Revenue, 15);
  EXPECT_EQ(events[1].Currency, "USD");
  EXPECT_EQ(events[1].TransactionId, "player-1FirstTrade");
}

TEST_F(RecordingSdksTest, SecondAnalyticsAndSocial) {
  EXPECT_FALSE(sdk::SecondAnalytics::IsStarted());
  sdk::SecondAnalytics::Start();
  EXPECT_EQ(sdk::SecondAnalytics::StartCount(), 1);

  bool initialised = false;
  std::vector<bool> hides;
  sdk::Social::Initialize([&] { initialised = true; }, [&](bool hidden) { hides.push_back(hidden); });
  // No engine step comes between, so Initialize has to run its first callback before it returns.
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(sdk::Social::IsInitialized());
  sdk::Social::Hide(true);
  sdk::Social::Hide(false);
  EXPECT_EQ(hides, (std::vector<bool>{true, false}));
  sdk::Social::ActivateApp();
  EXPECT_EQ(sdk::Social::Activations(), 1);
}

TEST_F(RecordingSdksTest, HapticsPlayTheSevenKindsWhileSwitchedOn) {
  using sdk::HapticType;
  // Nine calls, from -1 to 7. The first and last are dropped, and the seven between are kept in
  // order, which puts Selection at 0 and HeavyImpact at 6.
  for (int v = -1; v <= 7; ++v) sdk::Haptics::Play(static_cast<HapticType>(v));
  ASSERT_EQ(sdk::Haptics::Played().size(), 7u) << "values outside 0..6 play nothing";
  EXPECT_EQ(sdk::Haptics::Played().front(), HapticType::Selection);
  EXPECT_EQ(sdk::Haptics::Played().back(), HapticType::HeavyImpact);
  sdk::Haptics::SetHapticsActive(false);
  sdk::Haptics::Play(HapticType::Success);
  // Switching off keeps what was already played and adds nothing.
  EXPECT_EQ(sdk::Haptics::Played().size(), 7u);
  EXPECT_FALSE(sdk::Haptics::IsHapticsActive());
}

}  // namespace
