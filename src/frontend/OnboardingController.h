#pragma once
// Hands the main menu over to the menu tutorial once per menu visit: when the loading screen has
// finished or a match-making wait was given up, never when the player came back through play-again.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"

class TutorialStateMachine;

class OnboardingController : public engine::Component, public engine::Singleton<OnboardingController> {
 public:
  // The machine the onboarding hands over to; the menu's one when none is given.
  TutorialStateMachine* Machine = nullptr;

  void Init();
  // Scene wiring of the micro-task panel: Init unless the player came through play-again.
  void MicroTaskPanelInited();
  // The argument is not used.
  void InitializeCurrentState(bool isAferUsdAnim);
  bool IsInited() const { return _isInited; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static bool IsPlayAgain();
  bool _isInited = false;
  engine::Subscriptions _subscriptions;
};
