/*
 * Creates tween cores and forwards the handle's calls to them. Custom fills a core and registers
 * it with TweenManager, then the chained setters adjust that same core. Copies of a handle share
 * one core, so a change made through one shows in the others.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/TweenManager.h"

namespace engine {

Tween Tween::Custom(float duration, std::function<void(bool)> capture, std::function<void(float)> apply,
                    const Object* target) {
  auto core = std::make_shared<detail::TweenCore>();
  core->Duration = duration > 0 ? duration : 0;
  core->CaptureFn = std::move(capture);
  core->ApplyFn = std::move(apply);
  if (target) core->SetTarget(target);
  TweenManager::Register(core);
  return Tween(core);
}

Tween& Tween::SetEase(Ease ease) {
  if (_core) {
    _core->EaseType = ease;
    // A curve takes precedence in EaseValue, so it has to go before a named ease can take effect.
    _core->Curve.reset();
  }
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (_core) _core->Curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  // Loops and delay are fixed once something was rendered, since changing them would alter which
  // loop the current Position falls in.
  if (_core && !_core->Rendered) {
    _core->Loops = loops == 0 ? 1 : loops;
    _core->Loop = type;
    // A tween that already has a parent can't be endless; it gets one loop instead.
    if (auto* p = _core->Parent; p && loops < 0) _core->Loops = 1;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (_core && !_core->Rendered) _core->Delay = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (_core) _core->Unscaled = unscaled;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // Relative is read once, when CaptureFn runs at the start, so a later change would do nothing.
  if (_core && !_core->Started) _core->Relative = relative;
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (_core) _core->SetTarget(target);
  return *this;
}
Tween& Tween::SetLink(const Object* owner) {
  if (_core) _core->SetLink(owner);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (_core) _core->OnStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (_core) _core->OnUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (_core) _core->OnComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (_core) _core->OnKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (_core) _core->Kill(complete);
}
void Tween::Pause() {
  if (_core) _core->Paused = true;
}
void Tween::Play() {
  if (_core) _core->Paused = false;
}

float Tween::Duration(bool includeLoops) const {
  if (!_core) return 0;
  if (!includeLoops) return _core->Duration;
  // Endless tweens report -1, as their span of 1e300 doesn't fit a float. Otherwise delay 0.5,
  // duration 2 and 3 loops give 6.5.
  return _core->Infinite() ? -1.0f : static_cast<float>(_core->Span());
}
float Tween::Elapsed() const { return _core ? static_cast<float>(_core->Position) : 0.0f; }
int Tween::CompletedLoops() const { return _core ? _core->CompletedLoops() : 0; }

WaitUntil Tween::WaitForCompletion() const {
  auto core = _core;
  // The lambda holds the core itself, so the wait doesn't depend on this handle staying around. An
  // empty handle counts as finished.
  return WaitUntil([core] { return !core || core->Killed; });
}

Task<void> Tween::AsTask() const {
  if (!_core || _core->Killed) return Task<void>::Completed();
  // Created on the first request and shared by later ones; Kill and Drop set its result.
  if (!_core->Done) _core->Done.emplace();
  return _core->Done->GetTask();
}

}  // namespace engine
