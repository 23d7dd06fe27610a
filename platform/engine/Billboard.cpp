/*
 * Copies the main camera's rotation to this object; without a main camera the rotation stays
 * unchanged.
 */
#include "platform/engine/Billboard.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace engine {

void Billboard::Face() {
  if (Camera* cam = Camera::Main()) GetTransform().SetRotation(cam->GetTransform().GetRotation());
}

}  // namespace engine
