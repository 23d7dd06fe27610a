/*
 * Stores the switch value and raises the event on a real change.
 */
#include "platform/engine/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (_isOn == on) return;
  // Stored before the event, so listeners that read IsOn see the new value.
  _isOn = on;
  OnValueChanged.Raise(on);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!_isOn);
  return true;
}

}  // namespace engine
