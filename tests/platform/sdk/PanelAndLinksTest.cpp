/*
 * Runs debug actions by category and name, and passes links to an opener that lists the ones it
 * accepted. Both are reached through static functions, so the fixture resets the engine before and
 * after each test, and the counts expected here start from nothing.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/DebugOptionsPanel.h"
#include "platform/sdk/UrlOpener.h"

namespace {

class PanelAndLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(PanelAndLinksTest, DebugOptionsRunTheirActions) {
  int gifts = 0, resets = 0;
  sdk::DebugOptionsPanel::Register("Rewards", "GiftReward", [&] { ++gifts; });
  sdk::DebugOptionsPanel::Register("Data", "ResetGame", [&] { ++resets; });
  // Takes the place of the first action, so one Invoke leaves gifts at 10, not 1 or 11. Rewards
  // also stays ahead of Data in the categories.
  sdk::DebugOptionsPanel::Register("Rewards", "GiftReward", [&] { gifts += 10; });
  ASSERT_EQ(sdk::DebugOptionsPanel::Options().size(), 2u) << "same name replaces";
  EXPECT_EQ(sdk::DebugOptionsPanel::Categories(), (std::vector<std::string>{"Rewards", "Data"}));
  EXPECT_TRUE(sdk::DebugOptionsPanel::Invoke("Rewards", "GiftReward"));
  EXPECT_EQ(gifts, 10);
  EXPECT_FALSE(sdk::DebugOptionsPanel::Invoke("Rewards", "Nope"));
  // An action may change the list it was started from.
  sdk::DebugOptionsPanel::Register("Data", "Once", [] { sdk::DebugOptionsPanel::Remove("Data", "Once"); });
  // The entry removes itself while it runs: this call still reports true, and the next one finds
  // nothing.
  EXPECT_TRUE(sdk::DebugOptionsPanel::Invoke("Data", "Once"));
  EXPECT_FALSE(sdk::DebugOptionsPanel::Invoke("Data", "Once"));
  sdk::DebugOptionsPanel::Show();
  EXPECT_TRUE(sdk::DebugOptionsPanel::IsVisible());
}

TEST_F(PanelAndLinksTest, OnlyHttpsLinksAreOpenedAndNeverThroughAShell) {
  EXPECT_TRUE(sdk::UrlOpener::OpenUrl("https://example.com/signup?ref=a b&x=\"1\""));
  ASSERT_EQ(sdk::UrlOpener::Opened().size(), 1u);
  // The space becomes %20 and each quote %22; the rest is unchanged.
  EXPECT_EQ(sdk::UrlOpener::Opened()[0], "https://example.com/signup?ref=a%20b&x=%221%22");
  engine::LogCapture log;
  for (const char* bad : {"http://example.com/", "javascript:alert(1)", "file:///etc/passwd", "mailto:help@example.com",
                          "https://", "https://user@evil.example/", "https://example.com/$(rm -rf ~)\n", "; rm -rf /"})
    EXPECT_FALSE(sdk::UrlOpener::OpenUrl(bad)) << bad;
  EXPECT_EQ(sdk::UrlOpener::Opened().size(), 1u);
  // One log line for each of the eight links above.
  EXPECT_EQ(log.Count("Link not opened"), 8);
  EXPECT_FALSE(log.Contains("evil.example")) << "the refused link itself is not logged";
}

}  // namespace
