/*
 * Builds each tween from two closures over a component: one captures the start value and works out
 * the end, the other writes the value for an eased progress. Simple properties hand a getter and a
 * setter to Prop, while rotations, punches, shakes and paths keep their own state, shared by their
 * two closures. The capture has to run before the first write, because that state holds nothing
 * useful until then. Components are held through a Ref, so both closures do nothing once the
 * object is gone. Kill and the queries go straight to TweenManager.
 */
#include "platform/engine/Tweening.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Image.h"
#include "platform/engine/Light.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TweenManager.h"

namespace engine::tween {
namespace {

// A tween of one property of a component, read and written through get and set.
template <class C, class T, class G, class S>
Tween Prop(C& c, const T& end, float duration, G get, S set) {
  Ref<C> ref(&c);
  // Both closures share these two values: the capture fills them and the write reads them. The end
  // is worked out from the untouched `end` at each capture, so a repeated capture doesn't add an
  // offset twice. A relative end of 3 captured at 2 gives 5.
  auto from = std::make_shared<T>();
  auto to = std::make_shared<T>(end);
  return Tween::Custom(
      duration,
      [ref, from, to, end, get](bool relative) {
        if (C* p = ref.Get()) {
          *from = get(*p);
          *to = relative ? values::Add(*from, end) : end;
        }
      },
      [ref, from, to, set](float t) {
        if (C* p = ref.Get()) set(*p, values::Lerp(*from, *to, t));
      },
      &c);
}

// One axis (0 x, 1 y, 2 z) of a transform's vector property.
using VectorGet = Vector3 (Transform::*)() const;
using VectorSet = void (Transform::*)(const Vector3&);
// Returns a reference into the vector passed in, so assigning to the result changes that vector.
float& AxisOf(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
Tween AxisProp(Transform& t, float to, float d, int axis, VectorGet get, VectorSet set) {
  return Prop(
      t, to, d,
      [get, axis](Transform& x) {
        Vector3 v = (x.*get)();
        return AxisOf(v, axis);
      },
      [get, set, axis](Transform& x, float v) {
        // Reads the whole vector again at each step and replaces one component, so tweens of
        // different axes can run on the same transform without undoing each other.
        Vector3 p = (x.*get)();
        AxisOf(p, axis) = v;
        (x.*set)(p);
      });
}

// Within 0..1 this is the plain Slerp. Outside it, the turn from a to b is taken apart into an
// axis and an angle, and the angle is scaled by t: for a 90 degree turn, t = 1.1 gives 99 degrees.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  if (t >= 0.0f && t <= 1.0f) return Quaternion::Slerp(a, b, t);
  // Overshooting eases carry on past the end along the same arc.
  Quaternion d = (a.Inverse() * b).Normalized();
  // A quaternion and its negation are the same rotation; the one with w >= 0 has an angle of at
  // most 180 degrees, which is the short way round.
  if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
  // The sine of half the angle, which is also the length of the vector part. Near zero there is no
  // usable axis and the divisions below would blow up, so a is returned.
  float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
  if (s < 1e-6f) return a;
  float angle = 2.0f * std::acos(Mathf::Clamp(d.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  return (a * Quaternion::AngleAxis(angle * t, {d.x / s, d.y / s, d.z / s})).Normalized();
}

Tween RotateImpl(Transform& t, const Vector3& euler, float duration, RotateMode mode, bool local) {
  Ref<Transform> ref(&t);
  struct State {
    Quaternion From, To;
    Vector3 FromEuler, ToEuler;
  };
  // Holds the start and end both as quaternions and as Euler angles. Fast reads the quaternions,
  // FastBeyond360 the angles, and the two add modes only the start quaternion.
  auto st = std::make_shared<State>();
  auto get = [local](const Transform& x) { return local ? x.GetLocalRotation() : x.GetRotation(); };
  auto set = [local](Transform& x, const Quaternion& q) {
    if (local)
      x.SetLocalRotation(q);
    else
      x.SetRotation(q);
  };
  return Tween::Custom(
      duration,
      [ref, st, euler, mode, get](bool relative) {
        Transform* x = ref.Get();
        if (!x) return;
        st->From = get(*x);
        st->FromEuler = st->From.EulerAngles();
        st->ToEuler = relative || mode == RotateMode::LocalAxisAdd || mode == RotateMode::WorldAxisAdd
                          ? st->FromEuler + euler
                          : euler;
        // A relative turn is multiplied on the right, so it is applied about the axes the object
        // has at the start.
        st->To = relative ? (st->From * Quaternion::Euler(euler)).Normalized() : Quaternion::Euler(euler);
      },
      [ref, st, euler, mode, set](float k) {
        Transform* x = ref.Get();
        if (!x) return;
        // The add modes scale the angles by k before building a quaternion, so turns beyond 360
        // degrees survive: 720 about y is one full turn at k = 0.5. Multiplying on the right turns
        // about the object's own axes, on the left about the fixed ones, which for a local
        // rotation are the parent's.
        switch (mode) {
          case RotateMode::Fast:
            set(*x, SlerpUnclamped(st->From, st->To, k));
            break;
          case RotateMode::FastBeyond360:
            set(*x, Quaternion::Euler(values::Lerp(st->FromEuler, st->ToEuler, k)));
            break;
          case RotateMode::LocalAxisAdd:
            set(*x, (st->From * Quaternion::Euler(euler * k)).Normalized());
            break;
          case RotateMode::WorldAxisAdd:
            set(*x, (Quaternion::Euler(euler * k) * st->From).Normalized());
            break;
        }
      },
      &t);
}

// 0 at both ends; the first swing reaches the full punch, later ones shrink to nothing.
float PunchWave(float t, int vibrato, float elasticity) {
  // Exactly zero at and beyond the ends, so the start value comes back without rounding, and an
  // overshooting ease adds no extra swing.
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  int v = std::max(vibrato, 1);
  // The sine makes v full cycles and first peaks a quarter of a cycle in, at t = 0.025 for v = 10.
  float firstPeak = 1.0f / (4.0f * static_cast<float>(v));
  // Held at 1 up to that first peak, then falls in a straight line to 0 at t = 1. With v = 1 the
  // peak is at 0.25, and the opposite swing at 0.75 has decay 0.25 / 0.75, a third of the punch.
  float decay = std::min(1.0f, (1.0f - t) / (1.0f - firstPeak));
  float s = std::sin(2.0f * Mathf::PI * static_cast<float>(v) * t);
  // Elasticity scales only the swings to the opposite side; at 0 the value never crosses the
  // start.
  return s >= 0 ? s * decay : s * decay * Mathf::Clamp01(elasticity);
}

enum class Channel { Position, Scale, Rotation };

// Adds a decaying offset to the values captured at the start. The relative flag is ignored, since
// a punch is an offset by nature. startPos holds the local scale for the Scale channel and the
// local position otherwise.
Tween Punch(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity, Channel ch) {
  Ref<Transform> ref(&t);
  auto startPos = std::make_shared<Vector3>();
  auto startRot = std::make_shared<Quaternion>();
  return Tween::Custom(
      duration,
      [ref, startPos, startRot, ch](bool) {
        Transform* x = ref.Get();
        if (!x) return;
        *startPos = ch == Channel::Scale ? x->GetLocalScale() : x->GetLocalPosition();
        *startRot = x->GetLocalRotation();
      },
      [ref, startPos, startRot, punch, vibrato, elasticity, ch](float k) {
        Transform* x = ref.Get();
        if (!x) return;
        Vector3 off = punch * PunchWave(k, vibrato, elasticity);
        switch (ch) {
          case Channel::Position:
            x->SetLocalPosition(*startPos + off);
            break;
          case Channel::Scale:
            x->SetLocalScale(*startPos + off);
            break;
          // Here the offset is in degrees, applied about the axes of the start rotation.
          case Channel::Rotation:
            x->SetLocalRotation((*startRot * Quaternion::Euler(off)).Normalized());
            break;
        }
      },
      &t);
}

// Draws points in the unit sphere and normalizes the first one more than 0.01 from the centre, as
// shorter vectors give a poor direction. After 32 misses it settles for up, so the loop is
// bounded.
Vector3 RandomDirection(RandomSource& r) {
  for (int i = 0; i < 32; ++i) {
    Vector3 v = r.InsideUnitSphere();
    if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
  }
  return Vector3::Up();
}

}  // namespace

Tween Move(Transform& t, const Vector3& to, float d) {
  return Prop(
      t, to, d, [](Transform& x) { return x.GetPosition(); }, [](Transform& x, Vector3 v) { x.SetPosition(v); });
}
Tween MoveX(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 0, &Transform::GetPosition, &Transform::SetPosition);
}
Tween MoveY(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 1, &Transform::GetPosition, &Transform::SetPosition);
}
Tween MoveZ(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 2, &Transform::GetPosition, &Transform::SetPosition);
}
Tween LocalMove(Transform& t, const Vector3& to, float d) {
  return Prop(
      t, to, d, [](Transform& x) { return x.GetLocalPosition(); },
      [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
}
Tween LocalMoveX(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 0, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveY(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 1, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveZ(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 2, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
}

Tween Scale(Transform& t, float uniform, float d) { return Scale(t, Vector3{uniform, uniform, uniform}, d); }
Tween Scale(Transform& t, const Vector3& to, float d) {
  return Prop(
      t, to, d, [](Transform& x) { return x.GetLocalScale(); }, [](Transform& x, Vector3 v) { x.SetLocalScale(v); });
}
Tween ScaleX(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 0, &Transform::GetLocalScale, &Transform::SetLocalScale);
}
Tween ScaleY(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 1, &Transform::GetLocalScale, &Transform::SetLocalScale);
}
Tween ScaleZ(Transform& t, float to, float d) {
  return AxisProp(t, to, d, 2, &Transform::GetLocalScale, &Transform::SetLocalScale);
}

Tween Rotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
  return RotateImpl(t, euler, d, mode, false);
}
Tween LocalRotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
  return RotateImpl(t, euler, d, mode, true);
}

Tween PunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
  return Punch(t, punch, d, vibrato, elasticity, Channel::Position);
}
Tween PunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
  return Punch(t, punch, d, vibrato, elasticity, Channel::Scale);
}
Tween PunchRotation(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
  return Punch(t, punch, d, vibrato, elasticity, Channel::Rotation);
}

Tween ShakeRotation(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
  Ref<Transform> ref(&t);
  struct State {
    Quaternion Start;
    std::vector<Vector3> Points;  // offsets in degrees; the last is zero
  };
  auto st = std::make_shared<State>();
  return Tween::Custom(
      d,
      [ref, st, d, strength, vibrato, randomness, fadeOut](bool) {
        Transform* x = ref.Get();
        if (!x) return;
        st->Start = x->GetLocalRotation();
        RandomSource& r = TweenManager::ShakeRandom();
        // One point per shake: 10 a second over 0.5 seconds makes 5. There are at least two, one
        // swing and the final rest, which also keeps n - 1 below from being zero.
        int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * d));
        float turn = Mathf::Clamp(randomness, 0.0f, 180.0f);
        // All points start at zero and the loop stops before the last one, which stays zero and
        // brings the shake back to rest.
        st->Points.assign(static_cast<size_t>(n), Vector3{});
        Vector3 dir = RandomDirection(r);
        for (int i = 0; i < n - 1; ++i) {
          if (i > 0) {
            // Swing back the other way, turned by up to `randomness` degrees.
            Vector3 base = -dir;
            // The cross product is perpendicular to base, so the drawn angle is the full change in
            // direction. It vanishes when the two are parallel; Right is tried next, then Up in
            // case base lies along Right as well.
            Vector3 axis = Vector3::Cross(base, RandomDirection(r));
            if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(base, Vector3::Right());
            if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Up();
            dir = (Quaternion::AngleAxis(r.Range(-turn, turn), axis) * base).Normalized();
          }
          // With n = 5 the four swings have strengths 1, 0.75, 0.5 and 0.25.
          float decay = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
          st->Points[static_cast<size_t>(i)] = Vector3::Scale(strength, dir) * decay;
        }
      },
      [ref, st](float k) {
        Transform* x = ref.Get();
        if (!x || st->Points.empty()) return;
        float n = static_cast<float>(st->Points.size());
        // Progress is spread evenly over n segments, where segment i runs from point i - 1 to
        // point i and the first begins at zero. With n = 5 and k = 0.5, pos is 2.5: halfway from
        // point 1 to point 2. The cap on i covers k = 1, where pos equals n.
        float pos = Mathf::Clamp01(k) * n;
        int i = std::min(static_cast<int>(pos), static_cast<int>(st->Points.size()) - 1);
        float f = pos - static_cast<float>(i);
        Vector3 a = i == 0 ? Vector3{} : st->Points[static_cast<size_t>(i - 1)];
        Vector3 b = st->Points[static_cast<size_t>(i)];
        if (k >= 1.0f) a = b = Vector3{};
        x->SetLocalRotation((st->Start * Quaternion::Euler(values::Lerp(a, b, f))).Normalized());
      },
      &t);
}

Tween ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, d, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// The capture samples the curve and sums up the distances between samples; the write looks up the
// wanted distance in that table. Equal steps in k therefore cover equal lengths, however unevenly
// the points are spaced.
Tween Path(Transform& t, const std::vector<Vector3>& points, float d, int resolution) {
  Ref<Transform> ref(&t);
  struct State {
    std::vector<Vector3> Samples;
    std::vector<float> Lengths;  // cumulative
  };
  auto st = std::make_shared<State>();
  int res = std::max(1, resolution);
  return Tween::Custom(
      d,
      [ref, st, points, res](bool) {
        Transform* x = ref.Get();
        if (!x) return;
        // The path begins where the transform is at capture. Points within 1e-6 of the one before
        // are left out, as they would only add empty segments.
        std::vector<Vector3> wp{x->GetPosition()};
        for (const Vector3& p : points)
          if ((p - wp.back()).SqrMagnitude() > 1e-12f) wp.push_back(p);
        st->Samples.assign(1, wp.front());
        for (size_t s = 0; s + 1 < wp.size(); ++s) {
          // The curve needs a neighbour on each side of the segment p1 to p2. At the two ends of
          // the path the nearest endpoint is used twice instead.
          const Vector3& p0 = s == 0 ? wp[0] : wp[s - 1];
          const Vector3& p1 = wp[s];
          const Vector3& p2 = wp[s + 1];
          const Vector3& p3 = s + 2 < wp.size() ? wp[s + 2] : wp[s + 1];
          // Starts at 1 because u = 0 is p1, already stored as the previous segment's last sample;
          // u = 1 lands on p2. Three waypoints at resolution 10 give 1 + 2 * 10 = 21 samples.
          for (int i = 1; i <= res; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(res);
            float u2 = u * u, u3 = u2 * u;
            st->Samples.push_back((p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                                   (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
                                  0.5f);
          }
        }
        // Entry i is the distance along the samples from the start to sample i, so it runs
        // parallel to Samples and never decreases, as the binary search requires.
        st->Lengths.assign(1, 0.0f);
        for (size_t i = 1; i < st->Samples.size(); ++i)
          st->Lengths.push_back(st->Lengths.back() + Vector3::Distance(st->Samples[i - 1], st->Samples[i]));
      },
      [ref, st](float k) {
        Transform* x = ref.Get();
        if (!x || st->Samples.empty()) return;
        float total = st->Lengths.back();
        // No segments, or none with any length: there is nothing to interpolate, and dividing by a
        // length would fail.
        if (st->Samples.size() == 1 || total <= 0.0f) {
          x->SetPosition(st->Samples.back());
          return;
        }
        // Clamped, so an overshooting ease waits at the end of the path instead of leaving it.
        float want = Mathf::Clamp01(k) * total;
        // Finds the first sample at or past the wanted distance. With lengths 0, 2, 5 and k = 0.6,
        // want is 3, i is 2 and f is 1/3. At distance 0 the search gives index 0, which is raised
        // to 1 so that i - 1 exists.
        auto it = std::lower_bound(st->Lengths.begin(), st->Lengths.end(), want);
        size_t i = std::max<size_t>(1, static_cast<size_t>(it - st->Lengths.begin()));
        i = std::min(i, st->Samples.size() - 1);
        float seg = st->Lengths[i] - st->Lengths[i - 1];
        float f = seg > 0 ? (want - st->Lengths[i - 1]) / seg : 1.0f;
        x->SetPosition(values::Lerp(st->Samples[i - 1], st->Samples[i], f));
      },
      &t);
}

Tween Fade(Graphic& g, float alpha, float d) {
  return Prop(
      g, alpha, d, [](Graphic& x) { return x.GetAlpha(); }, [](Graphic& x, float v) { x.SetAlpha(v); });
}
Tween Fade(CanvasGroup& g, float alpha, float d) {
  return Prop(
      g, alpha, d, [](CanvasGroup& x) { return x.GetAlpha(); }, [](CanvasGroup& x, float v) { x.SetAlpha(v); });
}
// Alpha is interpolated along with the other channels, so the end colour must carry the alpha
// wanted at the end.
Tween ToColor(Graphic& g, const engine::Color& to, float d) {
  return Prop(
      g, to, d, [](Graphic& x) { return x.GetColor(); }, [](Graphic& x, engine::Color v) { x.SetColor(v); });
}
Tween ToColor(Light& l, const engine::Color& to, float d) {
  return Prop(
      l, to, d, [](Light& x) { return x.GetColor(); }, [](Light& x, engine::Color v) { x.SetColor(v); });
}
Tween Intensity(Light& l, float to, float d) {
  return Prop(
      l, to, d, [](Light& x) { return x.GetIntensity(); }, [](Light& x, float v) { x.SetIntensity(v); });
}
Tween OrthoSize(Camera& c, float to, float d) {
  return Prop(
      c, to, d, [](Camera& x) { return x.GetOrthographicSize(); },
      [](Camera& x, float v) { x.SetOrthographicSize(v); });
}
Tween FieldOfView(Camera& c, float to, float d) {
  return Prop(
      c, to, d, [](Camera& x) { return x.GetFieldOfView(); }, [](Camera& x, float v) { x.SetFieldOfView(v); });
}

Tween AnchorPos(RectTransform& r, const Vector2& to, float d) {
  return Prop(
      r, to, d, [](RectTransform& x) { return x.GetAnchoredPosition(); },
      [](RectTransform& x, Vector2 v) { x.SetAnchoredPosition(v); });
}
// The setter takes y as it is at that moment, so this can run beside AnchorPosY on the same
// object.
Tween AnchorPosX(RectTransform& r, float to, float d) {
  return Prop(
      r, to, d, [](RectTransform& x) { return x.GetAnchoredPosition().x; },
      [](RectTransform& x, float v) {
        x.SetAnchoredPosition({v, x.GetAnchoredPosition().y});
      });
}
Tween AnchorPosY(RectTransform& r, float to, float d) {
  return Prop(
      r, to, d, [](RectTransform& x) { return x.GetAnchoredPosition().y; },
      [](RectTransform& x, float v) {
        x.SetAnchoredPosition({x.GetAnchoredPosition().x, v});
      });
}
Tween SizeDelta(RectTransform& r, const Vector2& to, float d) {
  return Prop(
      r, to, d, [](RectTransform& x) { return x.GetSizeDelta(); },
      [](RectTransform& x, Vector2 v) { x.SetSizeDelta(v); });
}
// As with the anchored position, the other component is read afresh at each write.
Tween SizeDeltaX(RectTransform& r, float to, float d) {
  return Prop(
      r, to, d, [](RectTransform& x) { return x.GetSizeDelta().x; },
      [](RectTransform& x, float v) {
        x.SetSizeDelta({v, x.GetSizeDelta().y});
      });
}
Tween SizeDeltaY(RectTransform& r, float to, float d) {
  return Prop(
      r, to, d, [](RectTransform& x) { return x.GetSizeDelta().y; },
      [](RectTransform& x, float v) {
        x.SetSizeDelta({x.GetSizeDelta().x, v});
      });
}
// The interpolation isn't clamped: from 0 to 1, an ease that overshoots to 1.1 passes 1.1 to the
// setter.
Tween FillAmount(Image& i, float to, float d) {
  return Prop(
      i, to, d, [](Image& x) { return x.GetFillAmount(); }, [](Image& x, float v) { x.SetFillAmount(v); });
}
Tween Value(Slider& s, float to, float d) {
  return Prop(
      s, to, d, [](Slider& x) { return x.GetValue(); }, [](Slider& x, float v) { x.SetValue(v); });
}
Tween NormalizedPosition(ScrollRect& s, const Vector2& to, float d) {
  return Prop(
      s, to, d, [](ScrollRect& x) { return x.GetNormalizedPosition(); },
      [](ScrollRect& x, Vector2 v) { x.SetNormalizedPosition(v); });
}
Tween VerticalNormalizedPosition(ScrollRect& s, float to, float d) {
  return Prop(
      s, to, d, [](ScrollRect& x) { return x.GetVerticalNormalizedPosition(); },
      [](ScrollRect& x, float v) { x.SetVerticalNormalizedPosition(v); });
}

// Expects the component the tween was made on, such as the Light given to Intensity; null matches
// nothing and answers 0.
int Kill(const Object* target, bool complete) { return TweenManager::Kill(target, complete); }
int KillAll(bool complete) { return TweenManager::KillAll(complete); }
bool IsTweening(const Object* target) { return TweenManager::IsTweening(target); }

}  // namespace engine::tween
