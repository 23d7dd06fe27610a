#pragma once
// The in-match tutorial. The match scene tells it when the tutorial may take over.
#include "platform/engine/Event.h"

class GameplayTutorialStateMachine {
 public:
  // Raised when the scene is ready for the tutorial's first step.
  static inline engine::Event<> OnSceneReadyForTutorial;
};
