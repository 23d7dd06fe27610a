// The dollar reset notice: opened by the reset rule's request alone, animated once however often it
// is opened, hidden once its closing animation ends, and kept open when opened again meanwhile.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/engine/Engine.h"
#include "records/USDCloudSaveController.h"
#include "tests/support/PanelFixture.h"
#include "wallet/USDResetInfoPanel.h"
#include "wallet/WalletStartup.h"

// gtest finds this printer through the namespace of its argument's type, so it stands outside the
// unnamed namespace. A failed comparison then prints the fields instead of raw bytes.
void PrintTo(const USDResetInfoPanel::View& v, std::ostream* os) {
  *os << "{shown " << v.Shown << ", active " << v.Active << ", animations " << v.OpenAnimations << "}";
}

namespace {

using View = USDResetInfoPanel::View;
using Row = testsupport::TimelineRow<View>;

class USDResetInfoPanelTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Panel = USDResetInfoPanel::Create(WalletStartup::PopupRoot());
  }
  // The state is read through a function, so each row sees the panel as it is at that moment and
  // not a copy taken at the start.
  void Play(const std::vector<Row>& rows) {
    testsupport::PlayTimeline<View>([this]() -> const View& { return Panel->State(); }, rows);
  }
  static void Request() { USDCloudSaveController::OnUSDResetNoticeRequested.Raise(); }
  USDResetInfoPanel* Panel = nullptr;
};

// The three values are Shown, Active and the number of opening animations. Close() clears Active
// at once, while Shown stays true until the shrinking ends. The count stays at 1 through the
// second request and reaches 2 only after a full close and a new request.
TEST_F(USDResetInfoPanelTest, TheRulesRequestAloneOpensItOnceAndClosingHidesItAfterTheAnimation) {
  ASSERT_EQ(USDResetInfoPanel::Instance(), Panel);
  Play({
      {"closed at first", 0, nullptr, View{false, false, 0}},
      {"the request opens it", 0.1, [] { Request(); }, View{true, true, 1}},
      {"a second request while open does nothing", 0.2, [] { Request(); }, View{true, true, 1}},
      {"closing: still shown while it shrinks", 0.6, [this] { Panel->Close(); }, View{true, false, 1}},
      {"closing while closing does nothing", 0.65, [this] { Panel->Close(); }, View{true, false, 1}},
      {"hidden once the animation ended", 1.0, nullptr, View{false, false, 1}},
      {"the next request animates again", 1.2, [] { Request(); }, View{true, true, 2}},
  });
  EXPECT_TRUE(Panel->GetParts().Panel->ActiveSelf()) << "the View is what the object shows";
  Play({{"settled at full size", 2.0, nullptr, View{true, true, 2}}});
  EXPECT_FLOAT_EQ(Panel->GetParts().Animated->GetLocalScale().x, 1.0f);
}

TEST_F(USDResetInfoPanelTest, ARequestWhileItShrinksKeepsItShown) {
  Play({
      {"opened", 0.1, [] { Request(); }, View{true, true, 1}},
      {"closing", 0.6, [this] { Panel->Close(); }, View{true, false, 1}},
      {"opened again before the end", 0.7, [] { Request(); }, View{true, true, 2}},
      {"the closing's end hides nothing", 1.5, nullptr, View{true, true, 2}},
  });
  EXPECT_TRUE(Panel->GetParts().Panel->ActiveSelf());
  EXPECT_FLOAT_EQ(Panel->GetParts().Animated->GetLocalScale().x, 1.0f) << "grown back, not left shrunk";
}

}  // namespace
