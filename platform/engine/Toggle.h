#pragma once
// An on/off UI switch.
#include "platform/engine/Event.h"
#include "platform/engine/Selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  Event<bool> OnValueChanged;
  bool IsOn() const { return _isOn; }
  // Raises OnValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { _isOn = on; }
  // A press: flips the value when interactable.
  bool Click();

 private:
  bool _isOn = false;
};

}  // namespace engine
