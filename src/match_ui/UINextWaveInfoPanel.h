/*
 * Declares a singleton panel that listens to HUD events while enabled and keeps one handle for its
 * timed announcement. Create builds the object tree and wires it; an instance made otherwise needs
 * a call to Wire before it can show anything.
 */
#pragma once
// Co-op: the countdown between two waves and the announcement of the wave that starts.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class UINextWaveInfoPanel : public engine::Component, public engine::Singleton<UINextWaveInfoPanel> {
 public:
  // Redeclared here so that callers can write UINextWaveInfoPanel::Instance() without naming the
  // base template.
  static UINextWaveInfoPanel* Instance() { return engine::Singleton<UINextWaveInfoPanel>::Instance(); }
  static UINextWaveInfoPanel* Create(engine::Transform& parent);

  void Wire(engine::GameObject* panelContent, engine::Text* remTimeText, engine::Text* nextWaveText);
  void UpdateRemainingText(int remainingTime);
  // true: the countdown panel; false: the announcement of the wave that starts, for 2 s.
  void DisplayPanel(bool isDisplay);

  // These getters read the live scene objects, not stored flags; an unwired reference gives false
  // or an empty string.
  bool IsCountdownShown() const { return _panelContent && _panelContent->ActiveSelf(); }
  std::string RemainingText() const { return _remTimeText ? _remTimeText->GetText() : ""; }
  bool IsAnnouncementShown() const { return _nextWaveText && _nextWaveText->GetGameObject().ActiveSelf(); }
  std::string AnnouncementText() const { return _nextWaveText ? _nextWaveText->GetText() : ""; }

 protected:
  void Awake() override;
  void OnEnable() override;
  // Event callbacks capture this, so they are dropped on disable and added again by OnEnable.
  void OnDisable() override { _subscriptions.Clear(); }
  void Start() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Routine Announce();

  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::Text> _remTimeText;
  engine::Ref<engine::Text> _nextWaveText;
  // Kept so that a newer announcement can stop the one still waiting to hide.
  engine::RoutineHandle _announcement;
  engine::Subscriptions _subscriptions;
};
