#pragma once
// The on-screen joystick: pointer down, drag and up in screen pixels move the handle; Direction is
// the handle's offset from the middle as a vector of length at most 1 (zero inside the dead zone and
// once the pointer is up). Other components find it in the scene and read it every frame.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace sdk {

class Joystick : public engine::Component {
 public:
  engine::Vector2 Center;   // screen position of the joystick's middle
  float HandleRange = 100;  // pixels from the middle to full deflection
  float DeadZone = 0;       // share of the range that reads as no input
  bool Visible = true;

  void OnPointerDown(engine::Vector2 position);
  void OnDrag(engine::Vector2 position);
  void OnPointerUp(engine::Vector2 position);

  engine::Vector2 Direction() const { return _input; }
  float Horizontal() const { return _input.x; }
  float Vertical() const { return _input.y; }
  bool IsPressed() const { return _pressed; }

  engine::Event<> PointerDown;
  engine::Event<> PointerUp;

 protected:
  void OnDisable() override;

 private:
  void Track(engine::Vector2 position);
  engine::Vector2 _input;
  bool _pressed = false;
};

}  // namespace sdk
