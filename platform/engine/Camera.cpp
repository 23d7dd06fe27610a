/*
 * Projects world points to screen pixels and finds cameras through a list that constructors and
 * destructors maintain. Lookups filter that list on each call, so enabling or retagging a camera
 * takes effect at once.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> r;
  return r;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }
Camera::~Camera() { std::erase(Registry(), this); }

float Camera::Aspect() const {
  return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  // The inverse rotation brings the point into camera space. With orthographic size 5 on a
  // 1000x500 screen, local (5, 0) gives half extents 10 and 5, hence pixel (750, 250).
  Vector3 local = t.GetRotation().Inverse() * (world - t.GetPosition());
  float halfH, halfW;
  if (_orthographic) {
    halfH = _orthographicSize;
  } else {
    // Avoids dividing by zero in the camera's plane; the returned z is still the real 0.
    float z = local.z == 0.0f ? 1e-6f : local.z;
    halfH = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad) * z;
  }
  halfW = halfH * Aspect();
  float sx = (local.x / halfW * 0.5f + 0.5f) * static_cast<float>(Screen::Width());
  float sy = (local.y / halfH * 0.5f + 0.5f) * static_cast<float>(Screen::Height());
  return {sx, sy, local.z};
}

Camera* Camera::Main() {
  for (Camera* c : Registry())
    if (c->IsActiveAndEnabled() && !c->IsDestroyRequested() && c->GetGameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->IsActiveAndEnabled() && !c->IsDestroyRequested()) out.push_back(c);
  return out;
}

}  // namespace engine
