/*
 * Shows the opening explanations of the game modes as numbered pages in the info box. An accepted
 * tap raises the page number and calls the mode's ShowDialogue, whose default case ends the
 * introduction by switching to NoneState. The hunt and co-op states hide the box in Exit, while
 * bounty hunt and survive do so in their pages. The latter two also move the camera, using an
 * offset recorded on entry, and ask for a new wave when they end. Survive is driven by spawn
 * notifications as well.
 */
#include "match_ui/tutorial/GameplayTutorialModeIntros.h"

#include "heroes/Player.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialTargetDisplayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FingerGestures.h"
#include "platform/engine/Time.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"

namespace {
using Face = TutorialDialogBoxFaces;

void ZoomOut() {
  if (CameraController* camera = CameraController::Instance()) camera->RPC_ZoomOut();
}
void ForceNewWave() {
  // The spawner is an optional hook, so it is tested before the call; without it the introduction
  // still ends and only a warning is logged.
  if (GameplayTutorialStateMachine::Modes.ForceSpawnNewWave)
    GameplayTutorialStateMachine::Modes.ForceSpawnNewWave();
  else
    engine::Debug::LogWarning("No mode manager to spawn a new wave after the introduction");
}
}  // namespace

// ---- tap pacing --------------------------------------------------------------------------------

void GameplayTutorialTapState::UpdateLogic() {
  // Compares real time, so the wait between pages doesn't depend on the game clock. With a
  // threshold of 1 and a tap at 5, the next one counts after 6.
  if (!_isReadyToTap && engine::Time::RealtimeSinceStartup() > _lasttaptime + _tapTreshold) _isReadyToTap = true;
}

// Returns false for a tap that comes too early or isn't allowed, leaving page and timer untouched.
// TapAccepted runs while the counter still names the old page; with the counter at 1, the call
// then shows page 2. ShowDialogue comes last because it may change the state.
bool GameplayTutorialTapState::Tap() {
  if (!_isReadyToTap || !TapAllowed()) return false;
  _lasttaptime = engine::Time::RealtimeSinceStartup();
  _isReadyToTap = false;
  TapAccepted();
  ++_currentDialogState;
  ShowDialogue(_currentDialogState);
  return true;
}

// Stores hero position minus camera position: a hero at (5, 0, 3) and a camera at (5, 10, -4) give
// (0, -10, 7). It has to run before a page moves the camera. Without a hero or camera the old
// value stays.
void GameplayTutorialSkipTapState::RecordCameraOffset() {
  MainApp* app = MainApp::Instance();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  engine::Camera* cam = engine::Camera::Main();
  if (hero && cam) _initialCamPosDifference = hero->PlayerTransform().GetPosition() - cam->GetTransform().GetPosition();
}

// ---- first hunt match --------------------------------------------------------------------------

void GameplayTutorialIntroState::Enter() {
  _taps = engine::FingerGestures::OnFingerTap().Subscribe([this](const engine::Touch&) { Tap(); });
  ShowDialogue(0);
  TutStateMachine->ActivateUIelements();
}

// Pages 0 to 3 use the info box position of the same number. The last two pass noFace, which hides
// the avatar, the balloon's pointer and the background while the clock or leaderboard is shown.
void GameplayTutorialIntroState::ShowDialogue(int index) {
  GameplayTutorialDialogBoxController* boxes = TutStateMachine->DialogBoxController;
  TutorialTargetDisplayer* arrow = TutStateMachine->TargetDisplayer;
  switch (index) {
    case 0:
      if (boxes) boxes->DisplayInfoBox(_opponentInfoKey, 0, true, false, false, Face::CashBoss, false, false);
      if (arrow) arrow->HideArrow();
      break;
    case 1:
      // The two-balloon flag moves page 0's text into the second balloon, so both explanations can
      // be read side by side.
      if (boxes) boxes->DisplayInfoBox(_deadInfoKey, 1, true, true, false, Face::Default, true, false);
      if (arrow) arrow->HideArrow();
      break;
    case 2:
      if (boxes) boxes->DisplayInfoBox(_timeInfoKey, 2, true, false, false, Face::Default, false, true);
      TutStateMachine->DisplayTime();
      break;
    case 3:
      if (boxes) boxes->DisplayInfoBox(_leaderboardInfoKey, 3, true, true, false, Face::Default, false, true);
      TutStateMachine->DisplayLeaderboard();
      break;
    // Reached with index 4, after the tap on the leaderboard page; only this ending sends an
    // attribution event.
    default:
      TutStateMachine->ChangeState(TutStateMachine->NoneState.get());
      if (arrow) arrow->HideArrow();
      TutStateMachine->StopTutorialAnimation();
      if (AttributionController* a = AttributionController::Instance())
        a->SendAttributionEvent(AttributionConstants::tutorialgame2_step1);
      break;
  }
}

void GameplayTutorialIntroState::Exit() {
  _taps.Reset();
  // Hidden here, not in the last page, so the box also goes away if the state is left early.
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideInfoBox();
  ZoomOut();
}

// ---- co-op -------------------------------------------------------------------------------------

void GameplayTutorialCoopState::Enter() {
  _taps = engine::FingerGestures::OnFingerTap().Subscribe([this](const engine::Touch&) { Tap(); });
  ShowDialogue(0);
  TutStateMachine->ActivateUIelements();
}

void GameplayTutorialCoopState::ShowDialogue(int index) {
  GameplayTutorialDialogBoxController* boxes = TutStateMachine->DialogBoxController;
  TutorialTargetDisplayer* arrow = TutStateMachine->TargetDisplayer;
  switch (index) {
    case 0:
      if (boxes) boxes->DisplayInfoBox(_opponentInfoKey, 0, true, false, false, Face::CashBoss, false, false);
      if (arrow) arrow->HideArrow();
      break;
    case 1:
      if (boxes) boxes->DisplayInfoBox(_waveInfoKey, 1, true, true, false, Face::Default, true, false);
      if (arrow) arrow->HideArrow();
      break;
    case 2:
      // Takes position 3, not 2, the same place the hunt introduction uses for its leaderboard
      // page.
      if (boxes) boxes->DisplayInfoBox(_buyInfoKey, 3, true, true, false, Face::Default, false, true);
      TutStateMachine->DisplayLeaderboard();
      break;
    default:
      TutStateMachine->ChangeState(TutStateMachine->NoneState.get());
      if (arrow) arrow->HideArrow();
      TutStateMachine->StopTutorialAnimation();
      break;
  }
}

void GameplayTutorialCoopState::Exit() {
  _taps.Reset();
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideInfoBox();
  ZoomOut();
}

// ---- bounty hunt -------------------------------------------------------------------------------

void GameplayTutorialBountyHuntState::Enter() {
  // Pages advance when a finger lifts, not on a tap gesture as in the hunt and co-op states.
  _fingerUp = engine::FingerGestures::OnFingerUp().Subscribe([this](const engine::Touch&) { Tap(); });
  ShowDialogue(0);
  RecordCameraOffset();
  TutStateMachine->ActivateUIelements();
}

// The texts are passed with localization off and stay at position 0. Page 1 sends the camera to
// the boss and page 2 brings it back, both with the offset recorded in Enter, so the two pages
// belong together.
void GameplayTutorialBountyHuntState::ShowDialogue(int index) {
  GameplayTutorialDialogBoxController* boxes = TutStateMachine->DialogBoxController;
  switch (index) {
    case 0:
      _skipWithTap = true;
      if (boxes) boxes->DisplayInfoBox(_opponentInfo, 0, false, false, true, Face::Default, false, false);
      break;
    case 1:
      _skipWithTap = true;
      TutStateMachine->AnimateCameraToBoss(_initialCamPosDifference);
      if (boxes) boxes->DisplayInfoBox(_bossInfo, 0, false, true, true, Face::CashBoss, false, false);
      break;
    case 2:
      _skipWithTap = true;
      TutStateMachine->DisplayTime();
      TutStateMachine->ResetCamToPlayer(_initialCamPosDifference);
      if (boxes) boxes->DisplayInfoBox(_collectInfo, 0, false, false, false, Face::SignIn, false, false);
      break;
    default:
      if (TutStateMachine->TargetDisplayer) TutStateMachine->TargetDisplayer->HideArrow();
      if (boxes) boxes->HideInfoBox();
      TutStateMachine->StopTutorialAnimation();
      ZoomOut();
      TutStateMachine->ChangeState(TutStateMachine->NoneState.get());
      break;
  }
}

void GameplayTutorialBountyHuntState::Exit() {
  _fingerUp.Reset();
  // The wave is requested on leaving, whichever way the state ends.
  ForceNewWave();
}

// ---- survive -----------------------------------------------------------------------------------

void GameplayTutorialSurviveState::Enter() {
  ShowDialogue(0);
  RecordCameraOffset();
  TutStateMachine->ActivateUIelements();
  MainApp* app = MainApp::Instance();
  if (Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr) _localPlayer = &hero->PlayerTransform();
}

void GameplayTutorialSurviveState::ShowDialogue(int index) {
  GameplayTutorialDialogBoxController* boxes = TutStateMachine->DialogBoxController;
  TutorialTargetDisplayer* arrow = TutStateMachine->TargetDisplayer;
  switch (index) {
    case 0:
      _skipWithTap = true;
      // Position -1 keeps the info box at its remembered height, without the warning an unknown
      // position would cause.
      if (boxes) boxes->DisplayInfoBox(_opponentInfoKey, -1, true, true, false, Face::Default, false, false);
      break;
    case 1:
      if (boxes) boxes->HideInfoBox();
      // The spawner is called before _treasurePiggy is read, so a PiggySpawned call made during
      // the spawn can still supply the chicken for this page.
      if (GameplayTutorialStateMachine::Modes.SpawnTreasureChicken)
        GameplayTutorialStateMachine::Modes.SpawnTreasureChicken();
      else
        engine::Debug::LogWarning("No treasure chicken spawner in this match");
      TutStateMachine->AnimateCameraToPiggy(_initialCamPosDifference);
      TutStateMachine->DislayTreasurePiggy(_treasurePiggy.Get());
      if (boxes) boxes->DisplayInfoBox(_deadInfoKey, -1, true, true, true, Face::PickName, false, false);
      // The reference is needed for this page only and is dropped once the display has been given
      // it.
      _treasurePiggy = nullptr;
      break;
    // Closes the box and returns the camera but stays in this state; the change to NoneState
    // follows with the next index.
    case 2:
      if (arrow) arrow->HideArrow();
      if (boxes) boxes->HideInfoBox();
      TutStateMachine->ResetCamToPlayer(_initialCamPosDifference);
      TutStateMachine->SetTreasurePiggyAnExpire();
      ZoomOut();
      break;
    default:
      // Counterpart to the pause that USDSpawned raises for a pickup, so the match doesn't stay
      // halted after the last page.
      GameManager::OnGamePaused.Raise(false);
      if (arrow) arrow->HideArrow();
      if (boxes) boxes->HideInfoBox();
      TutStateMachine->ChangeState(TutStateMachine->NoneState.get());
      break;
  }
}

// Acts while the step is 0 or 1 and raises it by one, sharing the counter with PiggySpawned: after
// a chicken has set it to 1, a pickup makes it 2 and later ones are ignored. A pickup pauses the
// match and is pointed out with a text; null instead releases the pause and clears arrow and box.
void GameplayTutorialSurviveState::USDSpawned(engine::Transform* pickup) {
  if (_tutorialStep > 1) return;
  _spawnedUSD = pickup;
  ++_tutorialStep;
  _lasttaptime = engine::Time::RealtimeSinceStartup();
  _skipWithTap = true;
  GameplayTutorialDialogBoxController* boxes = TutStateMachine->DialogBoxController;
  if (_spawnedUSD) {
    GameManager::OnGamePaused.Raise(true);
    if (TutStateMachine->TargetDisplayer) TutStateMachine->TargetDisplayer->DisplaySceneObject(pickup, -1);
    if (boxes) boxes->DisplayInfoBox(_collectInfoKey, -1, true, true, false, Face::CashBoss, false, false);
  } else {
    GameManager::OnGamePaused.Raise(false);
    if (TutStateMachine->TargetDisplayer) TutStateMachine->TargetDisplayer->HideArrow();
    if (boxes) boxes->HideInfoBox();
  }
}

// Only the first chicken at step 0 is kept. It is merely stored here; ShowDialogue(1) displays it.
void GameplayTutorialSurviveState::PiggySpawned(engine::Transform* chicken) {
  if (_tutorialStep > 0) return;
  _treasurePiggy = chicken;
  ++_tutorialStep;
}

void GameplayTutorialSurviveState::Exit() { ForceNewWave(); }
