#pragma once
// Parent/child transforms: local position, rotation and scale, composed into world space on demand.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() : _version(++s_versions), _rotationVersion(_version) {}
  // Bit for bit (a zero's sign counts): a write of the very value held changes nothing, so it
  // leaves the kept world values of the subtree valid.
  static bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  static bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
  static bool Same(const Quaternion& a, const Quaternion& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
  }
  Vector3 GetLocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& p) {
    if (Same(_localPosition, p)) return;
    _localPosition = p;
    Touch();
  }
  Quaternion GetLocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& q) {
    if (Same(_localRotation, q)) return;
    _localRotation = q;
    TouchRotation();
  }
  Vector3 GetLocalScale() const { return _localScale; }
  void SetLocalScale(const Vector3& s) {
    if (Same(_localScale, s)) return;
    _localScale = s;
    Touch();
  }
  Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  // A root's world pose is its local one (inline: the hottest reads of a frame).
  Vector3 GetPosition() const { return _parent ? WorldPosition() : _localPosition; }
  void SetPosition(const Vector3& p);
  Quaternion GetRotation() const { return _parent ? WorldRotation() : _localRotation; }
  void SetRotation(const Quaternion& q);
  Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 GetLossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
  Vector3 Right() const { return GetRotation() * Vector3::Right(); }
  Vector3 Up() const { return GetRotation() * Vector3::Up(); }
  // Yaw in degrees about the vertical axis (world).
  float GetYaw() const { return GetEulerAngles().y; }
  void SetYaw(float degrees) { SetRotation(Quaternion::Euler(0, degrees, 0)); }

  void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());
  void LookAt(const Transform& target) { LookAt(target.GetPosition()); }
  // Turns about the vertical axis only, toward a point on the ground plane.
  void LookAtFlat(const Vector3& worldPoint);
  void Rotate(const Vector3& eulerDegrees);
  void Translate(const Vector3& worldDelta) { SetPosition(GetPosition() + worldDelta); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return GetRotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return GetRotation().Inverse() * world; }

  Transform* GetParent() const { return _parent; }
  Transform* GetRoot();
  // Keeps the world position, rotation and scale unless told not to.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A direct child by name, or a path "a/b/c".
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* parent) const;
  void DetachChildren();

 private:
  friend class World;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;

  // World position and rotation are kept from their last computation until this transform or an
  // ancestor changes. Every change gives the changed transform a version above all before it, so
  // the highest version along the chain to the root tells whether a kept value is still current.
  // A world rotation depends on rotations and parents only, so it has a version of its own: a unit
  // that moves without turning keeps the rotations below it cached (its bar, its anchors).
  Vector3 WorldPosition() const;
  Quaternion WorldRotation() const;
  void Touch() { _version = ++s_versions; }
  void TouchRotation() { _version = _rotationVersion = ++s_versions; }
  uint64_t Stamp() const {
    uint64_t stamp = 0;
    for (const Transform* t = this; t; t = t->_parent) stamp = std::max(stamp, t->_version);
    return stamp;
  }
  uint64_t RotationStamp() const {
    uint64_t stamp = 0;
    for (const Transform* t = this; t; t = t->_parent) stamp = std::max(stamp, t->_rotationVersion);
    return stamp;
  }
  static inline uint64_t s_versions = 0;
  uint64_t _version;
  uint64_t _rotationVersion;
  mutable uint64_t _positionStamp = 0, _rotationStamp = 0;  // 0: nothing kept
  mutable Vector3 _worldPosition{};
  mutable Quaternion _worldRotation{};
};

}  // namespace engine
