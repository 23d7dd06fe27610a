// The hunt result panel's View across a match: nothing shown while it runs, the continue-or-victory
// choice when the local hero is the last one standing, the result of the settled match after the
// victory, and a second show that changes only the count of shows. Its rules as tables.
#include <algorithm>
#include <string>

#include "heroes/PlayerXPController.h"
#include "match/MatchSettlement.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "progression/RewardManager.h"
#include "records/PlayerPrefsManager.h"
#include "tests/match/MatchFixture.h"

namespace matchtest {
namespace {

using View = UILevelCompletedPanel::View;

class UILevelCompletedPanelTest : public MatchFixture {
 protected:
  // The player's record and the holds on spawn areas and bots are set before StartMatch, so the
  // match already begins under them. Returns once the match has started, or fails after 10 s.
  void StartReturningHunt(int finished) {
    SetPlayer(true, finished, 5);
    PlayerPrefsManager::SetOpenGameEndChestCount(1000);
    HoldBackSpawnAreas();
    HoldBotsStill();
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  // Reports each bot's death twice, to the hero itself and to the match controller, and leaves the
  // real player as the last one standing, which is what brings up the choice. The loop walks its
  // own list of heroes, so it does not depend on how a death changes the match.
  void KillTheBots() {
    std::vector<Player*> heroes = Heroes();
    for (Player* hero : heroes) {
      if (hero->IsRealPlayer()) continue;
      hero->RPC_PlayerDead();
      Controller()->RPC_PlayerDead(hero->PlayerNetworkObjectData());
    }
  }
};

// The order of steps matters: earnings and multiplier first, then the deaths that open the choice,
// then the victory that ends and settles the match, and last the result panel, which reads the
// settled figures.
TEST_F(UILevelCompletedPanelTest, TheViewFollowsTheMatchFromTheChoiceToTheSettledResult) {
  StartReturningHunt(5);
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->State(), View{}) << "nothing is shown while the match runs";

  Player* local = App()->GetPlayer(net::PlayerRef::None());
  // Both values have to be in place before the match is settled, because the dollar line checked
  // below is worked out from them.
  local->PlayerXPController()->RPC_PlayerGainedUSD(0.5f);
  PlayerPrefsManager::SetUSDMultiply(3);
  KillTheBots();
  // A copy, so these checks describe the panel at the moment of the choice, before the button
  // press changes it.
  View choice = panel->State();
  EXPECT_TRUE(choice.ChoiceShown);
  EXPECT_TRUE(choice.ContinueShown) << "five matches finished: continue is offered";
  EXPECT_TRUE(choice.AdIconShown);
  EXPECT_EQ(choice.ChoiceText, UILevelCompletedPanel::ChoiceText(5, false));
  EXPECT_FALSE(choice.RemainingTimeText.empty());
  EXPECT_FALSE(choice.ResultShown);

  panel->VictoryButtonPressed();
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(panel->State().ChoiceShown);
  EXPECT_EQ(panel->State().SelectedOption, 1);

  ResultPanels::Open(GameEndType::Win);
  // Held by reference, not copied: the reward texts are read through it again after the service
  // has answered, and must then show the new values.
  const View& result = panel->State();
  const MatchEarnings* settled = MatchSettlement::Instance()->EarningsFor(Controller()->CurrentSessionID);
  ASSERT_NE(settled, nullptr);
  EXPECT_TRUE(result.ResultShown);
  EXPECT_EQ(result.MatchId, Controller()->CurrentSessionID);
  // Place counts from zero while the labels count from one, so place 0 goes with "#1" and "1".
  EXPECT_EQ(result.Place, 0) << "the last one standing is first";
  EXPECT_EQ(result.Header, "Victory");
  EXPECT_EQ(result.RankLabel, "#1");
  EXPECT_EQ(result.RankNumber, "1");
  EXPECT_EQ(result.CompletionType, "Victory");
  // The place rewards are the service's answer: nothing until it answered, then what it credited.
  const std::string key = Controller()->CurrentSessionID + ":ENDGAME";
  RewardManager* rewards = RewardManager::Instance();
  ASSERT_NE(rewards, nullptr);
  // The answer may already be there at this point, so the empty text is checked only while there
  // is none.
  if (!rewards->AnswerFor(key)) EXPECT_EQ(result.Trophies, "") << "no client roll is shown meanwhile";
  ASSERT_TRUE(RunUntil([&] { return rewards->AnswerFor(key) != nullptr; }, 10));
  const RewardManager::GrantAnswer* answer = rewards->AnswerFor(key);
  // This match is far shorter than a hunt match can be: the service refuses its place rewards, and
  // the panel shows the nothing it credited, not the client's roll.
  EXPECT_FALSE(answer->Paid);
  EXPECT_EQ(result.Trophies, "+0");
  // The amount is cut to a whole number before it is printed, so an amount of 0 gives "+0" and not
  // an empty text.
  EXPECT_EQ(result.Trophies, "+" + std::to_string(int(answer->Amount(Enums::RewardType::Trophy))));
  EXPECT_EQ(result.BattleTokens, "+" + std::to_string(int(answer->Amount(Enums::RewardType::BattleToken))));
  EXPECT_EQ(panel->Summary().Trophies, result.Trophies) << "the report says what the panel shows";
  EXPECT_TRUE(result.DollarLineShown);
  EXPECT_EQ(result.RewardBlockHeight, ResultPanelBase::PanelWithCashSize);
  EXPECT_EQ(result.AnimatorState, "cos_start");
  EXPECT_EQ(settled->Multiplier, 3);
  // The multiplier applies to the sum of match earnings and piggy share: with a share of 0 the
  // line shows the text for (0.5 + 0) * 3 = 1.5.
  EXPECT_EQ(result.Dollars, ResultPanelBase::DollarText((0.5f + settled->PiggyShare) * 3));
  EXPECT_TRUE(result.PlayAgainShown);
  EXPECT_EQ(result.Shows, 1);
  EXPECT_EQ(panel->Summary().Dollars, result.Dollars) << "the match report reads the same";

  // Copied before the second show, since the reference would follow the panel. Comparing whole
  // views then proves that reopening neither pays nor formats anything anew: Shows goes from 1 to
  // 2 and the rest stays equal.
  View again = result;
  ResultPanels::Open(GameEndType::Win);
  ++again.Shows;
  EXPECT_EQ(panel->State(), again) << "a second show changes only its count";
}

// The hunt ends by time with no dollars earned in it, so only a piggy share can bring up the
// dollar line. Whether there is one is taken from the settlement, and the checks on the short
// block apply when there is none.
TEST_F(UILevelCompletedPanelTest, AResultWithoutDollarsHidesTheLineAndShortensTheBlock) {
  StartReturningHunt(5);
  Controller()->RPC_TimeEnded(GameEndType::TimeIsUp);
  ResultPanels::Open(GameEndType::TimeIsUp);
  const View& v = UILevelCompletedPanel::Instance()->State();
  const MatchEarnings* settled = MatchSettlement::Instance()->EarningsFor(Controller()->CurrentSessionID);
  ASSERT_NE(settled, nullptr);
  EXPECT_TRUE(v.ResultShown);
  EXPECT_EQ(v.DollarLineShown, settled->PiggyShare > 0);
  if (!v.DollarLineShown) {
    EXPECT_EQ(v.RewardBlockHeight, ResultPanelBase::PanelNoCashSize);
    EXPECT_EQ(v.AnimatorState, "cos_start_no_usd");
    EXPECT_TRUE(v.Dollars.empty());
  }
}

// One row of the choice table: matches finished and the early flag go in; the two buttons'
// visibility and the number of text lines are expected out.
struct ChoiceCase {
  std::string Name;
  int Played = 0;
  bool Early = false;
  bool Continue = false;
  bool AdIcon = false;
  int Lines = 0;
};

class ChoiceRuleTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceRuleTest, TheChoiceOffersContinueAndTheAdByMatchesFinished) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(UILevelCompletedPanel::ContinueShownFor(c.Played, c.Early), c.Continue);
  EXPECT_EQ(UILevelCompletedPanel::AdIconShownFor(c.Played), c.AdIcon);
  const std::string text = UILevelCompletedPanel::ChoiceText(c.Played, c.Early);
  // Lines are newlines plus one, so a text with a single newline counts as 2 and one without a
  // newline as 1.
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1, c.Lines) << text;
}

// Continue is offered from 2 finished matches on and the ad icon from 3. The early flag offers
// continue at 1 already, without the icon and with a one-line text.
INSTANTIATE_TEST_SUITE_P(Table, ChoiceRuleTest,
                         ::testing::Values(ChoiceCase{"FirstMatch", 0, false, false, false, 2},
                                           ChoiceCase{"SecondMatch", 1, false, false, false, 2},
                                           ChoiceCase{"ThirdMatch", 2, false, true, false, 3},
                                           ChoiceCase{"FourthMatch", 3, false, true, true, 3},
                                           ChoiceCase{"EarlyGameWithBossesToCome", 1, true, true, false, 1}),
                         testsupport::RowName());

// One row of the play-again table. PlayCount is the number of matches before the current one, so 2
// stands for the third match.
struct PlayAgainCase {
  std::string Name;
  int PlayCount = 0;
  float Trophies = 0;
  int TutorialState = 0;
  bool Shown = false;
};

class PlayAgainRuleTest : public ::testing::TestWithParam<PlayAgainCase> {};

TEST_P(PlayAgainRuleTest, PlayAgainWaitsForTheFourthMatchAndGivesWayToAnOpenCoop) {
  const PlayAgainCase& c = GetParam();
  // The third argument is the trophy count at which coop opens, fixed at 100 for the whole table.
  EXPECT_EQ(UILevelCompletedPanel::PlayAgainShownFor(c.PlayCount, c.Trophies, 100, c.TutorialState), c.Shown);
}

// Coop hides the button only when both conditions hold: 100 trophies with tutorial state 5 hide
// it, while 150 with state 4 do not. The 99.5 row shows that trophies are compared without
// rounding up to 100.
INSTANTIATE_TEST_SUITE_P(Table, PlayAgainRuleTest,
                         ::testing::Values(PlayAgainCase{"ThirdHuntMatch", 2, 0, 5, false},
                                           PlayAgainCase{"FourthHuntMatch", 3, 0, 5, true},
                                           PlayAgainCase{"CoopOpen", 3, 100, 5, false},
                                           PlayAgainCase{"CoopTrophiesTutorialNotDone", 3, 150, 4, true},
                                           PlayAgainCase{"JustBelowCoopTrophies", 9, 99.5f, 5, true}),
                         testsupport::RowName());

}  // namespace
}  // namespace matchtest
