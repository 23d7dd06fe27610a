// The exchange offer pop-up: its display rule (the first reach once per installation, then the
// repeat after more than the threshold, read from the stored time in either of its forms), and the
// pop-up's show, glow, claim and close.
#include <gtest/gtest.h>

#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"
#include "wallet/CorvaniOfferPanel.h"
#include "wallet/MicroTaskController.h"
#include "wallet/WalletPanelRequests.h"

using Rule = CorvaniOfferPanel;

namespace {

// An afternoon hour on purpose of the rows below: a 24-hour text such as 13:00 and a morning one
// such as 01:00 must be told apart by the rule.
const engine::DateTime kNow = engine::DateTime::FromParts(2026, 12, 28, 13, 0, 0);

// Edit changes the inputs made by Returning. Expect lists whether the offer shows, the
// first-display counter to store and the time to store; nullopt means that the stored value stays
// as it is.
struct RuleRow {
  std::string Name;
  std::function<void(Rule::RuleInputs&)> Edit;
  Rule::RuleOutcome Expect;
};

// A player for whom the repeat rule applies: the first display is done, the balance of 5 covers
// the minimum of 1, and the app was opened more than once. The last display time is left unset, so
// a row that does not fill it in tests the absent time.
Rule::RuleInputs Returning() {
  Rule::RuleInputs in;
  in.FirstDisplayCompleted = 1;
  in.Balance = 5;
  in.MinTransfer = 1;
  in.AppOpenCount = 3;
  in.Now = kNow;
  return in;
}

// Wrapped in an optional to match both the stored time of the inputs and the time of the outcome.
std::optional<std::string> Stored(const engine::DateTime& t) { return Rule::StoredTimeText(t); }

class OfferRule : public ::testing::TestWithParam<RuleRow> {};

TEST_P(OfferRule, DecidesAndStoresWhatItSays) {
  Rule::RuleInputs in = Returning();
  GetParam().Edit(in);
  EXPECT_EQ(Rule::DisplayRule(in), GetParam().Expect);
}

// The threshold is 86400 seconds, one day, and must be exceeded: 86400 does not show the offer,
// 86401 does. From 12:59:59 PM on the 27th to 13:00:00 on the 28th is 86401 seconds, so that row
// shows it; from 01:00 the same day is 43200, so that one does not. An absent or malformed time
// shows nothing but stores now, which starts a new period.
INSTANTIATE_TEST_SUITE_P(
    Rows, OfferRule,
    ::testing::Values(RuleRow{"first reach with enough dollars and no history",
                              [](auto& in) { in.FirstDisplayCompleted = 0; },
                              {true, 1, std::nullopt}},
                      RuleRow{"first reach with a history goes to the repeat rule",
                              [](auto& in) {
                                // The counter alone would allow the first display, but the history
                                // entry sends the player to the repeat rule. There 60 seconds is
                                // far below the threshold, and the counter stays untouched.
                                in.FirstDisplayCompleted = 0;
                                in.HistoryCount = 1;
                                in.LastDisplayTime = Stored(kNow.AddSeconds(-60));
                              },
                              {false, std::nullopt, std::nullopt}},
                      RuleRow{"exactly the threshold is not more",
                              [](auto& in) { in.LastDisplayTime = Stored(kNow.AddSeconds(-86400)); },
                              {false, std::nullopt, std::nullopt}},
                      RuleRow{"one second more shows it and stores now",
                              [](auto& in) { in.LastDisplayTime = Stored(kNow.AddSeconds(-86401)); },
                              {true, std::nullopt, Stored(kNow)}},
                      RuleRow{"stored at 13:00 the day before, one second over",
                              [](auto& in) {
                                // Written out as text, not through Stored, so that reading the
                                // 24-hour form is tested by itself. To 13:00:01 on the 28th it is
                                // 86401 seconds.
                                in.LastDisplayTime = "12/27/2026 13:00:00";
                                in.Now = kNow.AddSeconds(1);
                              },
                              {true, std::nullopt, Stored(kNow.AddSeconds(1))}},
                      RuleRow{"stored at 01:00 the same day is twelve hours old",
                              [](auto& in) { in.LastDisplayTime = "12/28/2026 01:00:00"; },
                              {false, std::nullopt, std::nullopt}},
                      RuleRow{"the AM/PM form of the first read",
                              [](auto& in) { in.LastDisplayTime = "12/27/2026 12:59:59 PM"; },
                              {true, std::nullopt, Stored(kNow)}},
                      RuleRow{"a malformed time waits a whole period from now",
                              [](auto& in) { in.LastDisplayTime = "28.12.2026 25:00"; },
                              {false, std::nullopt, Stored(kNow)}},
                      RuleRow{"an absent time starts from now", [](auto&) {}, {false, std::nullopt, Stored(kNow)}},
                      RuleRow{"one app open: neither counter nor time changes",
                              [](auto& in) {
                                // 90000 seconds is over the threshold, so the single app open is
                                // what holds the offer back.
                                in.AppOpenCount = 1;
                                in.LastDisplayTime = Stored(kNow.AddSeconds(-90000));
                              },
                              {false, std::nullopt, std::nullopt}},
                      RuleRow{"a running tutorial decides nothing",
                              [](auto& in) {
                                // Without the tutorial these inputs are those of the first-reach
                                // row, which shows the offer.
                                in.TutorialActive = true;
                                in.FirstDisplayCompleted = 0;
                              },
                              {false, std::nullopt, std::nullopt}},
                      RuleRow{"the first trade claimed: never",
                              [](auto& in) {
                                // Both ways to a display are open here, the first reach and an
                                // overdue time, and the claimed transfer closes both.
                                in.FirstTransferClaimed = true;
                                in.FirstDisplayCompleted = 0;
                                in.LastDisplayTime = Stored(kNow.AddSeconds(-90000));
                              },
                              {false, std::nullopt, std::nullopt}}),
    testsupport::RowName());

// Writing pads to two digits and uses 24 hours; reading also takes unpadded numbers with AM or PM,
// so "1:02:03 PM" is 13:02:03. The month 13 is refused, which shows that the month comes first,
// and so are hour 24, trailing text, another date order and an empty text.
TEST(OfferStoredTime, IsMonthFirstAndTwentyFourHour) {
  EXPECT_EQ(Rule::StoredTimeText(engine::DateTime::FromParts(2026, 3, 4, 1, 2, 3)), "03/04/2026 01:02:03");
  EXPECT_EQ(Rule::ParseStoredTime("03/04/2026 13:02:03"), engine::DateTime::FromParts(2026, 3, 4, 13, 2, 3));
  EXPECT_EQ(Rule::ParseStoredTime("3/4/2026 1:02:03 PM"), engine::DateTime::FromParts(2026, 3, 4, 13, 2, 3));
  for (const char* bad : {"", "13/04/2026 01:02:03", "03/04/2026 24:00:00", "03/04/2026 01:02:03 x", "2026-03-04"})
    EXPECT_FALSE(Rule::ParseStoredTime(bad).has_value()) << bad;
}

class CorvaniOfferPanelTest : public testsupport::PanelTest {};

// Plays the pop-up through two rounds, one ended by a touch outside and one by the claim. There is
// no menu here, so the tab change is seen as a request, while the micro-task panel is a real one
// under the same root.
TEST_F(CorvaniOfferPanelTest, ShowsGlowingAndTheClaimLeadsToTheMicroTasks) {
  engine::GameObject* root = engine::GameObject::Create("Menu");
  auto* panel = CorvaniOfferPanel::Create(root->GetTransform());
  auto* tasks = MicroTaskController::Create(root->GetTransform());
  // The tab starts at -1, which is no tab, so a request that was not raised cannot pass for one.
  int closed = 0, tab = -1;
  auto a = CorvaniOfferPanel::OnCorvaniOfferPanelClosed.Subscribe([&] { ++closed; });
  auto b = WalletPanelRequests::OnBottomBarSelectRequested.Subscribe([&](int t) { tab = t; });
  using View = CorvaniOfferPanel::View;
  // Declared outside the rows because the third row finds it and the fourth reads it again, after
  // the pop-up has been hidden.
  engine::Transform* glow = nullptr;
  testsupport::PlayTimeline<View>([&]() -> const View& { return panel->State(); },
                                  {{"hidden at first", 0, nullptr, View{false, false}},
                                   {"shown", 0.1, [&] { panel->DisplayPanel(); }, View{true, true}},
                                   {"a touch outside hides it", 0.4,
                                    [&] {
                                      glow = root->GetTransform().Find("CorvaniOfferPanel/PanelContents/Glow");
                                      ASSERT_NE(glow, nullptr);
                                      // Read 0.3 seconds after the display and before the touch,
                                      // while the pulse still runs.
                                      EXPECT_GT(glow->GetLocalScale().x, 1.0f) << "the glow pulses";
                                      panel->TouchedOutside();
                                    },
                                    View{false, false}},
                                   {"shown again and claimed", 0.6,
                                    [&] {
                                      // An exact comparison: hiding must put the scale back to 1,
                                      // not leave it wherever the pulse stood.
                                      EXPECT_EQ(glow->GetLocalScale().x, 1.0f) << "the glow stopped at rest";
                                      panel->DisplayPanel();
                                      panel->ClaimButtonPressed();
                                    },
                                    View{false, false}}});
  // One closing from the touch outside and one from the claim.
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(tab, 4);
  EXPECT_TRUE(tasks->State().PanelShown);
}

}  // namespace
