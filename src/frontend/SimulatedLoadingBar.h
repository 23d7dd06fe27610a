#pragma once
// The loading screen of launch and of every change between the menus and a match. The bar advances
// by itself, fast then slower, holds short of the end and runs to the end only once the caller
// reports the real work done. Survives scene changes.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class SimulatedLoadingBar : public engine::Component, public engine::Singleton<SimulatedLoadingBar> {
 public:
  // The loading screen with its bar and text, kept across scene loads.
  static SimulatedLoadingBar* CreateDefault();

  static inline engine::Event<> OnLoadingBarCompleted;

  void StartSimulatedProgress();
  // The real work is done; the delay is not used.
  void CompleteProgress(float delay);
  void StopProgress();
  void ContinueProgress();
  void ContinueButtonPressed();
  void ResetBar();

  float CurrentProgress() const { return _currentProgress; }
  bool IsStarted() const { return _isStarted; }
  bool IsCompleted() const { return _isCompleted; }
  bool IsPaused() const { return _isPaused; }
  bool IsScreenShown() const { return _bgTransform && _bgTransform->ActiveSelf(); }
  const engine::Text* LoadingText() const { return _loadingText.Get(); }

  void Wire(engine::GameObject* background, engine::Image* bar, engine::Text* loadingText);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ProgressStep();
  engine::Routine TextStep();
  engine::Routine Closing();
  void UpdateBarWidth();

  engine::Ref<engine::GameObject> _bgTransform;
  engine::Ref<engine::Image> _simProgressImage;
  float _fillMaxValue = 0;
  engine::Ref<engine::Text> _loadingText;
  float _currentProgress = 0;
  float _totalTime = 10;
  bool _isStarted = false;
  bool _isSimulatedProgressActive = false;
  bool _isPaused = false;
  bool _isCompleted = false;
  engine::RoutineHandle _progressBarUpdate;
  engine::RoutineHandle _progressLoadingTextUpdate;
};
