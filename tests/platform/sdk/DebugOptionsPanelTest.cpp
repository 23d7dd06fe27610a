// The debug options panel's edited values: the order they are listed in, numbers kept inside their
// range and moved by their increment, texts the owner refuses, and the owner's changed notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Numbers.h"
#include "platform/sdk/DebugOptionsPanel.h"
#include "tests/support/TestNames.h"

namespace {

// An owner of one number that raises the panel's notification when it changes, as the game's
// option holders do; its setter also counts how often it was reached.
struct Owner {
  double Value = 0;
  int Sets = 0;
  // Builds a numeric value whose getter and setter hold a plain pointer to this owner, so the
  // owner must stay alive and in place while the panel may call them.
  sdk::DebugValue Entry(const std::string& name, double min, double max, double increment, int order) {
    sdk::DebugValue v;
    v.Category = "Debug";
    v.Name = name;
    v.DisplayName = name + " shown";
    v.Min = min;
    v.Max = max;
    v.Increment = increment;
    v.Order = order;
    v.Get = [this] { return engine::ShortestText(Value); };
    v.Set = [this, name](const std::string& text) {
      double d = 0;
      // Returning false tells the panel that the text was refused; neither Value nor Sets has been
      // touched by then.
      if (!engine::TryParseDouble(text, d)) return false;
      ++Sets;
      // An unchanged value counts as accepted but raises no notification. Sets has already gone
      // up, so it counts parsed texts, not changes.
      if (d == Value) return true;
      Value = d;
      sdk::DebugOptionsPanel::NotifyChanged(name);
      return true;
    };
    return v;
  }
};

class DebugOptionsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    _subscription =
        sdk::DebugOptionsPanel::ValueChanged.Subscribe([this](const std::string& n) { Changed.push_back(n); });
  }
  void TearDown() override {
    // Replaces the subscription before the reset, because its handler captures this fixture and
    // writes to Changed.
    _subscription = {};
    engine::Engine::Reset();
  }
  std::vector<std::string> Changed;

 private:
  engine::Subscription _subscription;
};

// With orders 3, 1, 3 and -2 the list runs Gift (-2), Stat (1), Amount (3), Mode (3). Amount and
// Mode tie, and Amount was registered first.
TEST_F(DebugOptionsPanelTest, ValuesAreListedBySortOrderThenByRegistration) {
  Owner a, b, c, d;
  sdk::DebugOptionsPanel::RegisterValue(a.Entry("Amount", 0, 10, 1, 3));
  sdk::DebugOptionsPanel::RegisterValue(b.Entry("Stat", 0, 10, 1, 1));
  sdk::DebugOptionsPanel::RegisterValue(c.Entry("Mode", 0, 10, 1, 3));
  sdk::DebugOptionsPanel::RegisterValue(d.Entry("Gift", 0, 10, 1, -2));
  std::vector<std::string> names;
  for (const sdk::DebugValue& v : sdk::DebugOptionsPanel::Values()) names.push_back(v.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Gift", "Stat", "Amount", "Mode"}));

  // A second value of a name takes the first one's place and replaces its owner.
  Owner e;
  // The first owner of "Stat" still holds 0, so reading back "7" shows that the new getter is the
  // one in use.
  e.Value = 7;
  sdk::DebugOptionsPanel::RegisterValue(e.Entry("Stat", 0, 10, 1, 1));
  ASSERT_EQ(sdk::DebugOptionsPanel::Values().size(), 4u);
  EXPECT_EQ(sdk::DebugOptionsPanel::Values()[1].DisplayName, "Stat shown");
  EXPECT_EQ(sdk::DebugOptionsPanel::GetValue("Stat"), "7");
  // An unknown name gives no value at all, which a caller can tell apart from an empty text.
  EXPECT_EQ(sdk::DebugOptionsPanel::GetValue("Nope"), std::nullopt);
}

// One edit and its expected outcome. Start is the owner's number before the edit and Value the
// number after it; Accepted and Notified are separate because an edit can be accepted without
// changing anything.
struct EditCase {
  std::string Name;
  double Start;
  std::string Text;  // set from this text when Steps is 0
  // Signed count of increments. Since 0 selects the text edit, a step of zero can't be described
  // by a row.
  int Steps;
  bool Accepted;
  double Value;
  bool Notified;
};

class DebugOptionsPanelEditTest : public DebugOptionsPanelTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(DebugOptionsPanelEditTest, AnEditStaysInsideTheRangeAndNotifiesOnlyAChange) {
  const EditCase& c = GetParam();
  Owner owner;
  owner.Value = c.Start;
  // The rows depend on this range of -5 to 20 and increment of 2.5, so changing either means
  // working out their expected values again.
  sdk::DebugOptionsPanel::RegisterValue(owner.Entry("Amount", -5, 20, 2.5, 0));
  // Capturing starts after the registration, so the log check below sees just what the edit
  // writes.
  engine::LogCapture log;
  bool accepted = c.Steps == 0 ? sdk::DebugOptionsPanel::SetValue("Amount", c.Text)
                               : sdk::DebugOptionsPanel::StepValue("Amount", c.Steps);
  EXPECT_EQ(accepted, c.Accepted);
  EXPECT_DOUBLE_EQ(owner.Value, c.Value);
  // Comparing the whole list also catches a double notification, for instance one for the raw
  // number and one for the clamped one.
  EXPECT_EQ(Changed, c.Notified ? std::vector<std::string>{"Amount"} : std::vector<std::string>{});
  if (!c.Accepted) EXPECT_TRUE(log.Contains("Debug option Amount")) << "a refused text is logged";
}

// Steps are worked out first and then clamped: 4 - 3 * 2.5 = -3.5 stays as it is, while 19 + 2.5 =
// 21.5 becomes 20. Going down from -5 gives -7.5, which is clamped back to -5 and so notifies
// nobody. Infinity is refused outright, not clamped to the top like "1000".
INSTANTIATE_TEST_SUITE_P(Edits, DebugOptionsPanelEditTest,
                         ::testing::Values(EditCase{"InsideTheRange", 1, "12.5", 0, true, 12.5, true},
                                           EditCase{"AboveTheRangeIsTheTop", 1, "1000", 0, true, 20, true},
                                           EditCase{"BelowTheRangeIsTheBottom", 1, "-7", 0, true, -5, true},
                                           EditCase{"TheSameValueChangesNothing", 4, "4", 0, true, 4, false},
                                           EditCase{"NotANumberIsRefused", 4, "four", 0, false, 4, false},
                                           EditCase{"InfinityIsRefused", 4, "inf", 0, false, 4, false},
                                           EditCase{"OneIncrementUp", 4, "", 1, true, 6.5, true},
                                           EditCase{"ThreeIncrementsDown", 4, "", -3, true, -3.5, true},
                                           EditCase{"UpPastTheTopStopsThere", 19, "", 1, true, 20, true},
                                           EditCase{"DownAtTheBottomChangesNothing", -5, "", -1, true, -5, false}),
                         testsupport::RowName());

TEST_F(DebugOptionsPanelTest, TextValuesAreTheOwnersToRefuseAndCannotBeStepped) {
  std::string mode = "All";
  sdk::DebugValue v;
  v.Name = "Mode";
  // Marks the value as text, so the range and increment are left unset and StepValue is expected
  // to refuse it.
  v.Numeric = false;
  v.Get = [&mode] { return mode; };
  v.Set = [&mode](const std::string& text) {
    if (text != "All" && text != "Hunt") return false;
    mode = text;
    sdk::DebugOptionsPanel::NotifyChanged("Mode");
    return true;
  };
  sdk::DebugOptionsPanel::RegisterValue(v);
  engine::LogCapture log;
  EXPECT_TRUE(sdk::DebugOptionsPanel::SetValue("Mode", "Hunt"));
  EXPECT_FALSE(sdk::DebugOptionsPanel::SetValue("Mode", "Raid"));
  EXPECT_TRUE(log.Contains("'Raid' is not one of its values"));
  EXPECT_FALSE(sdk::DebugOptionsPanel::StepValue("Mode", 1));
  EXPECT_EQ(mode, "Hunt");
  // A single entry: the accepted "Hunt" notified, while the refused "Raid" and the refused step
  // did not.
  EXPECT_EQ(Changed, (std::vector<std::string>{"Mode"}));
  EXPECT_FALSE(sdk::DebugOptionsPanel::SetValue("Nope", "1")) << "no such value";
  EXPECT_FALSE(sdk::DebugOptionsPanel::StepValue("Nope", 1));
}

TEST_F(DebugOptionsPanelTest, AnEngineResetEmptiesThePanel) {
  // Fills the panel with a value and an option and shows it, so that the three checks after the
  // reset each have something to see removed.
  Owner a;
  sdk::DebugOptionsPanel::RegisterValue(a.Entry("Amount", 0, 10, 1, 0));
  sdk::DebugOptionsPanel::Register("Debug", "GiftReward", [] {});
  sdk::DebugOptionsPanel::Show();
  engine::Engine::Reset();
  EXPECT_TRUE(sdk::DebugOptionsPanel::Values().empty());
  EXPECT_TRUE(sdk::DebugOptionsPanel::Options().empty());
  EXPECT_FALSE(sdk::DebugOptionsPanel::IsVisible());
}

}  // namespace
