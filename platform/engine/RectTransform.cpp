/*
 * Works out a UI rectangle's size and place from its anchors, pivot and size delta, asking the
 * parent rectangle afresh on each call. GetSize climbs the parents until one has no RectTransform.
 * The anchored position is not stored but converted from the local position through AnchorOffset,
 * so it must be read before an anchor or the pivot changes and written back afterwards.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/GameObject.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
  Transform* p = GetTransform().GetParent();
  return p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::GetSize() const {
  Vector2 size = _sizeDelta;
  if (RectTransform* parent = ParentRect()) {
    Vector2 ps = parent->GetSize();
    // Anchors at 0 and 1 in a parent 200 wide with a delta of -20 give 180.
    size.x += (_anchorMax.x - _anchorMin.x) * ps.x;
    size.y += (_anchorMax.y - _anchorMin.y) * ps.y;
  }
  return size;
}

Vector2 RectTransform::AnchorOffset() const {
  RectTransform* parent = ParentRect();
  if (!parent) return {};
  Vector2 ps = parent->GetSize();
  Vector2 pp = parent->GetPivot();
  // The pivot picks the reference point between the anchors. With both anchors at 1, a parent
  // pivot of 0.5 and a width of 200, the offset is (1 - 0.5) * 200 = 100.
  float rx = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
  float ry = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
  return {(rx - pp.x) * ps.x, (ry - pp.y) * ps.y};
}

Vector2 RectTransform::GetAnchoredPosition() const {
  Vector3 lp = GetTransform().GetLocalPosition();
  Vector2 o = AnchorOffset();
  return {lp.x - o.x, lp.y - o.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
  Vector3 lp = GetTransform().GetLocalPosition();
  Vector2 o = AnchorOffset();
  GetTransform().SetLocalPosition({p.x + o.x, p.y + o.y, lp.z});
}

// Changing anchors or pivot keeps the anchored position, as layout code expects.
void RectTransform::SetAnchorMin(const Vector2& a) {
  Vector2 keep = GetAnchoredPosition();
  _anchorMin = a;
  SetAnchoredPosition(keep);
}
void RectTransform::SetAnchorMax(const Vector2& a) {
  Vector2 keep = GetAnchoredPosition();
  _anchorMax = a;
  SetAnchoredPosition(keep);
}
void RectTransform::SetPivot(const Vector2& p) {
  Vector2 keep = GetAnchoredPosition();
  _pivot = p;
  SetAnchoredPosition(keep);
}

void RectTransform::SetWidth(float width) {
  float parentShare = 0;
  if (RectTransform* parent = ParentRect()) parentShare = (_anchorMax.x - _anchorMin.x) * parent->GetSize().x;
  // Solves GetSize for the delta: a width of 150 stretched across a parent of 200 stores -50.
  _sizeDelta.x = width - parentShare;
}
void RectTransform::SetHeight(float height) {
  float parentShare = 0;
  if (RectTransform* parent = ParentRect()) parentShare = (_anchorMax.y - _anchorMin.y) * parent->GetSize().y;
  _sizeDelta.y = height - parentShare;
}

}  // namespace engine
