// The menu tutorial's machine on loaded records: changing steps (to the current one, delayed, the
// piggy step nested in a leaving step's Exit), the piggy check once per app run, the offers' gate,
// and the menu dimmed for the stored progress.
#include "TutorialFixture.h"
#include "progression/PiggyBankManager.h"
#include "shop/OfferManager.h"

namespace tutorialtest {
namespace {

using Kind = TutorialAnalytics::Kind;

class TutorialMachineTest : public TutorialFixture {};

TEST_F(TutorialMachineTest, ChangingToTheCurrentStepRunsNeitherItsExitNorItsEnter) {
  SetProgress(3, 2, 999);
  Machine->ChangeState(Machine->TrophyState.get());
  // One start and no end are the proof: a repeated Enter would send a second start, a repeated
  // Exit an end.
  Machine->ChangeState(Machine->TrophyState.get());
  EXPECT_EQ(Machine->CurrentState(), Machine->TrophyState.get());
  EXPECT_EQ(CountOf(Kind::FeatureStart, 3), 1);
  EXPECT_EQ(CountOf(Kind::FeatureEnd, 3), 0);
}

TEST_F(TutorialMachineTest, LeadToStateNeverChangesInsideTheCallAndZeroChangesOnTheNextFrame) {
  Machine->ChangeState(Machine->NoneState.get());
  // A delay of zero still waits for the next frame, so the caller finishes its work with the old
  // step current.
  Machine->LeadToState(Machine->GromWheelState.get(), 0);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  engine::Engine::Step(engine::Time::FrameStep());
  EXPECT_EQ(Machine->CurrentState(), Machine->GromWheelState.get());
  Machine->LeadToState(Machine->NoneState.get(), 0.5f);
  // 0.4 seconds falls short of the 0.5 delay and the next 0.2 passes it, with 0.1 to spare on
  // either side so that frame length does not matter.
  RunFor(0.4);
  EXPECT_EQ(Machine->CurrentState(), Machine->GromWheelState.get());
  RunFor(0.2);
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
}

TEST_F(TutorialMachineTest, APiggyChangeNestedInTheLeavingStepsExitRunsBesideTheOuterTarget) {
  SetProgress(2, 1);
  // The piggy conditions already hold when the machine begins, yet the bestiary step must be the
  // current one; otherwise there would be no leaving step whose Exit could start the piggy step.
  PiggyReady();
  Machine->BeginCurrentTutorialState();
  ASSERT_EQ(Machine->CurrentState(), Machine->BeastiaryState.get());
  Machine->ChangeState(Machine->NoneState.get());
  // The outer target is current; the piggy step runs on its own, with its box and highlight.
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  // The piggy step is asked directly whether it is active, because CurrentState names the outer
  // target and says nothing about a step running beside it.
  EXPECT_TRUE(Machine->PiggyBankState->IsActive());
  EXPECT_EQ(Machine->DialogBoxController->State().Text, TutPiggyBankState::DisplayText);
  EXPECT_EQ(Machine->Masks->State().Target, MaskName(&TutorialMaskController::PiggyBankStateMask));
  // The nested change must not run the bestiary step's Exit a second time, which would send a
  // second end.
  EXPECT_EQ(CountOf(Kind::FeatureEnd, 2), 1);
  // The piggy step goes on beside the idle step.
  PiggyBankManager::OnPiggyBankOpened.Raise();
  EXPECT_EQ(Machine->DialogBoxController->State().Text, TutPiggyBankState::SpinText);
}

TEST_F(TutorialMachineTest, BeginningAgainWhileThePiggyConditionsHoldExitsTheLeavingStepOnce) {
  SetProgress(3, 2, 999);
  Machine->BeginCurrentTutorialState();
  ASSERT_EQ(Machine->CurrentState(), Machine->TrophyState.get());
  // Made ready after the trophy step is running, so that it is the second begin that meets the
  // piggy conditions.
  PiggyReady();
  Machine->BeginCurrentTutorialState();
  // Two begins give one end and two starts: the first run of the trophy step is closed once,
  // although the piggy step starts in between.
  EXPECT_EQ(CountOf(Kind::FeatureEnd, 3), 1);
  EXPECT_TRUE(Machine->PiggyBankState->IsActive());
  // Begun again: the trophy step is current and running anew.
  EXPECT_EQ(Machine->CurrentState(), Machine->TrophyState.get());
  EXPECT_EQ(CountOf(Kind::FeatureStart, 3), 2);
}

TEST_F(TutorialMachineTest, ThePiggyCheckPassesOncePerAppRunAndNeedsSavings) {
  PiggyReady();
  // Taking the savings away after PiggyReady leaves the other conditions passing, so savings are
  // the one thing missing.
  Hub().PiggyBankController->PiggyBankData.Data.TotalSaving = 0;
  Machine->ActivatePiggyBankTutorial();
  // Passed (and used up) without savings: no step.
  EXPECT_TRUE(PlayerPrefsManager::IsPiggyBankDisplayedOnSession());
  EXPECT_FALSE(Machine->PiggyBankState->IsActive());
  // Savings that arrive later do not bring the step back in the same run, because the failed
  // attempt has already marked it as displayed. It starts once that mark is cleared below.
  Hub().PiggyBankController->PiggyBankData.Data.TotalSaving = 1;
  Machine->ActivatePiggyBankTutorial();
  EXPECT_FALSE(Machine->PiggyBankState->IsActive());
  PlayerPrefsManager::SetIsPiggyBankDisplayedOnSession(false);
  Machine->ActivatePiggyBankTutorial();
  EXPECT_TRUE(Machine->PiggyBankState->IsActive());
}

TEST_F(TutorialMachineTest, OffersStayHiddenWhileAStepOfTheOrderIsPending) {
  // The offers ask the tutorial through this reader, so it must be set before the loop calls it.
  ASSERT_TRUE(OfferManager::IsThereAnyActiveTutorialReader);
  struct Row {
    int Progress;
    bool Active;
  };
  // The switch lies between 6 and 7: offers are held back up to and including progress 6, and also
  // at -1 before the intro is finished. At 7 they are allowed, although the co-op step is still to
  // come.
  for (Row r : {Row{-1, true}, Row{0, true}, Row{4, true}, Row{6, true}, Row{7, false}, Row{8, false}}) {
    SCOPED_TRACE(r.Progress);
    SetProgress(r.Progress, 0);
    EXPECT_EQ(TutorialStateMachine::IsThereAnyActiveTutorial(), r.Active);
    EXPECT_EQ(OfferManager::IsThereAnyActiveTutorialReader(), r.Active);
  }
}

TEST_F(TutorialMachineTest, TheMenuIsDimmedByTheStepTheProgressPointsAt) {
  engine::GameObject* root = engine::GameObject::Create("Dimmed");
  // Builds a list of one object with a CanvasGroup, whose alpha is how the test sees dimming.
  auto list = [&](const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &root->GetTransform());
    go->AddComponent<engine::CanvasGroup>();
    return std::vector<engine::Ref<engine::GameObject>>{engine::Ref<engine::GameObject>(go)};
  };
  Machine->FirstGameStateDisableUIs = list("FirstGame");
  Machine->FeastiaryStateDisableUIs = list("Bestiary");
  Machine->TrophyStateDisableUIs = list("Trophy");
  auto alpha = [](const std::vector<engine::Ref<engine::GameObject>>& l) {
    return l[0]->GetComponent<engine::CanvasGroup>()->GetAlpha();
  };
  struct Row {
    const char* Name;
    int Progress, Matches;
    // The alpha expected for each list afterwards: 1 is untouched, 0.4 dimmed, 0 faded out.
    float FirstGame, Bestiary, Trophy;
  };
  // A step whose match count is not reached keeps the dimming of the step before: progress 3 with
  // one match still dims the bestiary's list, and with two matches the trophy list. The wallet row
  // works on the first game's list, but fades it to 0.
  const Row rows[] = {
      {"name", 0, 0, 0.4f, 1, 1},
      {"bestiary before a match", 2, 0, 0.4f, 1, 1},
      {"trophy with one match", 3, 1, 1, 0.4f, 1},
      {"trophy", 3, 2, 1, 1, 0.4f},
      {"wallet: faded out", 5, 4, 0, 1, 1},
      {"coop with six matches: nothing", 7, 6, 1, 1, 1},
      {"intro pending: nothing", -1, 0, 1, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Back to full brightness before each row, or the dimming of the previous row would be read as
    // this one's.
    for (auto* l :
         {&Machine->FirstGameStateDisableUIs, &Machine->FeastiaryStateDisableUIs, &Machine->TrophyStateDisableUIs})
      (*l)[0]->GetComponent<engine::CanvasGroup>()->SetAlpha(1);
    SetProgress(r.Progress, r.Matches);
    Machine->DisableCurrentTutorialPhaseUIS();
    EXPECT_FLOAT_EQ(alpha(Machine->FirstGameStateDisableUIs), r.FirstGame);
    EXPECT_FLOAT_EQ(alpha(Machine->FeastiaryStateDisableUIs), r.Bestiary);
    EXPECT_FLOAT_EQ(alpha(Machine->TrophyStateDisableUIs), r.Trophy);
  }
}

TEST_F(TutorialMachineTest, BeginChoosesFromTheStoredProgressAndAFailingGateLeavesTheMachineIdle) {
  // 999 trophies do not make up for the missing match: the trophy step needs two, so the machine
  // goes to its idle step.
  SetProgress(3, 1, 999);
  Machine->BeginCurrentTutorialState();
  EXPECT_EQ(Machine->CurrentState(), Machine->NoneState.get());
  // The bestiary step needs a played match. With none, the first game step is chosen again instead
  // of idling.
  SetProgress(2, 0);
  Machine->BeginCurrentTutorialState();
  EXPECT_EQ(Machine->CurrentState(), Machine->FirstGameState.get());
  EXPECT_EQ(Machine->DialogBoxController->State().Key, TutFirstGameState::_firstGameInfoTextKey);
}

}  // namespace
}  // namespace tutorialtest
