/*
 * Declares a warning with two ways in: a number of seconds, or a string through IWarningPanel that
 * is parsed and passed on to the first.
 */
#pragma once
// The seconds-left warning: the number of seconds grows in, holds and shrinks away.
#include <string>

#include "match_ui/IWarningPanel.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

class UITimeWarning : public engine::Component, public IWarningPanel {
 public:
  void Wire(engine::Transform* panel, engine::Text* remainingTimeText);
  void DisplayTimeWarning(int remainingTime);
  void DisplayPanel(const std::string& info) override;

  // Reads the panel's own active flag, so it stays true while the panel shrinks, until the
  // routine's last reset.
  bool IsShown() const { return _timeWarningPanel && _timeWarningPanel->GetGameObject().ActiveSelf(); }
  const engine::Text* RemainingTimeText() const { return _remainingTimeText.Get(); }

 private:
  void ResetPanel(bool shown);
  engine::Routine WarningRoutine(int remainingTime);

  engine::Ref<engine::Transform> _timeWarningPanel;
  engine::Ref<engine::Text> _remainingTimeText;
  // Runs straight from (0, 0) to (1, 1), so the text grows at an even pace.
  engine::AnimationCurve _textAnimStartCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::RoutineHandle _routine;
};
