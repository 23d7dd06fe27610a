/*
 * Declares a clock display that keeps no time itself: callers pass whole seconds. Both update
 * methods write to the same text, so the last call wins. Visibility follows the game events it
 * listens to while enabled.
 */
#pragma once
// The HUD's match clock text: remaining time in hunt and bounty hunt, elapsed time in survive.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class UITimeController : public engine::Component, public engine::Singleton<UITimeController> {
 public:
  // Either pointer may be null; the methods check before each use.
  void Wire(engine::GameObject* remTimePanel, engine::Text* remainingTimeText);
  engine::GameObject* RemTimePanel() const { return _remTimePanel.Get(); }
  const engine::Text* RemainingTimeText() const { return _remainingTimeText.Get(); }

  void Initialize();
  void GameEnded();
  void UpdateRemainingTimeText(int seconds);
  void UpdateElapsedTimeText(int seconds);
  void ActivateUI();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Ref<engine::GameObject> _remTimePanel;
  engine::Ref<engine::Text> _remainingTimeText;
  // Set by a match's first Initialize and cleared by GameEnded, so the next match can initialize
  // again.
  bool _isInited = false;
  engine::Subscriptions _subscriptions;
};
