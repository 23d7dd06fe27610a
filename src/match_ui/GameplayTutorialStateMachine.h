#pragma once
// The in-match tutorial. The match scene tells it when the tutorial may take over.
#include "match/CameraController.h"
#include "platform/engine/Event.h"

class GameplayTutorialStateMachine {
 public:
  // Raised when the scene is ready for the tutorial's first step (the camera's opening move raises it).
  static inline engine::Event<>& OnSceneReadyForTutorial = CameraController::OnSceneReadyForTutorial;
};
