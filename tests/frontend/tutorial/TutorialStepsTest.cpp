// The menu tutorial's steps driven by their panels' events: in order, out of order and repeated, to
// the sub-step, the stored flags and the analytics step numbers.
#include "TutorialFixture.h"
#include "frontend/ChangeMode.h"
#include "frontend/GromButton.h"
#include "platform/engine/FingerGestures.h"
#include "progression/GromWheel.h"
#include "progression/PiggyBankManager.h"
#include "progression/PiggyWheel.h"
#include "progression/RewardManager.h"
#include "progression/WheelRequests.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"

namespace tutorialtest {
namespace {

using E = TutorialEvents;

// Adds one entry point to the shared fixture: the stored progress is written first and the machine
// is then asked to begin, so its own rules choose the step under test. Two tests, the wheel's and
// the piggy bank's, start their step another way.
class TutorialStepsTest : public TutorialFixture {
 protected:
  // The progress has to be stored before BeginCurrentTutorialState, which chooses the step from
  // it. In the tests below (0, 0) gives the name step, (3, 2) the trophy road, (4, 3) the season
  // pass and (7, 7) coop. The default of 999 trophies is enough for coop; a test of the gate
  // passes 0.
  void BeginAt(int progress, int matches, float trophies = 999) {
    SetProgress(progress, matches, trophies);
    Machine->BeginCurrentTutorialState();
  }
};

TEST_F(TutorialStepsTest, TrophyRoadInOrderRunsEverySubStepOnceAndEndsAtTheCashRally) {
  BeginAt(3, 2);
  // Set after BeginAt on purpose: a hero already owned when the step begins sends it straight to
  // the hero part, as the next test shows, and the road's events would then go untested.
  Menu.OwnsHero1 = true;  // owned by the time the hero part comes
  ASSERT_EQ(Machine->CurrentState(), Machine->TrophyState.get());
  EXPECT_EQ(Machine->Masks->State().Target, MaskName(&TutorialMaskController::TrophyStateMask));
  // Early and repeated events change nothing.
  E::OnClaimRewardPressed.Raise();
  E::OnRequiredHeroSelected.Raise();
  E::OnTrophyRoadOpen.Raise();
  E::OnTrophyRoadOpen.Raise();
  E::OnTrophyRoadDisplayed.Raise();
  EXPECT_EQ(Machine->Masks->State().Target, "PanelTarget");
  // The same event that was ignored before the road opened counts now, after the rewards were
  // displayed. The doubled OnRewardClaimed that follows must still close the road only once.
  E::OnClaimRewardPressed.Raise();
  E::OnRewardClaimed.Raise();
  E::OnRewardClaimed.Raise();
  EXPECT_EQ(CallCount("closeTrophyRoad"), 1);
  E::OnTrophyRoadClosed.Raise();
  EXPECT_TRUE(Flags().IsTrophyCompleted);
  // The mask on the bottom bar is checked after a short run of the clock, not inside the closing
  // event. A longer delay in the step would need a longer run here and in the next test.
  RunFor(0.15);
  EXPECT_EQ(Machine->Masks->State().Target, MaskName(&TutorialMaskController::SelectHeroBottomBarMask));
  E::OnBottomHeroButtonPressed.Raise();
  E::OnHeroPanelInitialized.Raise();
  E::OnRequiredHeroSelected.Raise();
  E::OnRequiredHeroConfirmed.Raise();
  E::OnRequiredHeroConfirmed.Raise();
  // The 4 before the 3 is intended. The 3 goes with the road's close, since the test that merely
  // opens and closes the road expects 0 and 3, and here the claim comes before that close. Each
  // number appears once although several events were raised twice.
  EXPECT_EQ(StepsOf(3), (std::vector<int>{0, 1, 2, 4, 3, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Machine->DialogBoxController->State().Key, TutTrophyState::_earnCashKey);
  EXPECT_EQ(CallCount("cashRally(first task)"), 1);
  // The bar locked by the hero tab is free again at the confirmation.
  EXPECT_EQ(Menu.Calls.back(), "cashRally(first task)");
  EXPECT_EQ(CallCount("bar off"), 1);
  // The confirmation does not leave the step at once: the test gives it 0.6 seconds to reach the
  // idle state. The doubled confirmation must still give a single feature end.
  RunFor(0.6);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  EXPECT_EQ(CountOf(TutorialAnalytics::Kind::FeatureEnd, 3), 1);
  // The cash rally's go, after the step ended, still clears the box.
  CashRally::CashRallyManager::OnCashRallyTaskGo.Raise();
  EXPECT_FALSE(Machine->DialogBoxController->State().Shown);
}

TEST_F(TutorialStepsTest, ATrophyRoadClaimedBeforeStartsAtTheHeroPartFromAnalyticsStep5) {
  Menu.OwnsHero1 = true;
  BeginAt(3, 2);
  // The 5 is sent by beginning the step alone, before any event is raised, and the four hero
  // events then add 6 to 9. Numbers 0 to 4 belong to the road and must not appear.
  EXPECT_EQ(StepsOf(3), (std::vector<int>{5}));
  RunFor(0.15);
  EXPECT_EQ(Machine->Masks->State().Target, MaskName(&TutorialMaskController::SelectHeroBottomBarMask));
  E::OnBottomHeroButtonPressed.Raise();
  E::OnHeroPanelInitialized.Raise();
  E::OnRequiredHeroSelected.Raise();
  E::OnRequiredHeroConfirmed.Raise();
  EXPECT_EQ(StepsOf(3), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_TRUE(Flags().IsTrophyCompleted);
}

TEST_F(TutorialStepsTest, ATrophyRoadClosedBeforeItsClaimStillLeadsThroughTheHeroPartWithTheBarFree) {
  BeginAt(3, 2);
  Menu.OwnsHero1 = true;
  E::OnTrophyRoadOpen.Raise();
  E::OnTrophyRoadClosed.Raise();
  // Sub-step 3 is the wait for the hero tab. The close leads there although no reward was pressed
  // or claimed, so a player who backs out of the road is not stuck in it.
  EXPECT_EQ(Machine->TrophyState->SubStep(), 3);
  E::OnBottomHeroButtonPressed.Raise();
  EXPECT_EQ(Machine->TrophyState->SubStep(), 4);
  E::OnHeroPanelInitialized.Raise();
  E::OnRequiredHeroSelected.Raise();
  E::OnRequiredHeroConfirmed.Raise();
  EXPECT_EQ(Machine->TrophyState->SubStep(), 7);
  EXPECT_EQ(CallCount("bar off"), 1);
  // In the run in order the last recorded call is the cash rally's, so the bar's release is looked
  // for one entry earlier. A new menu call added after the confirmation would shift this index.
  EXPECT_EQ(Menu.Calls[Menu.Calls.size() - 2], "bar on");
}

// Without the required hero there is nothing to select or confirm: the step ends at the road with
// the bar free, never waiting on a hero page that cannot answer.
TEST_F(TutorialStepsTest, WithoutTheRequiredHeroTheRoadEndsTheStepAndTheBarStaysFree) {
  Menu.OwnsHero1 = false;
  BeginAt(3, 2);
  E::OnTrophyRoadOpen.Raise();
  E::OnTrophyRoadClosed.Raise();
  EXPECT_TRUE(Flags().IsTrophyCompleted);
  // Sub-step 7 is the same end that the full hero part reaches, here entered directly from the
  // road's close. The hero events raised below therefore find a finished step.
  EXPECT_EQ(Machine->TrophyState->SubStep(), 7);
  EXPECT_EQ(CallCount("cashRally(first task)"), 1);
  E::OnBottomHeroButtonPressed.Raise();
  E::OnHeroPanelInitialized.Raise();
  E::OnRequiredHeroSelected.Raise();
  E::OnRequiredHeroConfirmed.Raise();
  EXPECT_EQ(CallCount("bar off"), 0);
  // Opening sends 0 and closing sends 3. The four hero events raised after the end add no number
  // and, as the line above checks, never lock the bar.
  EXPECT_EQ(StepsOf(3), (std::vector<int>{0, 3}));
  RunFor(0.6);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
}

TEST_F(TutorialStepsTest, AHeroTabPressedBeforeTheHeroPartLeavesTheBarAlone) {
  BeginAt(3, 2);
  E::OnBottomHeroButtonPressed.Raise();
  // The press locks the bar in the hero part alone. If it did so at sub-step 0, nothing later in
  // the road would be there to free it. The empty step list also shows that beginning at the road
  // sends no number by itself.
  EXPECT_EQ(CallCount("bar off"), 0);
  EXPECT_EQ(Machine->TrophyState->SubStep(), 0);
  EXPECT_TRUE(StepsOf(3).empty());
}

TEST_F(TutorialStepsTest, SeasonPassSelectingTheHeroTabInsideTheHandlerSendsStep6) {
  Menu.OwnsHero1 = true;
  BeginAt(4, 3);
  ASSERT_EQ(Machine->CurrentState(), Machine->SeasonPassState.get());
  // The gold must cover the first level-up, or the step completes at the reward panel's close and
  // never reaches the hero page. The table further down uses 99 for too little and 500 for enough.
  Hub().BankDataController->BankData.Data.PlayerGold = 500;
  RewardManager::OnCloseRewardPanel.Raise();  // before any claim: ignored
  E::OnSeasonPassButtonPressed.Raise();
  E::OnSeasonPassRewardsDisplayed.Raise();
  E::OnSeasonPassRewardClaimed.Raise(0);
  EXPECT_TRUE(Flags().IsSeasonPassCompleted);
  RewardManager::OnCloseRewardPanel.Raise();
  // The test raises no press of the hero tab. The step selects the tab itself while it handles the
  // panel's close, and the press that this causes has already moved the sub-step to 6 when the
  // handler returns.
  EXPECT_EQ(Machine->SeasonPassState->SubStep(), 6);
  E::OnHeroPanelInitialized.Raise();
  E::OnRequiredHeroSelected.Raise();
  E::OnHeroUpgraded.Raise();
  E::OnRequiredHeroConfirmed.Raise();
  // Step 6 twice: the hero tab's own, and the one sent after the bar's call with the sub-step it left.
  EXPECT_EQ(StepsOf(4), (std::vector<int>{1, 2, 3, 4, 6, 6, 7, 8, 9, 10}));
  EXPECT_EQ(CallCount("selectMenu 2"), 1);
  EXPECT_EQ(CallCount("seasonPassQuest"), 1);
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 1);
}

TEST_F(TutorialStepsTest, SeasonPassEntryOutcomes) {
  struct Row {
    const char* Name;
    bool PassClaimed;
    int Notif;
    float ButtonAlpha;
    // Started and Highlighted are separate because a step can be active with no overlay: with
    // nothing claimable it goes on listening for its events.
    bool Started, Highlighted, CompletedAtOnce;
  };
  const Row rows[] = {
      {"first free reward claimed: completes, idle later", true, 1, 1, true, false, true},
      {"a claimable row: the button highlighted", false, 1, 1, true, true, false},
      {"nothing claimable: nothing shown, still listening", false, 0, 1, true, false, false},
      {"the season-pass button invisible: not started", false, 1, 0, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Leaves the previous row's step, so that BeginAt enters it anew, and clears the mask. Without
    // the second call the overlay of the claimable row would still be up when the next row expects
    // none.
    Machine->ChangeState(Machine->NoneState.get());
    Machine->Masks->StopTutorialAnimation();
    Menu.PassClaimed = r.PassClaimed;
    Menu.ClaimNotif = r.Notif;
    // The button's visibility decides whether the step starts, so each row gets a fader of its
    // own, set before BeginAt. An alpha of 0 keeps the step from starting even with a reward to
    // claim.
    auto* fader = engine::GameObject::Create("SeasonPassButton")->AddComponent<engine::CanvasGroup>();
    fader->SetAlpha(r.ButtonAlpha);
    Machine->SeasonPassButton = fader;
    BeginAt(4, 3);
    EXPECT_EQ(Machine->SeasonPassState->IsActive(), r.Started);
    EXPECT_EQ(Machine->Masks->State().OverlayShown, r.Highlighted);
    EXPECT_EQ(Flags().IsSeasonPassCompleted, r.CompletedAtOnce);
    RunFor(0.6);
    // The check is limited to the row that completes at once. The two rows that started without
    // completing are still waiting for events after 0.6 seconds.
    if (r.CompletedAtOnce) EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  }
}

// Without the gold for the first level-up, or without the hero to upgrade, the step completes at the
// reward panel's close: no hero page, and the selected hero is left as it was.
TEST_F(TutorialStepsTest, SeasonPassWithoutGoldOrHeroCompletesWithoutTheHeroPanel) {
  struct Row {
    const char* Name;
    int Gold;
    bool OwnsHero1;
    int Selected;  // the selected hero after the close
  };
  const Row rows[] = {
      {"too little gold", 99, true, 1},
      {"the hero not owned", 500, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Every row begins with hero 0 selected, so a 1 after the close can come only from the step.
    // The owned hero ends up selected even with 99 gold, while the row without the hero keeps 0.
    PlayerPrefsManager::SetSelectedPlayer(0);
    Menu.Calls.clear();
    Menu.OwnsHero1 = r.OwnsHero1;
    BeginAt(4, 3);
    // Set after the step began and still decisive, so the gold is read later than the start of the
    // step.
    Hub().BankDataController->BankData.Data.PlayerGold = r.Gold;
    E::OnSeasonPassButtonPressed.Raise();
    E::OnSeasonPassRewardsDisplayed.Raise();
    E::OnSeasonPassRewardClaimed.Raise(0);
    RewardManager::OnCloseRewardPanel.Raise();
    EXPECT_EQ(CallCount("selectMenu 1"), 0);
    EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), r.Selected);
    RunFor(0.6);
    EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
    EXPECT_TRUE(Flags().IsSeasonPassCompleted);
  }
}

TEST_F(TutorialStepsTest, TheNameStepEnteredTwiceSavesOnceAndLeadsToTheFirstMatchOnce) {
  BeginAt(0, 0);
  ASSERT_EQ(Machine->CurrentState(), Machine->PlayerNameState.get());
  // The sign-in prompt's close begins the tutorial again: the step exits and enters again.
  Machine->Google->ActivateSignInGooglePanel();
  Machine->Google->DisableSignInGooglePanel();
  ASSERT_EQ(Machine->CurrentState(), Machine->PlayerNameState.get());
  Machine->NameEntry->Type("Fifteen letters");
  // The typed text has 15 characters and the limit is 12, so "Fifteen letters" becomes "Fifteen
  // lett", which is also what is stored. The counter shows the cut length, not the typed one.
  EXPECT_EQ(Machine->NameEntry->State().Counter, "12/12");
  Machine->NameEntry->PressSave();
  Machine->NameEntry->PressSave();
  EXPECT_EQ(Basic().GetPlayerBasicData(), "Fifteen lett");
  EXPECT_TRUE(Flags().IsPlayerNameCompleted);
  EXPECT_EQ(CallCount("cashRally"), 1);
  // The close of the rally's task, not the save, leads on to the first match. It is raised twice
  // to show that the next step starts once, which the single feature start below confirms.
  CashRally::CashRallyManager::OnCashRallyTaskClosed.Raise();
  CashRally::CashRallyManager::OnCashRallyTaskClosed.Raise();
  RunFor(0.6);
  EXPECT_EQ(Machine->CurrentState(), Machine->FirstGameState.get());
  EXPECT_EQ(CountOf(TutorialAnalytics::Kind::FeatureStart, 1), 1);
}

// The entry shows and stores the name by the shared rule: markup is dropped as whole tags (not as
// brackets alone) and the ends are trimmed; a name with nothing left keeps the stored one.
TEST_F(TutorialStepsTest, TheTypedNameIsShownAndStoredByTheSharedNameRule) {
  struct Row {
    const char* Name;
    std::string Typed, Shown, Counter, Stored;
  };
  const std::string e = "\xc3\xa9";  // a two-byte letter
  std::string thirteen;
  // Gives 13 letters in 26 bytes. The limit counts letters, so 12 of them stay, which is why the
  // rows expect the first 24 bytes. A cut made by bytes would keep fewer.
  for (int i = 0; i < 13; ++i) thirteen += e;
  // Cleaning comes before counting: "<i>ABCDEFGHIJKL</i>" has 19 characters, yet all 12 letters
  // survive. In "a<b" no closing bracket follows, so only the bracket goes and the b stays. When
  // nothing is left, the box is empty and the save keeps "Stored".
  const Row rows[] = {
      {"fifteen letters", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", "12/12", "ABCDEFGHIJKL"},
      {"thirteen two-byte letters stay whole", thirteen, thirteen.substr(0, 24), "12/12", thirteen.substr(0, 24)},
      {"control characters and tags dropped whole", "Jo\n<b>hn</b>\x7f", "John", "4/12", "John"},
      {"a tag does not count against the limit", "<i>ABCDEFGHIJKL</i>", "ABCDEFGHIJKL", "12/12", "ABCDEFGHIJKL"},
      {"spaces at the ends trimmed", "  Jo Ann  ", "Jo Ann", "6/12", "Jo Ann"},
      {"a lone bracket dropped alone", "a<b", "ab", "2/12", "ab"},
      {"a broken sequence is dropped", "Ab\xc3", "Ab", "2/12", "Ab"},
      {"only markup keeps the stored name", "<<>>", "", "0/12", "Stored"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Stored again for each row, because the row before has saved its own name. The last row could
    // not otherwise tell a kept name from a new one.
    Basic().SetPlayerBasicData("Stored");
    BeginAt(0, 0);
    ASSERT_EQ(Machine->CurrentState(), Machine->PlayerNameState.get());
    Machine->NameEntry->Type(r.Typed);
    EXPECT_EQ(Machine->NameEntry->State().Input, r.Shown);
    EXPECT_EQ(Machine->NameEntry->State().Counter, r.Counter);
    Machine->NameEntry->PressSave();
    EXPECT_EQ(Basic().GetPlayerBasicData(), r.Stored);
    // Leaves the step so that the next row's BeginAt enters it afresh.
    Machine->ChangeState(Machine->NoneState.get());
  }
}

TEST_F(TutorialStepsTest, TheNamePanelGrowsToFullSizeOverPoint15Seconds) {
  TutorialNameEntry& entry = *Machine->NameEntry;
  EXPECT_FLOAT_EQ(entry.PanelScale(), 0);
  BeginAt(0, 0);
  ASSERT_TRUE(entry.State().Shown);
  EXPECT_FLOAT_EQ(entry.PanelScale(), 0);
  // Half of the 0.15 seconds. The bounds are wide, 0.2 to 0.95, so the curve of the growth may
  // change without breaking the test, but a jump to full size fails it.
  RunFor(0.075);
  // Part way: growing, not yet full.
  EXPECT_GT(entry.PanelScale(), 0.2f);
  EXPECT_LT(entry.PanelScale(), 0.95f);
  // The total is now 0.175 seconds, past the end of the growth, and the scale must rest at exactly
  // 1 without overshooting.
  RunFor(0.1);
  EXPECT_FLOAT_EQ(entry.PanelScale(), 1);
}

TEST_F(TutorialStepsTest, AnEmptyNameKeepsTheStoredOneAndStillCompletes) {
  const std::string stored = Basic().GetPlayerBasicData();
  BeginAt(0, 0);
  // Nothing was typed. The step has to complete all the same, or a player without a name would be
  // held here.
  Machine->NameEntry->PressSave();
  EXPECT_EQ(Basic().GetPlayerBasicData(), stored);
  EXPECT_TRUE(Flags().IsPlayerNameCompleted);
}

TEST_F(TutorialStepsTest, TheFirstMatchStepEndsAtAPlayPressInAnyMode) {
  BeginAt(1, 0);
  EXPECT_EQ(Machine->DialogBoxController->State().AvatarAnimation, "DragToMoveLoop");
  GromButton::OnPlayButtonPressed.Raise(Enums::GameMode::Coop);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  EXPECT_FALSE(Machine->DialogBoxController->State().Shown);
  // The play press ends the step and hides the box but does not mark the first match as completed.
  // Do not move the flag into this step's end.
  EXPECT_FALSE(Flags().IsFirstMatchCompleted);
}

TEST_F(TutorialStepsTest, BestiaryClosedWithoutAClaimCompletesAndAMissingClaimableRowSkipsTheHighlight) {
  BeginAt(2, 1);
  E::OnBeastiaryPanelOpened.Raise();
  EXPECT_EQ(CallCount("bestiaryScroll"), 1);
  // A null row means that there is nothing to highlight. The step must accept it and move on to
  // sub-step 3, from which the panel's close completes it even without a claim.
  E::OnBeastiaryPanelScrolledToClaimable.Raise(nullptr);
  EXPECT_EQ(Machine->BeastiaryState->SubStep(), 3);
  E::OnBeastiaryPanelClosed.Raise();
  EXPECT_TRUE(Flags().IsBestiaryCompleted);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
}

TEST_F(TutorialStepsTest, TheWalletStepCompletesWhenTheOfferPanelCloses) {
  BeginAt(5, 4);
  // The step opens the offer itself as it begins, before any event is raised, and then waits for
  // the panel to close.
  EXPECT_EQ(CallCount("corvaniOffer"), 1);
  CorvaniOfferPanel::OnCorvaniOfferPanelClosed.Raise();
  EXPECT_TRUE(Flags().IsWalletCompleted);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
}

TEST_F(TutorialStepsTest, TheEventStepsChangeModePathHighlightsTheChangeModeButtonThenTheModes) {
  Menu.EventsButton = false;
  // With the events button absent and this one present the step takes its other path. The next
  // test leaves this flag alone and the step then does not start.
  Menu.ChangeModeButton = true;
  BeginAt(6, 5);
  ASSERT_TRUE(Machine->EventsSurviveState->IsActive());
  RunFor(0.1);
  EXPECT_EQ(Machine->Masks->State().Target, MaskName(&TutorialMaskController::SelectModeMask));
  E::OnChangeModeButtonPressed.Raise();
  // The flag is stored at the press of the button, before a mode is picked, so leaving the mode
  // panel early does not bring the step back. The highlight on the modes follows within 0.6
  // seconds.
  EXPECT_TRUE(Flags().IsSurviveStateCompleted);
  RunFor(0.6);
  EXPECT_EQ(Machine->Masks->State().Target, "PanelTarget");
  ChangeMode::OnGameModeSelected.Raise(Enums::GameMode::SurvivorIO);
  EXPECT_EQ(Machine->EventsSurviveState->SubStep(), 2);
}

TEST_F(TutorialStepsTest, TheEventStepWithNeitherPanelsButtonDoesNothing) {
  Menu.EventsButton = false;
  BeginAt(6, 5);
  EXPECT_FALSE(Machine->EventsSurviveState->IsActive());
  EXPECT_EQ(CountOf(TutorialAnalytics::Kind::FeatureStart, 5), 0);
}

TEST_F(TutorialStepsTest, CoopWithTooFewTrophiesShowsThePreInfoOncePerDevice) {
  struct Row {
    const char* Name;
    bool Seen;
  };
  for (Row r : {Row{"not seen: the pre-info until a finger lifts", false}, Row{"seen: straight to idle", true}}) {
    SCOPED_TRACE(r.Name);
    PlayerPrefsManager::SetIsPreCoopTutorialPassed(r.Seen);
    BeginAt(7, 7, 0);
    EXPECT_EQ(Machine->DialogBoxController->State().Shown, !r.Seen);
    // The pre-info is shown without the coop step being active, and the machine is idle in both
    // rows. The completed flag stays false, so the real step is still to come.
    EXPECT_FALSE(Machine->CoopState->IsActive());
    if (!r.Seen) {
      EXPECT_EQ(Machine->DialogBoxController->State().Key, TutCoopState::_infoKey);
      engine::FingerGestures::OnFingerUp().Raise(engine::Touch{});
      EXPECT_TRUE(PlayerPrefsManager::IsPreCoopTutorialPassed());
      EXPECT_FALSE(Machine->DialogBoxController->State().Shown);
    }
    EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
    EXPECT_FALSE(Flags().IsCoopEventCompleted);
  }
}

TEST_F(TutorialStepsTest, CoopIgnoresAHuntPlayAndEndsAtTheCoopPlay) {
  BeginAt(7, 7);
  ASSERT_TRUE(Machine->CoopState->IsActive());
  E::OnChangeModeButtonPressed.Raise();
  EXPECT_TRUE(Flags().IsCoopEventCompleted);
  // The coop step tells the modes apart: a Hunt press leaves it running. The first-match step
  // above ends at a press in any mode.
  GromButton::OnPlayButtonPressed.Raise(Enums::GameMode::Hunt);
  EXPECT_EQ(Machine->CurrentState(), Machine->CoopState.get());
  GromButton::OnPlayButtonPressed.Raise(Enums::GameMode::Coop);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  EXPECT_EQ(CountOf(TutorialAnalytics::Kind::FeatureEnd, 6), 1);
}

TEST_F(TutorialStepsTest, TheGromWheelsRequestLeadsToItsStepAndTheSpinHidesTheBox) {
  WheelRequests::OnTutorialLeadRequested.Raise(Enums::TutorialStates::GromWheel, 0);
  EXPECT_NE(Machine->CurrentState(), Machine->GromWheelState.get());
  // The request is not followed inside its own event, as the check before this shows. One frame
  // has to pass before the machine changes state.
  engine::Engine::Step(engine::Time::FrameStep());
  ASSERT_EQ(Machine->CurrentState(), Machine->GromWheelState.get());
  const auto& box = Machine->DialogBoxController->State();
  EXPECT_EQ(box.Key, TutGromWheelState::_gromWheelInfoTextKey);
  EXPECT_TRUE(box.FrameMirrored);
  EXPECT_TRUE(box.AvatarFlipped);
  GromWheel::OnWheelSpinned.Raise();
  EXPECT_FALSE(Machine->DialogBoxController->State().Shown);
}

TEST_F(TutorialStepsTest, ThePiggyStepRunsItsSpinPartWhateverTheRecordsReloadAndBeginsAgainAtTheClose) {
  SetProgress(8, 8);
  PiggyReady();
  // Stands for no answer yet. Any count that the service reports, even 0, differs from it and ends
  // the pump below.
  int granted = -2;
  auto grant = TutPiggyBankState::OnSpinGranted.Subscribe([&](int spins) { granted = spins; });
  Machine->ActivatePiggyBankTutorial();
  ASSERT_TRUE(Machine->PiggyBankState->IsActive());
  // The flag is stored as soon as the step begins, before the spin is granted. The rest of the
  // step must therefore run on without asking the flag whether it is still needed.
  EXPECT_TRUE(Flags().IsPiggyTutorialComplete);
  // The service's one spin, in the bank as read back.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return granted != -2; }));
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PiggyWheel, 1);
  PiggyBankManager::OnPiggyBankOpened.Raise();
  EXPECT_EQ(Machine->Masks->State().Target, MaskName(&TutorialMaskController::PiggyBankSpinMask));
  PiggyWheel::OnSpinResulted.Raise(PiggyBankInventoryType::Hammer);  // before the spin: ignored
  // The spin has to come before its result: a result counts only after this event. The end text
  // then stays up until the wheel is displayed again.
  PiggyWheel::OnPiggyWheelSpined.Raise();
  PiggyWheel::OnSpinResulted.Raise(PiggyBankInventoryType::Beefy);
  EXPECT_EQ(Machine->DialogBoxController->State().Text, TutPiggyBankState::EndText);
  EXPECT_EQ(Machine->DialogBoxController->State().AvatarAnimation, "StopMovingLoop");
  PiggyWheel::OnPiggyWheelDisplayed.Raise();
  EXPECT_FALSE(Machine->DialogBoxController->State().Shown);
  PiggyBankManager::OnPiggyBankClosed.Raise();
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
}

}  // namespace
}  // namespace tutorialtest
