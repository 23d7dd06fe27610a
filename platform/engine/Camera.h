#pragma once
// A camera: projection settings and the main-camera lookup (the first active, enabled camera whose
// object is tagged "MainCamera").
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool IsOrthographic() const { return _orthographic; }
  void SetOrthographic(bool v) { _orthographic = v; }
  float GetOrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float s) { _orthographicSize = s; }
  float GetFieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float GetNearClipPlane() const { return _near; }
  void SetNearClipPlane(float v) { _near = v; }
  float GetFarClipPlane() const { return _far; }
  void SetFarClipPlane(float v) { _far = v; }
  float GetDepth() const { return _depth; }
  void SetDepth(float d) { _depth = d; }
  // Width over height of the screen.
  float Aspect() const;

  // Screen pixels (origin bottom left) and, in z, the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  static Camera* Main();
  // Every active, enabled camera, in creation order.
  static std::vector<Camera*> AllCameras();

 private:
  bool _orthographic = false;
  float _orthographicSize = 5;
  float _fieldOfView = 60;
  float _near = 0.3f;
  float _far = 1000;
  float _depth = 0;
};

}  // namespace engine
