/*
 * Finds an object's canvas and computes its scale from screen height alone: 960 pixels against a
 * reference height of 1920 gives 0.5.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace engine {

float Canvas::ScaleFactor() const {
  if (_renderMode == RenderMode::WorldSpace || _referenceResolution.y <= 0) return 1.0f;
  return static_cast<float>(Screen::Height()) / _referenceResolution.y;
}

Canvas* Canvas::Of(const GameObject& go) { return go.GetComponentInParent<Canvas>(); }

}  // namespace engine
