/*
 * Combines the control's own flag, its active state and its canvas groups, computed afresh on each
 * call.
 */
#include "platform/engine/Selectable.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

}  // namespace engine
