#pragma once
// A UI button. Click() is what a press does (the front end and tests call it).
#include "platform/engine/Event.h"
#include "platform/engine/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> OnClick;
  // Raises OnClick when the button is interactable; false when the press was ignored.
  bool Click();
};

}  // namespace engine
