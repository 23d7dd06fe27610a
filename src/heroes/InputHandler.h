#pragma once
// Reads the local player's steering every frame: the on-screen joystick, or the keyboard's axes when
// the joystick mode is off. The match runner copies the two axes into each tick's input. The joystick
// is hidden until the match starts.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/sdk/Joystick.h"

class InputHandler : public engine::Component {
 public:
  // The newest instance (a scene object of the match).
  static InputHandler* Instance() { return _instance.Get(); }

  engine::Ref<sdk::Joystick> joystickInput;
  bool IsJoystickBasedMovement = true;
  float horizontalAxis = 0;
  float verticalAxis = 0;
  bool IsGameStarted = false;

  void GameStarted();
  void GetPlayerInput();
  void SetJoystick();

 protected:
  void Awake() override { _instance = this; }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void Update() override { GetPlayerInput(); }
  void OnDestroy() override;

 private:
  static inline engine::Ref<InputHandler> _instance;
  engine::Subscriptions _subscriptions;
};
