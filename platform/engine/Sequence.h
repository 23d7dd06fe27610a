#pragma once
// A tween timeline. Append places an item after everything so far, Join at the start of the item
// added last, Insert at a time; intervals and callbacks take places on the same timeline. Nested
// tweens take their start values when the timeline first reaches them. A sequence can be built until
// it starts (its first advance); it eases its whole timeline (Linear unless told otherwise), loops
// like a tween, and stops (without callbacks) when its own target or link, or the target of any
// nested tween, is destroyed.
//
//   Sequence::Create()
//       .Append(tween::Scale(root, 1.3f, 0.2f))
//       .Join(tween::Scale(picture, 1.5f, 0.2f))
//       .Append(tween::Scale(root, 1.0f, 0.1f))
//       .OnComplete([this] { ... });
#include <functional>

#include "platform/engine/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(const Tween& t);
  Sequence& Join(const Tween& t);
  Sequence& Insert(float atSeconds, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  Sequence& SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
  }
  Sequence& SetEase(const AnimationCurve& curve) {
    Tween::SetEase(curve);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetUpdate(bool unscaled) {
    Tween::SetUpdate(unscaled);
    return *this;
  }
  Sequence& SetTarget(const Object* target) {
    Tween::SetTarget(target);
    return *this;
  }
  Sequence& SetLink(const Object* owner) {
    Tween::SetLink(owner);
    return *this;
  }
  Sequence& OnStart(std::function<void()> fn) {
    Tween::OnStart(std::move(fn));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> fn) {
    Tween::OnUpdate(std::move(fn));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnKill(std::function<void()> fn) {
    Tween::OnKill(std::move(fn));
    return *this;
  }

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace engine
