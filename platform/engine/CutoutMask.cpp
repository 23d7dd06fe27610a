/*
 * Records a hole as a snapshot of a target's position and size. Later movement of the target is
 * not followed; FitTo has to be called again.
 */
#include "platform/engine/CutoutMask.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

namespace engine {

void CutoutMask::FitTo(const Transform& target, const std::string& sprite) {
  _hasHole = true;
  _center = target.GetPosition();
  const RectTransform* rect = target.GetGameObject().GetComponent<RectTransform>();
  // A target without a RectTransform gets a default-constructed size.
  _size = rect ? rect->GetSizeDelta() : Vector2{};
  _sprite = sprite;
  _target = &target;
}

void CutoutMask::Clear() {
  _hasHole = false;
  _center = {};
  _size = {};
  _sprite.clear();
  _target = nullptr;
}

}  // namespace engine
