/*
 * Composes local poses up the parent chain into world space, converts back, and edits the tree.
 * World position and rotation are cached against the highest version on the chain, while scale and
 * point conversion are recomputed on each call. World setters convert into the parent's space and
 * then use the local setters, which issue new versions. A node's _parent and its parent's
 * _children must change together.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace engine {

Vector3 Transform::WorldPosition() const {
  const uint64_t stamp = Stamp();
  if (_positionStamp != stamp) {
    // _parent is used unchecked because GetPosition comes here only when there is one.
    _worldPosition = _parent->TransformPoint(_localPosition);
    _positionStamp = stamp;
  }
  return _worldPosition;
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::WorldRotation() const {
  const uint64_t stamp = RotationStamp();
  if (_rotationStamp != stamp) {
    _worldRotation = (_parent->GetRotation() * _localRotation).Normalized();
    _rotationStamp = stamp;
  }
  return _worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  SetLocalRotation(_parent ? (_parent->GetRotation().Inverse() * q).Normalized() : q);
}

Vector3 Transform::GetLossyScale() const {
  return _parent ? Vector3::Scale(_parent->GetLossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = _localRotation * Vector3::Scale(_localScale, local) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
  p = _localRotation.Inverse() * (p - _localPosition);
  // An axis scaled to zero has no inverse; its coordinate becomes 0 rather than infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 dir = worldPoint - GetPosition();
  // The limit is on the squared length, so points nearer than 1e-6 units give no usable direction
  // and leave the rotation alone.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::LookAtFlat(const Vector3& worldPoint) {
  Vector3 dir = worldPoint - GetPosition();
  dir.y = 0;
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  // Multiplying on the right turns about the transform's own axes, not the parent's.
  SetLocalRotation((_localRotation * Quaternion::Euler(eulerDegrees)).Normalized());
}

Transform* Transform::GetRoot() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return;  // no cycles
  // The world pose has to be read before the links change, as it is computed through the old
  // parent.
  Vector3 worldPos = GetPosition();
  Quaternion worldRot = GetRotation();
  Vector3 worldScale = GetLossyScale();
  if (_parent) {
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  _parent = parent;
  // A new version is needed even though no local value changed. With own version 9, old parent 5
  // and new parent 7, the stamp would stay 9 and the position cached under the old parent would
  // still look current.
  TouchRotation();
  if (parent) {
    parent->_children.push_back(this);
    GetGameObject();  // keeps the scene of the new root
  }
  World::RefreshHierarchy(&GetGameObject());
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent ? parent->GetLossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // World scale 2 under a parent of scale 4 gives local scale 0.5. The field is written
    // directly, so Touch must follow.
    _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    Touch();
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  auto& sib = _parent->_children;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& sib = _parent->_children;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts places after this node was taken out: moving A to 1 in [A, B, C] gives [B, A,
  // C]. Clamping lets SetAsLastSibling pass a huge index.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : _children) {
    if (c->GetGameObject().GetName() != head) continue;
    if (slash == std::string::npos) return c;
    // When the rest of the path fails here, the search goes on to later siblings of the same name.
    if (Transform* r = c->Find(path.substr(slash + 1))) return r;
  }
  return nullptr;
}

// The walk starts at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* parent) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == parent) return true;
  return false;
}

void Transform::DetachChildren() {
  // A copy is needed because SetParent erases from _children during the loop.
  auto children = _children;
  for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
