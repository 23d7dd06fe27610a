#pragma once
// The match scene's interface manager: the in-match settings button (shown once play starts, never
// during the intro tutorial or in Try matches) and the way home from a result panel.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

class GameSceneUIManager : public engine::Component {
 public:
  static GameSceneUIManager* Instance() { return _instance.Get(); }
  // The loading bar's simulated progress (the menus fill it in).
  static inline engine::Event<> OnHomeLoadingStarted;

  void Wire(engine::GameObject* settingsButton) { _settingsButton = settingsButton; }
  void DisplayMainMenuButtons(bool isActive);
  void HomeButtonPressed();
  bool IsSettingsButtonShown() const { return _settingsButton && _settingsButton->ActiveSelf(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override;

 private:
  static inline engine::Ref<GameSceneUIManager> _instance;
  engine::Subscriptions _subscriptions;
  engine::Ref<engine::GameObject> _settingsButton;
};
