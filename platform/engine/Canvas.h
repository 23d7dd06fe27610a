#pragma once
// The root of a UI tree: how it would be drawn (over the screen or in the world) and its order.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode GetRenderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode m) { _renderMode = m; }
  int GetSortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // The design size the UI is authored against (screen-space canvases scale it to the screen).
  Vector2 GetReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(const Vector2& r) { _referenceResolution = r; }
  // Screen pixels per canvas unit for a screen-space canvas (matching height), 1 in world space.
  float ScaleFactor() const;

  // The nearest canvas at or above an object.
  static Canvas* Of(const GameObject& go);

 private:
  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  int _sortingOrder = 0;
  Vector2 _referenceResolution{1080, 1920};
};

}  // namespace engine
