#pragma once
// The notice that the dollar balance was reset, opened by the one-off reset rule while the records
// start up. Opening while open and closing while closed do nothing. The exit button closes it.
//
// A listening overlay: it subscribes in Awake, not OnEnable, because the rule asks while the panel's
// content is still hidden and the request must open it.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Singleton.h"

class USDResetInfoPanel : public engine::Component, public engine::Singleton<USDResetInfoPanel> {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Transform> Animated;
  };
  struct View {
    bool Shown = false;   // the panel object is on
    bool Active = false;  // open, or opening; false from the start of the closing animation
    int OpenAnimations = 0;
    bool operator==(const View&) const = default;
  };

  // The panel with its animated content, closed. `parent` must be kept across scene loads.
  static USDResetInfoPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // Shows the panel; after 0.1 s of game time the content grows to 1.15 in 0.2 s, then settles at 1
  // in 0.075 s.
  void Open();
  // The content grows to 1.15 in 0.2 s, then shrinks to 0 in 0.075 s; then the panel hides.
  void Close();

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Opening();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
  engine::RoutineHandle _opening;
  engine::Sequence _closing;
};
