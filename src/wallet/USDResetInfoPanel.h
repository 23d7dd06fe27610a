#pragma once
// The notice that the dollar balance was reset, opened by the one-off reset rule while the records
// start up. Opening while open and closing while closed do nothing. The exit button closes it.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

class USDResetInfoPanel : public engine::Component, public engine::Singleton<USDResetInfoPanel> {
 public:
  // The panel with its animated content, kept across scene loads; closed.
  static USDResetInfoPanel* CreateDefault();
  void Wire(engine::GameObject* panel, engine::Transform* animated);

  // Shows the panel; after 0.1 s of game time the content grows to 1.15 in 0.2 s, then settles at 1
  // in 0.075 s.
  void Open();
  // The content grows to 1.15 in 0.2 s, then shrinks to 0 in 0.075 s; then the panel hides.
  void Close();
  bool IsActive() const { return _isActive; }
  bool IsShown() const { return _panel && _panel->ActiveSelf(); }
  // Times the opening animation started (a second Open while open starts none).
  int OpenAnimations() const { return _openAnimations; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Opening();

  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::Transform> _animated;
  bool _isActive = false;
  int _openAnimations = 0;
  engine::Subscriptions _subscriptions;
  engine::RoutineHandle _opening;
};
