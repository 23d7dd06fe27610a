/*
 * Starts the menu tutorial at most once in this component's life, on whichever comes first: the
 * loading bar completing, the join panel closing or the micro-task panel reporting in. Each of
 * these ends in Init, whose flag drops the later signals.
 */
#include "frontend/OnboardingController.h"

#include "frontend/JoinSessionPanel.h"
#include "frontend/SimulatedLoadingBar.h"
#include "frontend/tutorial/TutorialStateMachine.h"
#include "match/MainApp.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"

void OnboardingController::Awake() { ClaimInstance(this); }

void OnboardingController::OnEnable() {
  _subscriptions += SimulatedLoadingBar::OnLoadingBarCompleted.Subscribe(this, [this] { Init(); });
  _subscriptions += JoinSessionPanel::OnPanelClosed.Subscribe(this, [this] { Init(); });
}

void OnboardingController::OnDisable() { _subscriptions.Clear(); }

void OnboardingController::OnDestroy() { ReleaseInstance(this); }

bool OnboardingController::IsPlayAgain() {
  MainApp* app = MainApp::Instance();
  return app && app->IsPlayAgain;
}

void OnboardingController::Init() {
  // Play-again is tested before the flag is set, so a blocked call does not use up the single
  // start.
  if (IsPlayAgain() || _isInited) return;
  _isInited = true;
  InitializeCurrentState(false);
}

void OnboardingController::MicroTaskPanelInited() {
  if (!IsPlayAgain()) Init();
}

void OnboardingController::InitializeCurrentState(bool) {
  TutorialStateMachine* machine = Machine ? Machine : TutorialStateMachine::Instance();
  if (!machine) return;
  machine->DisableCurrentTutorialPhaseUIS();
  BasicCloudSaveDataController* basic = TutorialStateMachine::Basic();
  const bool named =
      basic && basic->BasicData.Data.TutorialProgressData.value_or(PlayerTutorialProgressData{}).IsPlayerNameCompleted;
  // A named player at state 8 gets the piggy-bank tutorial; at 7, or without a name or basic data,
  // the current state begins.
  if (named && basic->GetTutorialState() > 7)
    machine->ActivatePiggyBankTutorial();
  else
    machine->BeginCurrentTutorialState();
}
