/*
 * Turns what the tutorial shows into input, one step per frame. Update first ends a short tap
 * begun in an earlier frame, then hands over by the machine's mode: PlayIntro follows the steps of
 * the first match, PlayModeIntro taps through the info boxes of the other modes. Both share one
 * finger, whose press and release are paired through _fingerDown, and both can be called every
 * frame because repeated presses and lifts do nothing.
 */
#include "match_ui/tutorial/TutorialScriptedPlayer.h"

#include "match/ScriptedHeroInput.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "match_ui/tutorial/GameplayTutorialIntroSteps.h"
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

using State = Enums::GamePlayTutorialStates;

TutorialScriptedPlayer* TutorialScriptedPlayer::CreateDefault() {
  return engine::GameObject::Create("TutorialScriptedPlayer")->AddComponent<TutorialScriptedPlayer>();
}

ScriptedHeroInput* TutorialScriptedPlayer::Thumb() { return engine::FindObjectOfType<ScriptedHeroInput>(); }

// Ignored while the finger is already down, so the Move step can call it every frame and _taps
// still counts presses, not frames. Without hold, the next Update lifts the finger again.
void TutorialScriptedPlayer::Touch(bool hold) {
  if (_fingerDown) return;
  _fingerAt = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
  engine::Input::PointerDown(Finger, _fingerAt);
  _fingerDown = true;
  _liftNextFrame = !hold;
  _lastTap = engine::Time::RealtimeSinceStartup();
  ++_taps;
}

void TutorialScriptedPlayer::Lift() {
  if (!_fingerDown) return;
  engine::Input::PointerUp(Finger, _fingerAt);
  _fingerDown = false;
}

// A finger still held here would stay pressed in the input layer, as no later Update would lift
// it.
void TutorialScriptedPlayer::OnDisable() { Lift(); }

void TutorialScriptedPlayer::TapSkillCard() {
  UISkillStatPanelControl* panel = UISkillStatPanelControl::Instance();
  UISkillStatObject* card = panel && panel->IsOpen() ? panel->Card(0) : nullptr;
  if (!card || !card->SelectButton || !card->SelectButton->IsInteractable()) return;
  if (card->SelectButton->Click()) ++_cards;
}

void TutorialScriptedPlayer::Update() {
  // This comes before the machine checks, so a tap still ends when the tutorial's object is gone
  // by the next frame.
  if (_liftNextFrame) {
    _liftNextFrame = false;
    Lift();
  }
  GameplayTutorialStateMachine* machine = GameplayTutorialStateMachine::Instance();
  if (!machine || !machine->IsSpawned()) return;
  if (machine->GameplayTutorialMode == GameplayTutorialModes::Initial)
    PlayIntro(*machine);
  else if (machine->GameplayTutorialMode != GameplayTutorialModes::None)
    PlayModeIntro(*machine);
}

void TutorialScriptedPlayer::PlayIntro(GameplayTutorialStateMachine& machine) {
  GameplayTutorialBaseState* state = machine.CurrentTutorialState();
  const State id = state ? state->CurrentState : State::None;
  ScriptedHeroInput* thumb = Thumb();
  switch (id) {
    case State::Move:
      _sawStep = true;
      // The drag prompt: a finger goes down to move.
      if (machine.DialogBoxController && machine.DialogBoxController->IsBoxShown()) Touch(true);
      break;
    case State::Attack:
      _sawStep = true;
      // "Stop moving": the finger comes off; the hero attacks when it stands.
      if (machine.AttackState && machine.AttackState->IsAttackTutorialOnScreen()) Lift();
      if (thumb) thumb->HeldGoal.reset();
      break;
    case State::Ability:
      _sawStep = true;
      TapSkillCard();
      break;
    case State::Heal:
      _sawStep = true;
      // Onto the heal marker, and stay.
      if (thumb && machine.HealAreaDisplayer()) thumb->HeldGoal = machine.HealAreaDisplayer()->GetPosition();
      break;
    case State::None:
      // A missing state also reads as None, so None means the end only after at least one step was
      // seen; before that the intro has simply not begun.
      if (_sawStep && !_introCompleted) {
        _introCompleted = true;
        if (thumb) thumb->HeldGoal.reset();
      }
      break;
    default:
      break;
  }
}

void TutorialScriptedPlayer::PlayModeIntro(GameplayTutorialStateMachine& machine) {
  GameplayTutorialBaseState* state = machine.CurrentTutorialState();
  if (!state || state->CurrentState == State::None) return;
  GameplayTutorialDialogBoxController* boxes = machine.DialogBoxController;
  if (!boxes || !boxes->IsInfoBoxShown()) return;
  // Measured in real time. _lastTap starts at -1000, so the first box is tapped at once; after a
  // tap at 10.0 the next comes at 10.5 or later.
  if (engine::Time::RealtimeSinceStartup() - _lastTap < TapGap) return;
  Touch(false);
}
