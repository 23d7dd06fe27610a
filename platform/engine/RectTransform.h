#pragma once
// Layout data of a UI element, next to its Transform. The anchored position is the pivot's place
// relative to the anchors' reference point in the parent rectangle; it is kept in the Transform's
// local x and y, so world positions of UI elements compose like any other object's.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 GetAnchoredPosition() const;
  void SetAnchoredPosition(const Vector2& p);
  Vector2 GetSizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const Vector2& s) { _sizeDelta = s; }
  Vector2 GetAnchorMin() const { return _anchorMin; }
  void SetAnchorMin(const Vector2& a);
  Vector2 GetAnchorMax() const { return _anchorMax; }
  void SetAnchorMax(const Vector2& a);
  Vector2 GetPivot() const { return _pivot; }
  void SetPivot(const Vector2& p);

  // The rectangle's size: the size delta plus the anchors' share of the parent's size.
  Vector2 GetSize() const;
  float Width() const { return GetSize().x; }
  float Height() const { return GetSize().y; }
  // Sets the size along one axis, whatever the anchors (the other axis kept).
  void SetWidth(float width);
  void SetHeight(float height);

  // The parent's rectangle, when the parent is a UI element.
  RectTransform* ParentRect() const;

 private:
  Vector2 AnchorOffset() const;
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
};

}  // namespace engine
