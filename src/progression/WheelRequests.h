#pragma once
// What the wheels and the piggy bank ask of the rest of the game. The views raise these and never
// call a service, save a record or start a match themselves; WheelFlow answers the service calls,
// the match's scene controller starts the match, the menu tutorial leads itself to its step.
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "remote/PiggyBankInventoryType.h"

class WheelRequests {
 public:
  // The Grom wheel closed in "Transition": create the match now.
  static inline engine::Event<> OnStartMatchRequested;
  // The Grom wheel closed anywhere else: load "Transition".
  static inline engine::Event<> OnLoadTransitionRequested;
  // The Grom wheel opened before any spin ever ("TotalGromWheelSpinCount" 0): the menu tutorial
  // leads itself to this state and step (TutorialStates::GromWheel, 0), when it exists.
  static inline engine::Event<Enums::TutorialStates, int> OnTutorialLeadRequested;
  // The Grom wheel's spin: the service picks (GromWheel::SpinAnswered / SpinFailed follow).
  static inline engine::Event<> OnGromSpinRequested;
  // The piggy wheel's spin: the service spends a spin and picks (PiggyWheel::SpinAnswered /
  // SpinFailed follow).
  static inline engine::Event<> OnPiggySpinRequested;
  // The piggy panel's item button and break button.
  static inline engine::Event<PiggyBankInventoryType> OnPiggyItemUseRequested;
  static inline engine::Event<> OnPiggyBreakRequested;
};
