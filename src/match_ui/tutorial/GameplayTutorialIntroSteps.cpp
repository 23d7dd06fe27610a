/*
 * Leads the player through moving, attacking, choosing a skill and healing, each as a state that
 * hands over to the next and finally to NoneState. Each Enter reports progress to the analytics
 * services, and the step then waits for its own condition: a touch, an enemy's death, a chosen
 * stat or a nearly full life bar. Boxes, finger and markers belong to the state machine and are
 * shared, so what one step switches on may be switched off by a later one. Event subscriptions are
 * held in members and released in Exit.
 */
#include "match_ui/tutorial/GameplayTutorialIntroSteps.h"

#include "ai/enemy/EnemyAI.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "match/GameManager.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "match_ui/tutorial/TutorialTargetDisplayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FingerGestures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/PlayerSessionAnalyticsData.h"

namespace {
// An empty id stands for "no game manager", so step reports still go out without a match.
std::string MatchId() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->CurrentSessionID : std::string();
}
void Attribution(const char* token) {
  if (AttributionController* a = AttributionController::Instance()) a->SendAttributionEvent(token);
}
void MatchEvent(const char* name) {
  if (PlayerSessionAnalyticsData* s = CloudAnalyticsController::Session()) s->SendNoParamAnalyticsData(name);
}
// The number sent is one below the suffix of the attribution constant: step1 goes with 0 and step5
// with 4. Nothing in these steps reports 3.
void TutorialStep(float step) {
  if (GromvarAnalyticsController* p = CloudAnalyticsController::Product()) p->TutorialGameStep(0, MatchId(), step);
}
void Pause(bool paused) { GameManager::OnGamePaused.Raise(paused); }
}  // namespace

// ---- Move --------------------------------------------------------------------------------------

void GameplayTutorialMoveState::Enter() {
  Attribution(AttributionConstants::tutorialgame1_step1);
  MatchEvent("tutorialgame1_start");
  TutorialStep(0);
  _fingerDown = engine::FingerGestures::OnFingerDown().Subscribe([this](const engine::Touch& t) { FingerDown(t); });
  Pause(true);
  TutStateMachine->BasicTutorialPanelState(true, _moveTutorialInfoKey, false);
  // A display time of 0 means no timer, so the box stays up until Exit hides it.
  if (TutStateMachine->DialogBoxController)
    TutStateMachine->DialogBoxController->DisplayBox(_moveTutorialInfoKey, true, 0, TutorialDialogBoxFaces::DragToMove,
                                                     true, false);
}

// Any finger counts, wherever it lands. The flag is set before ChangeState, so a second finger
// can't request the attack step again.
void GameplayTutorialMoveState::FingerDown(const engine::Touch&) {
  if (_isPlayerStartedMoving) return;
  _isPlayerStartedMoving = true;
  TutStateMachine->ChangeState(TutStateMachine->AttackState.get());
}

void GameplayTutorialMoveState::Exit() {
  engine::Debug::Log("Move state exitted");
  _fingerDown.Reset();
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideBox();
  // Releases the pause that Enter raised, so the match goes on when the first touch arrives.
  Pause(false);
  if (engine::Transform* finger = TutStateMachine->TutorialFinger()) engine::tween::Kill(finger);
  TutStateMachine->BasicTutorialPanelState(false, _moveTutorialInfoKey, false);
}

// ---- Attack ------------------------------------------------------------------------------------

void GameplaytutorialAttackState::Enter() {
  Attribution(AttributionConstants::tutorialgame1_step2);
  TutorialStep(1);
  // The arguments are ignored, so an enemy's death counts whoever caused it.
  _enemyDead = EnemyAI::OnEnemyDead.Subscribe([this](engine::Transform*, Player*, bool) { ++_totalKilledEnemy; });
  if (TutStateMachine->TargetDisplayer)
    TutStateMachine->TargetDisplayer->DisplayTargetDirection(TutStateMachine->GetAttackStateEnemyOnMap());
  MatchEvent("tutorialstep1_start");
  _isAttackTutorialDisplayed = false;
  _isAttackTutorialOnScreen = false;
}

// A kill is checked first, so a player who has already beaten an enemy moves on without being
// shown the hint. Otherwise the hint opens once, as soon as an enemy is in range.
void GameplaytutorialAttackState::UpdateLogic() {
  if (_totalKilledEnemy > 0) {
    TutStateMachine->ChangeState(TutStateMachine->AbilityState.get());
    return;
  }
  if (!_isAttackTutorialDisplayed && TutStateMachine->GetTotalEnemyInRange() > 0) {
    _releaseToAttackWarningStartTime = engine::Time::GameTime();
    OpenHint();
  }
  // Both conditions have to hold. With a hint opened at 10 and a finger still down at 12, it
  // stays; when the finger lifts at 12.6, it closes. It can't close in the call that opened it, as
  // the elapsed time is then 0.
  if (_isAttackTutorialOnScreen &&
      engine::Time::GameTime() - _releaseToAttackWarningStartTime >= _releaseToAttackWarningDisplayTime &&
      engine::Input::TouchCount() == 0)
    CloseHint();
}

void GameplaytutorialAttackState::OpenHint() {
  if (TutStateMachine->TargetDisplayer) TutStateMachine->TargetDisplayer->HideTargetDirectionDisplayerArrow();
  if (TutStateMachine->DialogBoxController)
    TutStateMachine->DialogBoxController->DisplayBox(_dialogBoxInfoKey, true, 0, TutorialDialogBoxFaces::StopMoving,
                                                     true, false);
  _isAttackTutorialDisplayed = true;
  _isAttackTutorialOnScreen = true;
  Pause(true);
  TutStateMachine->BasicTutorialPanelState(true, _attackTutorialInfo, false);
  // Stays on after this step; the heal step's Enter switches it off.
  if (engine::Transform* off = TutStateMachine->DisableFinger()) off->GetGameObject().SetActive(true);
  if (engine::Transform* finger = TutStateMachine->TutorialFinger()) {
    finger->SetPosition(TutStateMachine->DisableFingerPos());
    finger->SetLocalEulerAngles({0, 0, 180});
    // Swings between 180 and 200 degrees without end, so it runs until CloseHint kills it.
    engine::tween::LocalRotate(*finger, {0, 0, 200}, 1)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Runs from UpdateLogic while the step goes on. The displayed flag stays set, so the hint doesn't
// open again while the player is still looking for a kill.
void GameplaytutorialAttackState::CloseHint() {
  Pause(false);
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideBox();
  _isAttackTutorialOnScreen = false;
  if (engine::Transform* finger = TutStateMachine->TutorialFinger()) {
    finger->SetLocalEulerAngles({0, 0, 0});
    engine::tween::Kill(finger);
  }
  TutStateMachine->BasicTutorialPanelState(false, "", false);
}

void GameplaytutorialAttackState::Exit() {
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideBox();
  _enemyDead.Reset();
}

// ---- Ability -----------------------------------------------------------------------------------

void GameplayTutorialAbilityState::Enter() {
  Attribution(AttributionConstants::tutorialgame1_step3);
  TutorialStep(2);
  Player* hero = TutStateMachine->LocalPlayer();
  if (hero && hero->PlayerXPController()) hero->PlayerXPController()->PlayerGainedXP(20, false);
  if (TutStateMachine->TargetDisplayer) TutStateMachine->TargetDisplayer->HideArrow();
  TutStateMachine->BeginPlayerLevelUpAnimations();
  // The text is passed as it stands, not as a key, and the box is placed on the left with its
  // balloon mirrored.
  if (TutStateMachine->DialogBoxController)
    TutStateMachine->DialogBoxController->DisplayBox(_dialogBoxInfo, false, 0, TutorialDialogBoxFaces::ChooseOne, false,
                                                     false);
  if (UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance())
    if (popup->PanelParent()) TutStateMachine->ActivateMask(&popup->PanelParent()->GetTransform(), false);
  if (hero && hero->SkillStatController())
    _statSelected = hero->SkillStatController()->OnStatSelected.Subscribe([this] { StatSelected(); });
}

void GameplayTutorialAbilityState::StatSelected() {
  TutStateMachine->StopTutorialAnimation();
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideBox();
  TutStateMachine->ChangeState(TutStateMachine->HealState.get());
}

// Hides the box again even though StatSelected has done so, which covers leaving the state by
// another route; a second HideBox changes nothing.
void GameplayTutorialAbilityState::Exit() {
  TutStateMachine->ResetSkillStatPanelForTutorial();
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideBox();
  _statSelected.Reset();
}

// ---- Heal --------------------------------------------------------------------------------------

void GameplayTutorialHealState::Enter() {
  Attribution(AttributionConstants::tutorialgame1_step5);
  MatchEvent("tutorialstep2_start");
  TutorialStep(4);
  // Closes by itself after 3, unlike the boxes of the earlier steps, and therefore gets the
  // lighter background.
  if (TutStateMachine->DialogBoxController)
    TutStateMachine->DialogBoxController->DisplayBox(_dialogBoxInfoKey, true, 3, TutorialDialogBoxFaces::PickName, true,
                                                     false);
  if (engine::Transform* marker = TutStateMachine->HealAreaDisplayer()) {
    marker->GetGameObject().SetActive(true);
    // Bobs one unit up and back for as long as the step lasts; Exit has to kill the endless tween.
    engine::tween::MoveY(*marker, marker->GetPosition().y + 1, 1)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (engine::Transform* off = TutStateMachine->DisableFinger()) off->GetGameObject().SetActive(false);
}

void GameplayTutorialHealState::UpdateLogic() {
  if (_done) return;
  // Copying the camera's rotation on each update keeps the marker facing the view.
  if (engine::Transform* marker = TutStateMachine->HealAreaDisplayer())
    if (engine::Camera* cam = engine::Camera::Main()) marker->SetRotation(cam->GetTransform().GetRotation());
  Player* hero = TutStateMachine->LocalPlayer();
  PlayerLifeController* life = hero ? hero->PlayerLifeController() : nullptr;
  // The rate has to be above 0.95, so 0.94 waits and 0.96 finishes. A hero who arrives that
  // healthy completes the step on the first update.
  if (!life || !(life->GetLifeFillRate() > 0.95f)) return;
  // Set before the calls below, so the end event and TutorialComplete go out once even if another
  // update follows.
  _done = true;
  engine::Debug::Log("Player Healed Leading To Next State");
  TutStateMachine->HealPanelState(false, "", false);
  MatchEvent("tutorialgame1_end");
  TutStateMachine->TutorialComplete();
  if (TutStateMachine->DialogBoxController) TutStateMachine->DialogBoxController->HideBox();
  TutStateMachine->ChangeState(TutStateMachine->NoneState.get());
}

void GameplayTutorialHealState::Exit() {
  if (TutStateMachine->TargetDisplayer) TutStateMachine->TargetDisplayer->HideTargetDirectionDisplayerArrow();
  if (engine::Transform* marker = TutStateMachine->HealAreaDisplayer()) {
    engine::tween::Kill(marker);
    marker->GetGameObject().SetActive(false);
  }
}
