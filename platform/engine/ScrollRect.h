#pragma once
// A scroll list: its content, which axes scroll, and where it stands (normalised, 0..1 on each axis;
// vertical 1 is the top).
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"

namespace engine {

class ScrollRect : public Component {
 public:
  Event<Vector2> OnValueChanged;
  RectTransform* GetContent() const { return _content.Get(); }
  void SetContent(RectTransform* content) { _content = content; }
  RectTransform* GetViewport() const { return _viewport.Get(); }
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }
  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool v) { _horizontal = v; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool v) { _vertical = v; }

  Vector2 GetNormalizedPosition() const { return _position; }
  // Clamped to [0, 1]; raises OnValueChanged when it moves.
  void SetNormalizedPosition(const Vector2& p);
  float GetHorizontalNormalizedPosition() const { return _position.x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, _position.y}); }
  float GetVerticalNormalizedPosition() const { return _position.y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({_position.x, y}); }

 private:
  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  Vector2 _position{0, 1};
};

}  // namespace engine
