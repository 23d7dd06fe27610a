/*
 * Raises the click event synchronously, provided the button is interactable at that moment.
 */
#include "platform/engine/Button.h"

namespace engine {

bool Button::Click() {
  if (!IsInteractable()) return false;
  OnClick.Raise();
  return true;
}

}  // namespace engine
