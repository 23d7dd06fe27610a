#pragma once
// The tween operations game code uses, on the engine clock. Each returns a Tween whose target is the
// component it drives (killed with it; tween::Kill(&component) stops it). End values are absolute
// unless the tween is SetRelative(). The default ease is OutQuad.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tween.h"

namespace engine {

class Transform;
class Graphic;
class CanvasGroup;
class Light;
class Camera;
class RectTransform;
class Image;
class Slider;
class ScrollRect;

enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // Euler angles lerped as numbers, so 0 -> 720 turns twice
  LocalAxisAdd,   // the end value is added about the object's own axes
  WorldAxisAdd,   // the end value is added about the world axes
};

namespace tween {

Tween Move(Transform& t, const Vector3& to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, const Vector3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);

// Local scale.
Tween Scale(Transform& t, float uniform, float duration);
Tween Scale(Transform& t, const Vector3& to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// Euler angles in degrees.
Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);

// Swings away from the start value and back, vibrato times, shrinking to rest at the start.
// Elasticity (0..1) is how far the swings go past the start on the other side.
Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes the local rotation: about vibrato shakes per second, each at most `strength` degrees per
// axis, each turned away from the last by up to `randomness` degrees; shrinking to nothing when
// fadeOut; always ending at the start rotation. An axis of strength 0 never moves.
Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// A Catmull-Rom path in world space from the position at the start through every point (a first
// point equal to the start is the start), at constant speed over its length; `resolution` samples
// per segment.
Tween Path(Transform& t, const std::vector<Vector3>& points, float duration, int resolution = 10);

// Alpha of a text or image, or of a canvas group.
Tween Fade(Graphic& g, float alpha, float duration);
Tween Fade(CanvasGroup& g, float alpha, float duration);
Tween ToColor(Graphic& g, const engine::Color& to, float duration);
Tween ToColor(Light& l, const engine::Color& to, float duration);
Tween Intensity(Light& l, float to, float duration);
Tween OrthoSize(Camera& c, float to, float duration);
Tween FieldOfView(Camera& c, float to, float duration);

Tween AnchorPos(RectTransform& r, const Vector2& to, float duration);
Tween AnchorPosX(RectTransform& r, float to, float duration);
Tween AnchorPosY(RectTransform& r, float to, float duration);
Tween SizeDelta(RectTransform& r, const Vector2& to, float duration);
// The width in the size delta (height kept).
Tween SizeDeltaX(RectTransform& r, float to, float duration);
Tween SizeDeltaY(RectTransform& r, float to, float duration);
Tween FillAmount(Image& i, float to, float duration);
Tween Value(Slider& s, float to, float duration);
Tween NormalizedPosition(ScrollRect& s, const Vector2& to, float duration);
Tween VerticalNormalizedPosition(ScrollRect& s, float to, float duration);

namespace values {
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float Add(float a, float b) { return a + b; }
inline Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
inline engine::Color Add(const engine::Color& a, const engine::Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace values

// Any value through a getter and a setter (float, Vector2, Vector3, Color). Give it a target with
// SetTarget when the setter touches an object, so the tween dies with it.
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  auto from = std::make_shared<T>();
  auto to = std::make_shared<T>(end);
  return Tween::Custom(
      duration,
      [getter, from, to, end](bool relative) {
        *from = getter();
        *to = relative ? values::Add(*from, end) : end;
      },
      [setter, from, to](float t) { setter(values::Lerp(*from, *to, t)); });
}

// Kills the tweens whose target is this object (see TweenManager); answers how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);

}  // namespace tween
}  // namespace engine
