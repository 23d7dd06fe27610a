/*
 * Plays the warning as one coroutine: the panel opens, the text grows and shrinks, the panel
 * closes, and both are hidden. A new warning stops the running routine and puts both objects back
 * to scale zero before it starts.
 */
#include "match_ui/UITimeWarning.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

void UITimeWarning::Wire(engine::Transform* panel, engine::Text* remainingTimeText) {
  _timeWarningPanel = panel;
  _remainingTimeText = remainingTimeText;
}

void UITimeWarning::ResetPanel(bool shown) {
  if (_timeWarningPanel) {
    _timeWarningPanel->SetLocalScale({0, 0, 0});
    _timeWarningPanel->GetGameObject().SetActive(shown);
  }
  if (_remainingTimeText) {
    _remainingTimeText->GetTransform().SetLocalScale({0, 0, 0});
    _remainingTimeText->GetGameObject().SetActive(shown);
  }
}

void UITimeWarning::DisplayTimeWarning(int remainingTime) {
  // Without this stop, the older routine would reach its final reset and hide the new warning
  // halfway through.
  StopCoroutine(_routine);
  ResetPanel(true);
  _routine = StartCoroutine(WarningRoutine(remainingTime));
}

void UITimeWarning::DisplayPanel(const std::string& info) {
  // std::stoi throws on text without a leading number and on values outside int. A leading number
  // is enough, so "10 s" shows 10.
  try {
    DisplayTimeWarning(std::stoi(info));
  } catch (...) {
    engine::Debug::LogWarning("Time warning text is not a number: {0}", info);
  }
}

engine::Routine UITimeWarning::WarningRoutine(int remainingTime) {
  if (_remainingTimeText) _remainingTimeText->SetText(std::to_string(remainingTime) + " Seconds Left !");
  // Not awaited, so the panel opens while the text is already growing. With both objects wired the
  // whole warning takes about 2.0 + 0.2 + 0.1 = 2.3 seconds.
  if (_timeWarningPanel) engine::tween::Scale(*_timeWarningPanel, 1.0f, 0.1f).SetEase(engine::Ease::InOutSine);
  if (_remainingTimeText) {
    engine::Tween grow =
        engine::tween::Scale(_remainingTimeText->GetTransform(), 1.0f, 2.0f).SetEase(_textAnimStartCurve);
    co_await grow.WaitForCompletion();
    engine::Tween shrink =
        engine::tween::Scale(_remainingTimeText->GetTransform(), 0.0f, 0.2f).SetEase(engine::Ease::InSine);
    co_await shrink.WaitForCompletion();
  }
  if (_timeWarningPanel) {
    engine::Tween close = engine::tween::Scale(*_timeWarningPanel, 0.0f, 0.1f).SetEase(engine::Ease::InOutSine);
    co_await close.WaitForCompletion();
  }
  ResetPanel(false);
}
