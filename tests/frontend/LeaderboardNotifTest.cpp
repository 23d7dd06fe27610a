// The leaderboard's pinned own-row notices: the upper one while the player's row is scrolled above
// the view, the lower one while it is below, none while it is in view, not allowed or absent; a
// press moves the list in 2 s to bring the row to the top of the view, a drag stops the move.
#include <gtest/gtest.h>

#include "frontend/GromButton.h"
#include "frontend/LeaderboardNotif.h"
#include "platform/engine/GameObject.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

using N = LeaderboardNotif::Notice;

struct NoticeCase {
  const char* Name;
  int Position;
  float Offset;
  N Expected;
};

class NoticeRule : public ::testing::TestWithParam<NoticeCase> {};

// Rows of 100 in a view 500 high.
TEST_P(NoticeRule, ThePinnedNoticeIsTheEdgeTheRowLeftBy) {
  const NoticeCase& c = GetParam();
  EXPECT_EQ(LeaderboardNotif::NoticeFor(c.Position, c.Offset, 100, 500), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, NoticeRule,
                         ::testing::Values(NoticeCase{"first row at the top", 0, 0, N::None},
                                           NoticeCase{"last whole row in view", 4, 0, N::None},
                                           NoticeCase{"a row cut at the bottom", 5, 50, N::Lower},
                                           NoticeCase{"below the view", 9, 0, N::Lower},
                                           NoticeCase{"scrolled past above", 2, 250, N::Upper},
                                           NoticeCase{"no own row", -1, 0, N::None}),
                         testsupport::RowName());

TEST(LeaderboardNotifRules, TheMoveStopsAtTheListsEnd) {
  EXPECT_FLOAT_EQ(LeaderboardNotif::OffsetToShow(3, 20, 100, 500), 300);
  EXPECT_FLOAT_EQ(LeaderboardNotif::OffsetToShow(19, 20, 100, 500), 1500);  // the list's last screen
  EXPECT_FLOAT_EQ(LeaderboardNotif::OffsetToShow(2, 3, 100, 500), 0);       // a list shorter than the view
}

class LeaderboardNotifTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    LeaderboardNotif::Parts parts;
    parts.Upper = engine::GameObject::Create("Upper")->AddComponent<GromButton>();
    parts.Lower = engine::GameObject::Create("Lower")->AddComponent<GromButton>();
    notif = engine::GameObject::Create("Ranking")->AddComponent<LeaderboardNotif>();
    notif->Wire(parts);
    lower = parts.Lower;
  }
  LeaderboardNotif* notif = nullptr;
  GromButton* lower = nullptr;
};

TEST_F(LeaderboardNotifTest, APressBringsTheRowIntoViewAndADragTakesItOutAgain) {
  notif->SetList(30, 20, true);
  EXPECT_TRUE(notif->GetView().LowerShown);
  EXPECT_FALSE(notif->GetView().UpperShown);
  EXPECT_TRUE(lower->GetGameObject().ActiveSelf());
  ASSERT_TRUE(lower->Click());
  RunTo(engine::Time::GameTime() + 1);
  EXPECT_TRUE(notif->GetView().Moving);
  RunTo(engine::Time::GameTime() + 1.2);
  EXPECT_FALSE(notif->GetView().Moving);
  const float shown =
      LeaderboardNotif::OffsetToShow(20, 30, LeaderboardNotif::RowHeight, LeaderboardNotif::ViewportHeight);
  EXPECT_FLOAT_EQ(notif->GetView().Offset, shown);
  EXPECT_FALSE(notif->GetView().LowerShown || notif->GetView().UpperShown);
  // Scrolled further down, the row leaves by the top.
  notif->Drag(LeaderboardNotif::RowHeight * 2);
  EXPECT_TRUE(notif->GetView().UpperShown);
  // A drag past either end stays within the list.
  notif->Drag(-1e6f);
  EXPECT_FLOAT_EQ(notif->GetView().Offset, 0);
  EXPECT_TRUE(notif->GetView().LowerShown);
}

TEST_F(LeaderboardNotifTest, NoNoticeWhileNotAllowedOrWithoutTheOwnRow) {
  notif->SetList(30, 20, false);
  EXPECT_FALSE(notif->GetView().LowerShown || notif->GetView().UpperShown);
  notif->SetList(30, -1, true);
  EXPECT_FALSE(notif->GetView().LowerShown || notif->GetView().UpperShown);
  notif->FindPlayerStats();
  EXPECT_FALSE(notif->GetView().Moving);
  notif->SetList(5, 7, true);  // a position past the list is no row of it
  EXPECT_EQ(notif->GetView().OwnPosition, -1);
}

}  // namespace
