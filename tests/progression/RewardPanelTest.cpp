// The reward panel on its timeline: a single card closes on the first tap after it is shown, a
// chest opens, fans its tiles out and closes on the first tap after they landed, skip after the
// opening only re-enables the next button, an owned hero's token bar grows from before to after
// the grant, and each showing is closed (and heard) once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/TutorialEvents.h"
#include "platform/engine/GameObject.h"
#include "progression/ChestRewardUI.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

// gtest finds this printer through the namespace of View's enclosing class, so it has to stand in
// the global namespace and not in the unnamed one below. A tile's type and anchor are not printed:
// two views that differ in nothing else look the same in a failure message.
void PrintTo(const RewardPanel::View& v, std::ostream* os) {
  *os << "{shown " << v.Shown << ", chest " << v.ChestShown << " skin " << v.ChestIndex << " open-button "
      << v.ChestOpenShown << ", next '" << v.NextText << "' " << v.NextEnabled << ", skip " << v.SkipShown << "/"
      << v.SkipEnabled << ", remaining '" << v.Remaining << "', opened " << v.Opened << ", tiles " << v.Tiles.size()
      << " [";
  for (const RewardPanel::Tile& t : v.Tiles) *os << t.Value << (t.Shown ? "+" : "-") << " ";
  *os << "], card " << v.CardShown << " '" << v.CardValue << "', token " << v.TokenShown << " '" << v.TokenText << "' "
      << v.TokenFill << ", new hero " << v.NewHeroShown << "}";
}

namespace {

using RT = Enums::RewardType;
using CT = Enums::RewardContentType;
using View = RewardPanel::View;
using Row = testsupport::TimelineRow<View>;

SingleRewardContent Bundle(CT type, std::vector<SingleReward> rewards) {
  SingleRewardContent b;
  b.RewardContentType = type;
  b.Reward = std::move(rewards);
  return b;
}

// Gives one amount per entry in the bundle's order, so that an amount and its reward share an
// index when both go to the panel. The test bundles repeat the same number as minimum and maximum,
// which leaves no doubt about the expected value.
std::vector<float> Amounts(const SingleRewardContent& b) {
  std::vector<float> out;
  for (const SingleReward& r : b.Reward) out.push_back(r.MaxAmount);
  return out;
}

// Counts the closing and the claim separately, because a single card raises both events while an
// opened chest raises just the closing.
class RewardPanelTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Panel = RewardPanel::Create(engine::GameObject::Create("Root")->GetTransform());
    _subs += RewardManager::OnCloseRewardPanel.Subscribe([this] { ++Closed; });
    _subs += TutorialEvents::OnRewardClaimed.Subscribe([this] { ++Claimed; });
  }
  void TearDown() override {
    // The handlers capture this fixture, so they are dropped before the base class takes its world
    // down.
    _subs.Clear();
    PanelTest::TearDown();
  }
  // Passes a getter and not a View, so that the state can be read afresh at each row's time.
  void Play(const std::vector<Row>& rows) {
    testsupport::PlayTimeline<View>([this]() -> const View& { return Panel->State(); }, rows);
  }
  // The hero lists are in the opposite order to RewardPanel::Show, which takes the new heroes
  // first. Here the token counts come first because more tests need them.
  void Show(const SingleRewardContent& b, std::vector<RewardPanel::HeroTokens> heroes = {},
            std::vector<int> newHeroes = {}) {
    Panel->Show(b, Amounts(b), newHeroes, heroes);
  }

  RewardPanel* Panel = nullptr;
  int Closed = 0;
  int Claimed = 0;

 private:
  engine::Subscriptions _subs;
};

// The card of a single bundle's first entry, before its next button comes on.
View SingleCard(const std::string& value) {
  // Fields not set here keep their defaults, ChestIndex among them. A test that showed a box
  // before the card has to set the skin itself.
  View v;
  v.Shown = true;
  v.NextText = "TAP3";
  RewardPanel::Tile tile;
  tile.Type = RT::Gold;
  tile.Value = value;
  v.Tiles = {tile};
  v.CardShown = true;
  v.CardValue = value;
  return v;
}

TEST_F(RewardPanelTest, ASingleBundleShowsItsFirstEntryAndTheFirstTapAfterItIsShownCloses) {
  // The second entry is there to be left out: the expected view holds one tile, the 40 gold, and
  // no trace of the 7 diamonds.
  Show(Bundle(CT::Single, {{RT::Gold, 40, 40, 0}, {RT::Diamond, 7, 7, 0}}));
  View enabled = SingleCard("40");
  enabled.NextEnabled = true;
  View claimed = enabled;
  // The button goes off with the tap and not with the closing 0.1 s later, so a second tap in
  // between finds it disabled and cannot claim again.
  claimed.NextEnabled = false;
  // The checks stand a little after each change: the button comes on at 0.1 and is read at 0.12,
  // and the tap at 0.15 closes the panel at 0.25, which is read at 0.3.
  Play({
      {"the first entry only, next off", 0, nullptr, SingleCard("40")},
      {"a tap before it is on is ignored", 0.05, [this] { Panel->ClaimReward(); }, SingleCard("40")},
      {"next on after 0.1 s", 0.12, nullptr, enabled},
      {"the tap takes the card", 0.15, [this] { Panel->ClaimReward(); }, claimed},
      {"closed 0.1 s later", 0.3, nullptr, View{}},
      {"a tap on a closed panel does nothing", 0.4, [this] { Panel->ClaimReward(); }, View{}},
  });
  // Still one after the tap at 0.4, which reached a panel already closed.
  EXPECT_EQ(Closed, 1);
  EXPECT_EQ(Claimed, 1) << "the tutorial hears the handed-over reward";
  EXPECT_FALSE(Panel->GetParts().Root->ActiveSelf()) << "the View is what the objects show";
}

TEST_F(RewardPanelTest, AChestOfFiveOpensFansItsTilesAndClosesOnTheFirstTapAfterTheyLanded) {
  const SingleRewardContent box = Bundle(CT::BigBox, {{RT::Gold, 100, 100, 0},
                                                      {RT::Diamond, 5, 5, 0},
                                                      {RT::Key, 1, 1, 0},
                                                      {RT::Gold, 50, 50, 0},
                                                      {RT::USD, 0.25f, 0.25f, 0}});
  Show(box);
  View formed = Panel->State();
  // Has to stop the test on a wrong count, since Tiles[4] and the fan loop below index into the
  // list.
  ASSERT_EQ(formed.Tiles.size(), 5u);
  EXPECT_EQ(formed.ChestIndex, 3) << "a big box wears the fourth skin";
  EXPECT_TRUE(formed.ChestShown && formed.ChestOpenShown);
  EXPECT_EQ(formed.NextText, "TAP1");
  EXPECT_EQ(formed.Remaining, "5");
  EXPECT_EQ(formed.Tiles[4].Value, "0.2500") << "dollars with four decimals";
  const std::vector<std::pair<float, float>> fan = {{25, 750}, {0, 750}, {-25, 750}, {18.75f, 1100}, {-18.75f, 1100}};
  // The anchors are already set while the chest is still shut and its tiles hidden, so the reveal
  // needs no further layout. Five tiles fill a row of three and leave a row of two.
  for (size_t i = 0; i < fan.size(); ++i) {
    EXPECT_FLOAT_EQ(formed.Tiles[i].Anchor.AngleDegrees, fan[i].first) << i;
    EXPECT_FLOAT_EQ(formed.Tiles[i].Anchor.Radius, fan[i].second) << i;
    EXPECT_FALSE(formed.Tiles[i].Shown) << i;
  }
  // Each expected view copies the one before and changes just what that step may change, so a side
  // effect on another field fails the row.
  View opening = formed;
  opening.ChestOpenShown = false;
  View revealed = opening;
  revealed.NextText = "TAP2";
  // Opened jumps to the full count at the reveal, together with every tile's Shown, although the
  // tiles leave one after another. Remaining keeps its "5" through all the views.
  revealed.Opened = 5;
  revealed.SkipShown = true;
  revealed.SkipEnabled = true;
  for (RewardPanel::Tile& t : revealed.Tiles) t.Shown = true;
  View landed = revealed;
  landed.NextEnabled = true;
  // Opened at 0.5: a tenth of the opening, then the reveal 0.1 s on; five tiles leave 0.075 s
  // apart and the last lands 0.8 s after it left (0.5 + 0.1 + 0.375 + 0.8 = 1.775).
  Play({
      {"a tap on the formed chest is ignored", 0.3, [this] { Panel->ClaimReward(); }, formed},
      {"the chest-open button", 0.5, [this] { Panel->ChestOpenAnimated(); }, opening},
      {"a second press does nothing", 0.55, [this] { Panel->ChestOpenAnimated(); }, opening},
      {"revealed: every tile shown", 0.72, nullptr, revealed},
      {"still flying: a tap is ignored", 1.7, [this] { Panel->ClaimReward(); }, revealed},
      {"landed: next on", 1.8, nullptr, landed},
      {"the next tap closes", 1.85, [this] { Panel->ClaimReward(); }, View{.ChestIndex = 3}},
  });
  // The closed view in the last row keeps ChestIndex 3 while the other fields go back to their
  // defaults, because the skin outlives a showing.
  EXPECT_EQ(Closed, 1);
  EXPECT_EQ(Claimed, 0) << "an opened chest hands over no single tile";
}

TEST_F(RewardPanelTest, SkipRightAfterTheChestOpensOnlyReenablesTheNextButton) {
  Show(Bundle(CT::Box, {{RT::Gold, 10, 10, 0}, {RT::Diamond, 2, 2, 0}}));
  Panel->ChestOpenAnimated();
  // The times are absolute on the fixture's clock, so the rows below go on from 0.25. By then the
  // chest opened at 0 has revealed its tiles.
  PanelFixture::RunTo(0.25);
  View revealed = Panel->State();
  ASSERT_TRUE(revealed.SkipEnabled);
  ASSERT_EQ(revealed.Opened, 2);
  View skipped = revealed;
  // Skip switches itself off at once, but the next button follows 0.15 s later, at 0.45. Without
  // the skip, two tiles would land at about 0.1 + 0.15 + 0.8 = 1.05 s, so the button at 0.46 is
  // the skip's doing.
  skipped.SkipEnabled = false;
  View reenabled = skipped;
  reenabled.NextEnabled = true;
  Play({
      {"skip pressed", 0.3, [this] { Panel->SkipAll(); }, skipped},
      {"nothing opens", 0.4, nullptr, skipped},
      {"next on 0.15 s later", 0.46, nullptr, reenabled},
  });
  EXPECT_EQ(Claimed, 0);
  EXPECT_EQ(Closed, 0);
}

TEST_F(RewardPanelTest, AnOwnedHerosTokenBarGrowsFromBeforeToAfterTheGrant) {
  // 15 tokens after a grant of 5, 20 needed: from 10/20 to 15/20.
  Show(Bundle(CT::Single, {{RT::CharacterToken, 5, 5, 2}}), {{2, 15, 20}});
  const View start = Panel->State();
  EXPECT_FALSE(start.CardShown) << "a hero token shows the bar, not the card";
  EXPECT_TRUE(start.TokenShown);
  EXPECT_EQ(start.TokenText, "10/20");
  EXPECT_FLOAT_EQ(start.TokenFill, 0.5f);
  PanelFixture::RunTo(1.0);
  EXPECT_EQ(Panel->State().TokenText, "10/20") << "the text changes after the token animation's steps";
  // The text has changed 0.05 s after the intro while the bar has barely started, so text and fill
  // are checked apart. The fill is read again once the growth time has passed as well.
  PanelFixture::RunTo(RewardPanel::TokenIntroSeconds + 0.05);
  EXPECT_EQ(Panel->State().TokenText, "15/20");
  EXPECT_LT(Panel->State().TokenFill, 0.75f) << "the bar grows over a second";
  PanelFixture::RunTo(RewardPanel::TokenIntroSeconds + RewardPanel::TokenGrowSeconds + 0.1);
  EXPECT_FLOAT_EQ(Panel->State().TokenFill, 0.75f);
}

TEST_F(RewardPanelTest, AHeroTheBundleUnlockedShowsTheHeroNotItsBar) {
  // Hero 4 has token counts as well as a place among the new heroes, so this pins the precedence:
  // without that place the bar would be due, from 0/4 to 2/4.
  Show(Bundle(CT::Single, {{RT::CharacterToken, 2, 2, 4}}), {{4, 2, 4}}, {4});
  EXPECT_TRUE(Panel->State().NewHeroShown);
  EXPECT_FALSE(Panel->State().TokenShown);
  EXPECT_FALSE(Panel->State().CardShown);
}

TEST_F(RewardPanelTest, ANewBundleWhileOpenStartsOverAndItsShowingClosesOnce) {
  Show(Bundle(CT::Box, {{RT::Gold, 10, 10, 0}, {RT::Diamond, 2, 2, 0}}));
  Panel->ChestOpenAnimated();
  // At 0.15 the chest has been opened but its tiles are not yet revealed, so its routine is still
  // pending when the second bundle arrives.
  PanelFixture::RunTo(0.15);
  Show(Bundle(CT::Single, {{RT::Gold, 40, 40, 0}}));
  // Read at 0.5, well after the old reveal was due and after the card's own button came on at
  // about 0.25. The skin is 2 because a single bundle keeps the one the box before it wore.
  Play({{"the old chest's routine does not reveal the card's tiles", 0.5, nullptr, [] {
           View v = SingleCard("40");
           v.NextEnabled = true;
           v.ChestIndex = 2;
           return v;
         }()}});
  // The claim at 0.5 closes the card at 0.6. The single close counted shows that replacing the
  // chest's showing did not raise a close of its own.
  Panel->ClaimReward();
  PanelFixture::RunTo(0.7);
  EXPECT_EQ(Closed, 1);
  Panel->Close();
  EXPECT_EQ(Closed, 1) << "a closed panel is not closed again";
}

TEST_F(RewardPanelTest, TheChestPanelAsksOnceAndItsCloseButtonOnlyHides) {
  ChestRewardUI* chest = ChestRewardUI::Create(engine::GameObject::Create("Menu")->GetTransform());
  int asked = 0;
  auto sub = RewardRequests::OnChestClaimRequested.Subscribe([&] { ++asked; });
  using CV = ChestRewardUI::View;
  EXPECT_EQ(chest->State(), CV{});
  EXPECT_FALSE(chest->GetParts().Claim->Click()) << "a closed panel claims nothing";
  chest->ShowChestPicture();
  chest->Open();
  // The first flag follows the panel and the third the claim button. The middle one stays set
  // through the claim and the close below.
  EXPECT_EQ(chest->State(), (CV{true, true, true}));
  // Click reports whether the button took the press. The first press switches the button off, so
  // the second returns false and no second request goes out.
  EXPECT_TRUE(chest->GetParts().Claim->Click());
  EXPECT_FALSE(chest->GetParts().Claim->Click());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(chest->State(), (CV{true, true, false})) << "the owner closes it when it takes the claim";
  chest->Open();
  EXPECT_TRUE(chest->GetParts().Close->Click());
  EXPECT_EQ(chest->State(), (CV{false, true, false}));
  EXPECT_FALSE(chest->GetParts().Panel->ActiveSelf());
  EXPECT_EQ(asked, 1);
}

// For the box kinds the previous skin differs from the expected one, so a result that merely kept
// the old skin would fail. The single case expects exactly that.
struct SkinCase {
  std::string Name;
  CT Type;
  int Previous;
  int Expected;
};

class RewardPanelSkinTest : public ::testing::TestWithParam<SkinCase> {};

TEST_P(RewardPanelSkinTest, EachBoxKindWearsItsSkinAndASingleKeepsThePrevious) {
  EXPECT_EQ(RewardPanel::ChestIndexFor(GetParam().Type, GetParam().Previous), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardPanelSkinTest,
                         ::testing::Values(SkinCase{"RegularBox", CT::RegularBox, 4, 0},
                                           SkinCase{"GameEndBox", CT::GameEndBox, 4, 1}, SkinCase{"Box", CT::Box, 0, 2},
                                           SkinCase{"BigBox", CT::BigBox, 0, 3}, SkinCase{"MegaBox", CT::MegaBox, 0, 4},
                                           SkinCase{"SingleKeepsPrevious", CT::Single, 3, 3}),
                         testsupport::RowName());

}  // namespace
