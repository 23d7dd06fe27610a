/*
 * Multiplies the graphic's own alpha by what CanvasGroup::AlphaAt returns for its object.
 */
#include "platform/engine/Graphic.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"

namespace engine {

float Graphic::VisibleAlpha() const { return _color.a * CanvasGroup::AlphaAt(GetGameObject()); }

}  // namespace engine
