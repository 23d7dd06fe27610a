// The worked example panel: its View across a timeline of earnings, a collect and the hide timer,
// and what it asks upward.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/examples/CoinNoticePanel.h"
#include "platform/engine/examples/ExampleRequests.h"
#include "tests/support/PanelFixture.h"

namespace engine::examples {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// CoinNoticePanel. A failed comparison then prints the fields instead of raw bytes.
void PrintTo(const CoinNoticePanel::View& v, std::ostream* os) {
  *os << "{shown " << v.Shown << ", \"" << v.Amount << "\", collect " << v.CollectEnabled << "}";
}
}  // namespace engine::examples

namespace {

using engine::examples::CoinNoticePanel;
using engine::examples::ExampleRequests;
using View = CoinNoticePanel::View;
using Row = testsupport::TimelineRow<View>;

class CoinNoticePanelTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    // The base SetUp comes first, and the panel exists before any row raises an event. The
    // subscription is held in _subs, so requests are recorded in Collected for as long as the
    // fixture keeps it.
    Panel = CoinNoticePanel::Create(canvas->GetTransform());
    _subs += ExampleRequests::OnCollectRequested.Subscribe([this](int amount) { Collected.push_back(amount); });
  }
  void Play(const std::vector<Row>& rows) {
    // The state is fetched through a callback, so a row is compared with the panel as it is at
    // that row's time.
    testsupport::PlayTimeline<View>([this]() -> const View& { return Panel->State(); }, rows);
  }
  static void Earn(int coins) { CoinNoticePanel::OnCoinsEarned.Raise(coins); }
  void Press() { Panel->GetParts().Collect->Click(); }

  CoinNoticePanel* Panel = nullptr;
  std::vector<int> Collected;
  engine::Subscriptions _subs;
};

TEST_F(CoinNoticePanelTest, EarningsAddUpAndTheNoticeHidesThreeSecondsAfterTheLast) {
  ASSERT_EQ(CoinNoticePanel::Instance(), Panel);
  // The earning at 2.0 moves the hiding time from 0.5 + 3 = 3.5 to 2.0 + 3 = 5.0. The row at 4.9
  // would fail if the first timer still ran, and the one at 5.1 if the second did not.
  Play({
      {"closed at first", 0, nullptr, View{}},
      {"first earning", 0.5, [] { Earn(5); }, View{true, "+5", true}},
      {"second earning adds up", 2.0, [] { Earn(7); }, View{true, "+12", true}},
      {"the timer restarted with it", 4.9, nullptr, View{true, "+12", true}},
      {"hidden three seconds after the last", 5.1, nullptr, View{}},
      {"a bad amount changes nothing", 5.5, [] { Earn(-3); }, View{}},
      {"a new earning starts from zero", 6.0, [] { Earn(2); }, View{true, "+2", true}},
  });
  EXPECT_TRUE(Collected.empty()) << "hiding asks for nothing";
  EXPECT_EQ(Panel->GetParts().Amount->GetText(), "+2") << "the View is what the texts show";
}

TEST_F(CoinNoticePanelTest, CollectAsksOnceWithTheShownAmountAndHides) {
  // The first notice would have hidden at 0.2 + 3 = 3.2, but it was collected at 1.0. The row at
  // 3.4 shows that its timer does not touch the second notice, which hides after 2.0 + 3 = 5.0.
  Play({
      {"earned", 0.2, [] { Earn(4); }, View{true, "+4", true}},
      {"collected", 1.0, [this] { Press(); }, View{}},
      {"a second press while hidden does nothing", 1.1, [this] { Press(); }, View{}},
      {"earned again", 2.0, [] { Earn(1); }, View{true, "+1", true}},
      {"the collected notice's timer hides nothing", 3.4, nullptr, View{true, "+1", true}},
      {"its own timer does", 5.1, nullptr, View{}},
  });
  // A single entry: the press at 1.1 asked for nothing, and the second notice ran out without
  // asking.
  EXPECT_EQ(Collected, std::vector<int>{4});
}

TEST_F(CoinNoticePanelTest, AHiddenPanelDoesNotListen) {
  Panel->GetGameObject().SetActive(false);
  Earn(3);
  EXPECT_EQ(CoinNoticePanel::OnCoinsEarned.ListenerCount(), 0u);
  Panel->GetGameObject().SetActive(true);
  Earn(3);
  // The 3 earned while inactive is lost, so the text is "+3" and not "+6". The extra parentheses
  // keep the macro from splitting the braces at their commas.
  EXPECT_EQ(Panel->State(), (View{true, "+3", true}));
}

}  // namespace
