/*
 * Shows the result panels over a finished match and checks what a result changes: statistics,
 * matches finished, trophies and reward grants. The fixture plays a short hunt to its end, the
 * test may then switch the current mode, and a panel is opened over that same scene. Counters are
 * read before and after each show, with a wait for grants and saves in the tests that check
 * granted rewards. Most checks turn on one rule: a match is counted and rewarded once, however
 * often its result is shown.
 */
#include <string>

#include "heroes/PlayerXPController.h"
#include "match/ResultMatchFacts.h"
#include "match_ui/LevelCompleteAnim.h"
#include "match_ui/ResultPanels.h"
#include "match_ui/UICoopCompletePanel.h"
#include "match_ui/UILevelCompletedPanel.h"
#include "match_ui/UISurviveCompletePanel.h"
#include "match_ui/UITutorialLevelCompletedPanel.h"
#include "platform/cloud/CloudFunctions.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "tests/match/MatchFixture.h"

namespace matchtest {
namespace {

// What a result may change: the statistics entry, the matches finished, the bank.
struct Counters {
  // Play and Win belong to the one statistics entry that was read; the other fields are totals
  // across modes.
  int Play = 0;
  int Win = 0;
  int Finished = 0;
  int Trophies = 0;
  int Grants = 0;
  // Compares field by field, so a test that expects nothing to change needs a single EXPECT_EQ and
  // catches a change in whichever counter moved.
  bool operator==(const Counters&) const = default;
};

// The client and the service keep separate match counts, and a test can set them apart through
// PlayHuntToTheEnd. That matters where the reward depends on the count, as with the tier and the
// first chest.
class ResultPanelMatchTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // The service grants the end of a match it saw last its mode's least length: here at once.
    for (const char* mode : {"Hunt", "IntroTutorial"}) {
      // Set before the match starts, for both modes whose grants are compared: the tutorial test
      // plays a hunt but shows its result under IntroTutorial.
      engine::Settings::Set(std::string("cloud.match.") + mode + ".minSeconds", "0");
      engine::Settings::Set(std::string("cloud.match.") + mode + ".creditFullSeconds", "0.001");
    }
    ResultMatchFacts::Reset();
    // Counts grants from whatever source, so a chest and the place rewards add two. The callback
    // uses this fixture, which holds the subscription as a member.
    _grantSub = RewardManager::OnRewardGranted.Subscribe(
        [this](const SingleRewardContent&, RewardManager::RewardSource, const std::string&) { ++_grants; });
  }
  void TearDown() override {
    ResultMatchFacts::Reset();
    MatchFixture::TearDown();
  }
  // A hunt match of a returning player, ended by its clock. The client counts `played` matches
  // before it; the service counts those it saw (`seen` more are played on it first).
  void PlayHuntToTheEnd(int chestsOffered, int played = 5, int seen = 0) {
    SetPlayer(true, played, played);
    // Each round starts and ends a match by calling the service directly, as "seen-0", "seen-1"
    // and so on. The service's count rises while the client's stays at `played`, so played 5 with
    // seen 3 leaves the two sides at 5 and 3.
    for (int i = 0; i < seen; ++i) {
      const std::string match = "seen-" + std::to_string(i);
      ASSERT_TRUE(Await(cloud::CloudFunctions::Call("matchStarted", {{"matchId", match}, {"mode", 0}})).IsSuccess());
      ASSERT_TRUE(Await(cloud::CloudFunctions::Call("matchEnded", {{"matchId", match}, {"won", false}})).IsSuccess());
    }
    PlayerPrefsManager::SetOpenGameEndChestCount(chestsOffered);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
    // Ends the match through its own time-up call instead of waiting for the clock, so the end
    // runs the same way without the long wait.
    GameManager::Instance()->RPC_TimeEnded(GameEndType::TimeIsUp);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 5));
  }
  // The argument is an index into the statistics entries, not a game mode: 0 is the hunt's entry,
  // and StatsModeIndex gives the index for other modes.
  Counters Read(int statsMode) {
    CloudSaveController* hub = CloudSaveController::Instance();
    Counters c;
    c.Play = hub->PlayerStatsController->GetModeData(statsMode).Play;
    c.Win = hub->PlayerStatsController->GetModeData(statsMode).Win;
    c.Finished = MatchRecords::TotalPlayedMatchCount();
    c.Trophies = hub->BankDataController->BankData.Data.PlayerTrophies;
    c.Grants = _grants;
    return c;
  }
  // The answer can arrive only while the loop is pumped, so the task is driven to its end here
  // before its result is taken.
  template <class T>
  T Await(const engine::Task<T>& task) {
    EXPECT_TRUE(Pump([&] { return task.IsDone(); }));
    return task.Result();
  }
  // The grants the result asked for answered.
  bool GrantsSettled() {
    RewardManager* rewards = RewardManager::Instance();
    return Pump([rewards] { return !rewards || rewards->PendingGrant().IsDone(); }) &&
           Pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; });
  }
  engine::Subscription _grantSub;
  int _grants = 0;
};

TEST_F(ResultPanelMatchTest, ASecondShowOfTheHuntResultChangesNothing) {
  // Five matches before on both sides: the client's tier is the service's.
  PlayHuntToTheEnd(10, 5, 5);
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  ASSERT_NE(panel, nullptr);
  // Taken after the match has ended but before the panel opens, so the differences below belong to
  // the result alone.
  const Counters before = Read(0);
  ResultPanels::Open(GameEndType::TimeIsUp);
  ASSERT_TRUE(panel->IsBuiltFor(GameManager::Instance()->CurrentSessionID));
  ASSERT_TRUE(GrantsSettled());
  const Counters afterFirst = Read(0);
  EXPECT_EQ(afterFirst.Play, before.Play + 1);
  EXPECT_EQ(afterFirst.Finished, before.Finished + 1);
  EXPECT_EQ(afterFirst.Grants, before.Grants + 1);
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1) << "the multiplier is reset after the hand-off";
  const UILevelCompletedPanel::View shown = panel->State();
  // The label is compared with the change in the bank: if trophies go from 100 to 130 during the
  // show, the text must be "+30".
  EXPECT_EQ(shown.Trophies, "+" + std::to_string(afterFirst.Trophies - before.Trophies))
      << "the trophies shown are the trophies granted";

  // Repeats the result by both ways in, through ResultPanels and straight through InitPanel. With
  // the first show this makes the three shows expected below, while the counters must stay as they
  // were.
  ResultPanels::Open(GameEndType::TimeIsUp);
  panel->InitPanel();
  ASSERT_TRUE(GrantsSettled());
  EXPECT_EQ(Read(0), afterFirst);
  EXPECT_EQ(panel->State().Shows, 3);
  EXPECT_EQ(panel->State().Trophies, shown.Trophies);
  EXPECT_TRUE(panel->IsShown());
}

TEST_F(ResultPanelMatchTest, ADueChestComesFirstAndTheResultFollowsWhenItsRewardPanelCloses) {
  // The service saw three hunt matches end before this one: the first chest is due on both sides.
  PlayHuntToTheEnd(0, 5, 3);
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  RewardManager* rewards = RewardManager::Instance();
  const Counters before = Read(0);
  ResultPanels::Open(GameEndType::TimeIsUp);
  // While the chest is open the result has neither appeared nor been counted: the play count moves
  // only once the panel is really shown.
  EXPECT_TRUE(panel->State().WaitsForChest);
  EXPECT_TRUE(rewards->IsChestPanelOpen());
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(Read(0).Play, before.Play);
  rewards->ChestOpen();
  ASSERT_TRUE(Pump([rewards] { return rewards->PendingGrant().IsDone(); }));
  EXPECT_TRUE(rewards->IsRewardPanelOpen());
  EXPECT_FALSE(panel->IsShown()) << "the result waits until the chest's reward panel closes";
  // The next button becomes usable after the tiles have landed, but that alone must not release
  // the result; closing the reward panel does.
  ASSERT_TRUE(Pump([rewards] { return rewards->Panel()->State().NextEnabled; }));
  EXPECT_FALSE(panel->IsShown()) << "the tiles landed; the panel is still open";
  // Claiming closes the reward panel and shows the result within the same call, which is why the
  // next check needs no pumping.
  rewards->ClaimReward();
  EXPECT_TRUE(panel->IsShown());
  ASSERT_TRUE(GrantsSettled());
  EXPECT_EQ(Read(0).Play, before.Play + 1);
  EXPECT_EQ(Read(0).Grants, before.Grants + 2) << "the chest and the place rewards";
}

TEST_F(ResultPanelMatchTest, TheTutorialResultShowsItsPlaceAndTwoDecimalsAndGrantsWhatItShowsOnce) {
  PlayHuntToTheEnd(10);
  // The match was played as a hunt; only the panel's view of the mode changes. Its result is
  // therefore looked for in the hunt entry, index 0.
  App()->SetCurrentGameMode(Enums::GameMode::IntroTutorial);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  local->PlayerXPController()->RPC_PlayerGainedUSD(0.126f);
  // A multiplier that must be ignored: 0.126 times 3 would be 0.378 and read "0.38", so "0.13"
  // shows that the plain amount was used.
  PlayerPrefsManager::SetUSDMultiply(3);
  UITutorialLevelCompletedPanel* panel = UITutorialLevelCompletedPanel::Instance();
  const Counters before = Read(0);
  panel->ActivatePanel();
  ASSERT_TRUE(GrantsSettled());
  const ResultSummary& s = panel->Summary();
  EXPECT_EQ(s.Place, 0);
  EXPECT_EQ(s.RankLabel, "#1");
  EXPECT_EQ(s.Dollars, "0.13") << "no multiplier, no piggy share, two decimals";
  EXPECT_EQ(panel->CurrentMoneyTarget(), MoneyTarget::None);
  const Counters after = Read(0);
  EXPECT_EQ(after.Play, before.Play + 1);
  EXPECT_EQ(after.Win, before.Win + 1) << "recorded as a won hunt match";
  EXPECT_EQ(after.Grants, before.Grants + 1);
  EXPECT_EQ(s.Trophies, "+" + std::to_string(after.Trophies - before.Trophies)) << "what it shows is granted";
  panel->ActivatePanel();
  ASSERT_TRUE(GrantsSettled());
  EXPECT_EQ(Read(0), after);
}

TEST_F(ResultPanelMatchTest, TheHuntPodiumAndCrownFollowThePlace) {
  PlayHuntToTheEnd(10);
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  // Puts the local hero ahead of the other living heroes, giving place 0, while the half dollar
  // gives the dollar line and the money flight something to show.
  local->PlayerXPController()->PlayerGainedXP(50000, false);
  local->PlayerXPController()->RPC_PlayerGainedUSD(0.5f);
  ResultPanels::Open(GameEndType::TimeIsUp);
  UILevelCompletedPanel* panel = UILevelCompletedPanel::Instance();
  ASSERT_EQ(panel->State().Place, 0);
  EXPECT_EQ(panel->State().Header, "Victory");
  ASSERT_NE(panel->CharacterModel(), nullptr);
  engine::Animator* model = panel->CharacterModel()->GetComponent<engine::Animator>();
  EXPECT_TRUE(model->GetBool("Victory"));
  EXPECT_FALSE(model->GetBool("Lose"));
  EXPECT_EQ(panel->CurrentMoneyTarget(), MoneyTarget::WalletCounter);
  EXPECT_TRUE(panel->State().DollarLineShown);
  EXPECT_EQ(panel->State().RewardBlockHeight, 444);
  // The money routine runs over several frames, so its end and the particles can be checked only
  // after the match loop has moved on.
  RunFor(2);
  EXPECT_TRUE(panel->MoneyRoutineDone());
  EXPECT_TRUE(panel->MoneyParticles()->IsPlaying());
  LevelCompleteAnim* anim = panel->GetGameObject().GetComponentInChildren<LevelCompleteAnim>(true);
  ASSERT_NE(anim, nullptr);
  // Called directly rather than through the animation, so the crown is checked without depending
  // on the animation's timing.
  anim->CrownImageControl();
  EXPECT_TRUE(anim->GetGameObject().GetTransform().Find("Crown")->GetGameObject().ActiveSelf());
}

// WinDelta and Completion are separate because they can disagree: a co-op match that reached wave
// 20 reports "Victory" but adds no win.
struct ModePanelCase {
  std::string Name;
  Enums::GameMode Mode = Enums::GameMode::Coop;
  int CoopWave = 0;
  bool MaxLevel = false;
  int WinDelta = 0;
  std::string Completion;
};

class ModePanelTest : public ResultPanelMatchTest, public ::testing::WithParamInterface<ModePanelCase> {};

// The co-op and survive panels have no guard of their own: shown twice, they still count once.
TEST_P(ModePanelTest, CountsTheMatchOnceWithItsOutcome) {
  const ModePanelCase& c = GetParam();
  PlayHuntToTheEnd(10);
  App()->SetCurrentGameMode(c.Mode);
  // Replaces the reader of the match scene, which is a hunt and has no co-op wave. The captured
  // case lasts as long as the test, and TearDown removes the reader.
  ResultMatchFacts::CoopCurrentWave = [&c] { return c.CoopWave; };
  if (c.MaxLevel) {
    PlayerXPController* xp = App()->GetPlayer(net::PlayerRef::None())->PlayerXPController();
    // XP is given in steps until the top level is reached. The limit of 400 steps ends the loop if
    // the level stops rising, and the ASSERT after it then reports the failure.
    for (int i = 0; i < 400 && xp->GetPlayerLevel() < xp->MaxLevel(); ++i) xp->PlayerGainedXP(100000, false);
    ASSERT_GE(xp->GetPlayerLevel(), xp->MaxLevel());
  }
  const int statsMode = MatchRecords::StatsModeIndex(c.Mode);
  const Counters before = Read(statsMode);
  // Both shows fall between the two readings, so a second count would appear as a difference of 2
  // instead of 1; Shows confirms that the panel really was opened twice.
  for (int show = 0; show < 2; ++show) {
    if (c.Mode == Enums::GameMode::Coop)
      UICoopCompletePanel::Instance()->ActivatePanel(true);
    else
      UISurviveCompletePanel::Instance()->ActivatePanel(true);
  }
  const Counters after = Read(statsMode);
  EXPECT_EQ(after.Play, before.Play + 1);
  EXPECT_EQ(after.Win, before.Win + c.WinDelta);
  EXPECT_EQ(after.Finished, before.Finished + 1);
  const ResultSummary& s = c.Mode == Enums::GameMode::Coop ? UICoopCompletePanel::Instance()->Summary()
                                                           : UISurviveCompletePanel::Instance()->Summary();
  EXPECT_EQ(s.Shows, 2);
  EXPECT_EQ(s.CompletionType, c.Completion);
}

// The co-op rows stand on both sides of the limit, 20 and 21. The bounty row goes through the
// survive panel, which serves both of those modes.
INSTANTIATE_TEST_SUITE_P(
    Table, ModePanelTest,
    ::testing::Values(ModePanelCase{"CoopWave20Played", Enums::GameMode::Coop, 20, false, 0, "Victory"},
                      ModePanelCase{"CoopWave21Won", Enums::GameMode::Coop, 21, false, 1, "Victory"},
                      ModePanelCase{"SurviveLowLevelDefeated", Enums::GameMode::SurvivorIO, 0, false, 0, "Defeated"},
                      ModePanelCase{"SurviveMaxLevelWon", Enums::GameMode::SurvivorIO, 0, true, 1, "Victory"},
                      ModePanelCase{"BountyMaxLevelWon", Enums::GameMode::BounterHunter, 0, true, 1, "Victory"}),
    testsupport::RowName());

}  // namespace
}  // namespace matchtest
