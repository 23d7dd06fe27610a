#pragma once
// The ability button, built on the on-screen joystick: a press starts the ability (when it is
// available), the release fires it in the joystick's direction, empties its progress bar, plays a
// medium-impact haptic and leaves the button unavailable until it is initialised again. Its whole
// state is one View; Apply alone writes it to the pictures.
#include "platform/engine/Event.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/sdk/Joystick.h"

class PlayerAbilityJoystick : public sdk::Joystick {
 public:
  struct View {
    bool Available = false;
    bool Touched = false;
    // The progress bar's fill, 0 .. 1 (0 without a bar).
    float Progress = 0;
    bool AttackImageShown = false;
    bool operator==(const View&) const = default;
  };

  // Raised by the button; no match code listens to them.
  static inline engine::Event<> onAttackStarted;
  static inline engine::Event<engine::Vector2> onAttackButtonUp;

  engine::Ref<engine::Image> ProgressBar;
  engine::Ref<engine::Image> AttackImage;

  // With a progress bar the button starts full and available, whatever the argument.
  void InitializeButton(bool isActiveOnStart);
  void DisableJoystick();
  void PointerDown(engine::Vector2 position);
  void PointerUp(engine::Vector2 position);

  const View& State() const { return _view; }
  engine::Vector3 StartScale() const { return _startScale; }

 private:
  void Apply();

  View _view;
  engine::Vector3 _startScale = engine::Vector3::One();
};
