#pragma once
// Base of drawable UI elements (text, image): a colour with alpha, a raycast flag and whether its
// renderer culls it while fully transparent.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float GetAlpha() const { return _color.a; }
  void SetAlpha(float a) { _color.a = a; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }
  bool CullTransparentMesh() const { return _cullTransparentMesh; }
  void SetCullTransparentMesh(bool v) { _cullTransparentMesh = v; }
  // The alpha it would be drawn with: its own times the canvas groups above it.
  float VisibleAlpha() const;

 private:
  Color _color = Color::White();
  bool _raycastTarget = true;
  bool _cullTransparentMesh = false;
};

}  // namespace engine
