#pragma once
// An overlay with a hole fitted to one rectangle of the interface: the rest of the screen is
// dimmed, the target shows through. State only: the hole's place, size and picture.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Transform;

class CutoutMask : public Component {
 public:
  // Fits the hole to the target's world position and, when it is a rectangle, its size; the hole
  // takes the given picture (the target's own, or none).
  void FitTo(const Transform& target, const std::string& sprite);
  void Clear();

  bool HasHole() const { return _hasHole; }
  const Vector3& HoleCenter() const { return _center; }
  const Vector2& HoleSize() const { return _size; }
  const std::string& HoleSprite() const { return _sprite; }
  const Object* HoleTarget() const { return _target; }

 private:
  bool _hasHole = false;
  Vector3 _center{};
  Vector2 _size{};
  std::string _sprite;
  const Object* _target = nullptr;  // identity only, never dereferenced
};

}  // namespace engine
