/*
 * Turns pointer positions into a steering vector: a press starts tracking, drags count only while
 * pressed, and a release zeroes the vector before PointerUp is raised.
 */
#include "platform/sdk/Joystick.h"

namespace sdk {

void Joystick::Track(engine::Vector2 position) {
  if (!(HandleRange > 0)) {
    _input = {};
    return;
  }
  engine::Vector2 offset = (position - Center) / HandleRange;
  float length = offset.Magnitude();
  // With a range of 100, a pointer 150 pixels right of Center has length 1.5 and gives (1, 0).
  if (length > 1) offset = offset / length;
  _input = length <= DeadZone ? engine::Vector2{} : offset;
}

void Joystick::OnPointerDown(engine::Vector2 position) {
  if (!Visible || !IsActiveAndEnabled()) return;
  _pressed = true;
  Track(position);
  PointerDown.Raise();
}

void Joystick::OnDrag(engine::Vector2 position) {
  if (_pressed) Track(position);
}

void Joystick::OnPointerUp(engine::Vector2) {
  if (!_pressed) return;
  _pressed = false;
  _input = {};
  PointerUp.Raise();
}

void Joystick::OnDisable() {
  // A hidden joystick lets go, so nothing keeps steering.
  if (_pressed) OnPointerUp(Center);
}

}  // namespace sdk
