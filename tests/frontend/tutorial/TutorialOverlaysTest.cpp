// The tutorial's mask, speech box and sign-in prompt as state, and the onboarding's one start per
// menu visit.
#include "TutorialFixture.h"
#include "frontend/JoinSessionPanel.h"
#include "frontend/OnboardingController.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/sdk/GoogleSignIn.h"
#include "wallet/WalletPanelRequests.h"

namespace tutorialtest {
namespace {

class TutorialOverlaysTest : public TutorialFixture {};

TEST_F(TutorialOverlaysTest, AnEmptyTargetKeepsThePreviousHighlight) {
  TutorialMaskController& mask = *Machine->Masks;
  mask.ActivateMask(mask.TrophyStateMask.Get(), true, true, 0.5f);
  // A copy, not a reference, so the comparison below sets the old state against the new one.
  const TutorialMaskController::View before = mask.State();
  EXPECT_TRUE(before.OverlayShown);
  EXPECT_TRUE(before.HandShown);
  EXPECT_TRUE(before.HandMirrored);
  EXPECT_FLOAT_EQ(before.OverlayAlpha, 0.5f);
  // The mirroring and the alpha differ from the first call, so even a partly applied request would
  // show up in the comparison.
  mask.ActivateMask(nullptr, true, false, 0.9f);
  EXPECT_EQ(mask.State(), before);
  mask.StopTutorialAnimation();
  EXPECT_FALSE(mask.State().OverlayShown);
  EXPECT_FALSE(mask.State().HandShown);
}

TEST_F(TutorialOverlaysTest, ADelayedHighlightWhoseTargetIsGoneDoesNothing) {
  TutorialMaskController& mask = *Machine->Masks;
  engine::RectTransform* target = MakeTarget(engine::GameObject::Create("Root"), "Doomed");
  mask.ActivateNextMaskDelayed(target, 0.5f);
  // The target goes away during the half-second wait, so it has to be checked when the highlight
  // is due, not just when it is requested.
  engine::World::Destroy(&target->GetGameObject());
  RunFor(0.7);
  EXPECT_FALSE(mask.State().OverlayShown);
  // The same delay with a living target does highlight: nothing after 0.4 seconds, shown after
  // 0.6. This proves that the empty result above came from the lost target.
  mask.ActivateNextMaskDelayed(mask.SelectModeMask.Get(), 0.5f);
  RunFor(0.4);
  EXPECT_FALSE(mask.State().OverlayShown);
  RunFor(0.2);
  EXPECT_EQ(mask.State().Target, MaskName(&TutorialMaskController::SelectModeMask));
}

TEST_F(TutorialOverlaysTest, ALeftHandBoxMirrorsItsFrameAndKeepsItsTextReadable) {
  TutorialDialogBoxManager& box = *Machine->DialogBoxController;
  // The 3 is the box's position. TutorialDialogBoxManager::Place gives it the panel (2, 719) and
  // the bubble (-28, -477), from which the checks below take one coordinate each.
  box.DisplayInfoBox("Spin!", 3, false, false, true, TutorialDialogBoxFaces::CashBoss);
  RunFor(0.3);
  const auto& v = box.State();
  EXPECT_TRUE(v.Shown);
  EXPECT_EQ(v.Text, "Spin!");
  EXPECT_TRUE(v.FrameMirrored);
  EXPECT_EQ(v.Panel.x, 2);
  EXPECT_EQ(v.Bubble.y, -477);
  EXPECT_EQ(v.AvatarAnimation, "CashBossLoop");
  // The text is scaled like its frame, so the two mirrors cancel.
  engine::GameObject* panel = engine::FindObjectByName("InfoBoxFrame");
  engine::GameObject* text = engine::FindObjectByName("InfoText");
  ASSERT_TRUE(panel && text);
  EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, -1);
  // With the frame at -1 the text must be at -1 as well, since -1 times -1 is 1; an unmirrored
  // text would give -1 and read backwards.
  EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x * text->GetTransform().GetLocalScale().x, 1);
  box.HideInfoBox();
  EXPECT_FALSE(box.State().Shown);
}

TEST_F(TutorialOverlaysTest, TheWalletsSignInRequestOpensThePromptAndItsCloseBeginsTheTutorialAgain) {
  SetProgress(2, 1);
  // The wallet raises an event and does not call the prompt, so this also checks that the
  // machine's side is listening.
  WalletPanelRequests::OnGoogleSignInPromptRequested.Raise();
  EXPECT_TRUE(Machine->Google->State().Shown);
  // Closing begins the tutorial from the stored progress, and 2 with one match played is the
  // bestiary step.
  Machine->Google->DisableSignInGooglePanel();
  EXPECT_FALSE(Machine->Google->State().Shown);
  EXPECT_EQ(Machine->CurrentState(), Machine->BeastiaryState.get());
}

TEST_F(TutorialOverlaysTest, TheOnboardingStartsOncePerMenuVisitAndNeverAfterPlayAgain) {
  struct Row {
    const char* Name;
    bool PlayAgain;
    int Begins;
  };
  for (Row r : {Row{"loading bar, then a cancelled wait: once", false, 1}, Row{"play again: never", true, 0}}) {
    SCOPED_TRACE(r.Name);
    engine::GameObject* appObject = engine::GameObject::Create("MainApp");
    MainApp* app = appObject->AddComponent<MainApp>();
    // Set before the onboarding is created, so the flag is in place whenever the onboarding reads
    // it.
    app->IsPlayAgain = r.PlayAgain;
    engine::GameObject* go = engine::GameObject::Create("Onboarding");
    auto* onboarding = go->AddComponent<OnboardingController>();
    onboarding->Machine = Machine;
    SetProgress(1, 0);
    // The first row leaves the machine on the first game step, and changing to the current step
    // sends no start. Without this return to idle, the second row would count 0 even if the
    // onboarding did begin.
    Machine->ChangeState(Machine->NoneState.get());
    // Drops the start sent by the previous row, which the count below would otherwise include.
    Sent.clear();
    SimulatedLoadingBar::OnLoadingBarCompleted.Raise();
    // The loading bar's end and the closed panel can each start the onboarding; in the first row
    // the second event must not start it again.
    JoinSessionPanel::OnPanelClosed.Raise();
    EXPECT_EQ(CountOf(TutorialAnalytics::Kind::FeatureStart, 1), r.Begins);
    // Destroyed at once, so that this row's onboarding cannot answer the events raised for the
    // next row.
    engine::World::DestroyImmediate(go);
    engine::World::DestroyImmediate(appObject);
  }
}

TEST_F(TutorialOverlaysTest, WithEveryMenuStepDoneTheOnboardingOffersOnlyThePiggyStep) {
  engine::GameObject* go = engine::GameObject::Create("Onboarding");
  auto* onboarding = go->AddComponent<OnboardingController>();
  onboarding->Machine = Machine;
  SetProgress(8, 9);
  PiggyReady();
  onboarding->Init();
  EXPECT_TRUE(Machine->PiggyBankState->IsActive());
  // No menu step is left to run, so the piggy step becomes the current one, unlike when it starts
  // inside another step's Exit.
  EXPECT_EQ(Machine->CurrentState(), Machine->PiggyBankState.get());
}

}  // namespace
}  // namespace tutorialtest

#if GAME_DEVELOPER_BUILD
namespace tutorialtest {
namespace {

TEST_F(TutorialOverlaysTest, TheDeveloperSignInNeedsTheTestingEnvironmentAndADeveloperFile) {
  // The capture has to exist before the call, or the refusal's message would be missed.
  engine::LogCapture log;
  // No start-up chain, so no environment known: refused.
  EXPECT_FALSE(Machine->Google->SetDebugAuthForEditor());
  EXPECT_TRUE(log.Contains("only in the testing environment"));
  // The refusal comes before any interactive sign-in is attempted.
  EXPECT_EQ(sdk::GoogleSignIn::InteractiveSignIns(), 0);
}

}  // namespace
}  // namespace tutorialtest
#endif
