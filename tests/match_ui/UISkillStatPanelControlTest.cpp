/*
 * Plays matches to check the skill offer popup and the level bar. Level-ups go in through the
 * hero's XP controller and picks through clicks on the card buttons; results are read from the
 * hero's skill stats and from the panels. An offer needs a frame to open and then some time before
 * its cards can be pressed, so the tests run the match forward between steps.
 */
#include "../heroes/HeroFixture.h"
#include "match_ui/UIPlayerProgress.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"

namespace matchtest {
namespace {

class UISkillStatPanelControlTest : public HeroFixture {
 protected:
  UISkillStatPanelControl* Panel() const { return UISkillStatPanelControl::Instance(); }
  // Returns whether the click was taken, which is how the tests tell a refused tap from a pick.
  bool Tap(int card) { return Panel()->Card(card)->SelectButton->Click(); }
  // The local hero levels up; the offer opens in the popup at the end of the frame.
  void LevelUp() {
    Local()->PlayerXPController()->PlayerGainedXP(Local()->PlayerXPController()->GetPlayerReqXP(), false);
  }
};

TEST_F(UISkillStatPanelControlTest, EarlyTapsDoNothingAPickReportsItsCardOnceAndTheNextOfferFollows) {
  StartWith(Enums::GameMode::Hunt);
  ASSERT_NE(Panel(), nullptr);
  SkillStatController* stats = Local()->SkillStatController();
  LevelUp();
  LevelUp();  // a second level-up waits for the first pick
  engine::Engine::Step();
  ASSERT_TRUE(Panel()->IsOpen());
  ASSERT_EQ(stats->SelectableSkillTypes().size(), 2u);
  const Enums::StatTypes second = stats->SelectableSkillTypes()[1];
  struct Row {
    double At;  // seconds after the popup opened
    bool Taken;
  } early[] = {{0.0, false}, {0.1, false}, {0.2, false}};
  // The cards can be pressed 0.25 s after opening. The early taps at 0, 0.1 and 0.2 s fall before
  // that, and the one that counts comes at 0.3 s.
  const double pressable = 0.05 + 0.05 + 0.15;
  double now = 0;
  for (const Row& r : early) {
    RunFor(r.At - now);
    now = r.At;
    EXPECT_EQ(Tap(1), r.Taken) << "at " << r.At << " s";
  }
  RunFor(pressable + 0.05 - now);
  const std::string name = Panel()->Card(1)->SkillName->GetText();
  EXPECT_FALSE(name.empty());
  const int picksBefore = stats->GetStatLevel(second);
  EXPECT_TRUE(Tap(1));
  EXPECT_FALSE(Tap(1)) << "a double tap picks once";
  EXPECT_FALSE(Tap(0));
  RunFor(0.05);
  EXPECT_EQ(stats->GetStatLevel(second), picksBefore + 1);
  EXPECT_EQ(stats->AcuiredStats().size(), 1u);
  RunFor(0.3);
  EXPECT_TRUE(Panel()->IsOpen()) << "the queued level-up opens its offer";
  // One pick is still owed: the first level-up is spent, the second has its offer open.
  EXPECT_EQ(stats->GetGainSkillStatCount(), 1);
}

TEST_F(UISkillStatPanelControlTest, TheLevelBarPulsesOncePerLevelAndNeverFillsPastItsWidth) {
  StartWith(Enums::GameMode::Hunt);
  UIPlayerProgress* bar = UIPlayerProgress::Instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsShown());
  PlayerXPController* xp = Local()->PlayerXPController();
  // Three level-ups at once queue three pulses and take the hero from level 1 to "Lv. 4".
  for (int i = 0; i < 3; ++i) xp->RPC_LevelUp();
  EXPECT_EQ(bar->PendingLevelUps(), 3);
  RunFor(0.7);
  EXPECT_EQ(bar->PendingLevelUps(), 2) << "one pulse after the other";
  RunFor(2);
  EXPECT_EQ(bar->PendingLevelUps(), 0);
  EXPECT_EQ(bar->LevelText->GetText(), "Lv. 4");
  // Share is the expected part of the 300 wide bar: 10 of 20 gives 150. More XP than required
  // stops at the full width, and a requirement of 0 or negative XP gives an empty bar.
  struct Row {
    int Xp, Required;
    float Share;
  } rows[] = {{0, 20, 0}, {10, 20, 0.5f}, {30, 20, 1}, {5, 0, 0}, {-5, 20, 0}};
  for (const Row& r : rows)
    EXPECT_FLOAT_EQ(UIPlayerProgress::FillWidth(300, r.Xp, r.Required), 300 * r.Share) << r.Xp << "/" << r.Required;
}

TEST_F(UISkillStatPanelControlTest, InCoopTheLevelBarStaysHidden) {
  StartWith(Enums::GameMode::Coop);
  ASSERT_NE(UIPlayerProgress::Instance(), nullptr);
  EXPECT_FALSE(UIPlayerProgress::Instance()->IsShown());
}

}  // namespace
}  // namespace matchtest
