#pragma once
// Base of UI controls a person can press or drag. A control reacts only while it is active and
// enabled, interactable itself, and not turned off by a canvas group above it.
#include "platform/engine/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool GetInteractable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  // Whether a press would reach it now.
  bool IsInteractable() const;

 private:
  bool _interactable = true;
};

}  // namespace engine
