/*
 * Changes the state of a sound operation and hands the operation back, so that settings can be
 * chained. The setters store values on the operation; SetDelay and SetFadeOutTime also call the
 * Sonvale instance. Completing an operation reaches its loop partner too, and Stop builds on that
 * before it cuts the link between the two.
 */
#include "sound/sonvale/SoundOperationExtensions.h"

#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/Sonvale.h"

namespace Orbelwick::Sonvale::SoundOperationExtensions {

void Stop(const SoundOperationPtr& op, bool notify) {
  if (!op) {
    Helpers::LogWrapper::Error("This sound operation handle is invalid, that is completed and destroyed");
    return;
  }
  if (engine::AudioSource* source = op->audioSource.Get()) source->Stop();
  op->notifyEvents = notify;
  // Complete finds the partner through the link, so the release below has to come last; otherwise
  // the partner would be neither marked completed nor stopped.
  Complete(op);
  if (auto related = op->relatedOperation.lock()) {
    if (engine::AudioSource* source = related->audioSource.Get()) source->Stop();
    op->ReleaseRelatedOperation();
  }
}

SoundOperationPtr SetDelay(const SoundOperationPtr& op, float seconds) {
  if (!op) return op;
  op->delayTime = seconds;
  Sonvale::Instance()->SetDelayed(op);
  return op;
}

SoundOperationPtr SetLoop(const SoundOperationPtr& op, int times) {
  if (op) op->loop = times;
  return op;
}

SoundOperationPtr SetFadeOutTime(const SoundOperationPtr& op, float clipTime) {
  if (!op) return op;
  op->fadeOutAt = clipTime;
  // A sound that is already playing is handed over for fading now; for others only the time is
  // stored.
  if (op->isPlaying) Sonvale::Instance()->FadeOut(op);
  return op;
}

SoundOperationPtr SetFadeIn(const SoundOperationPtr& op, float seconds) {
  if (op) op->fadeIn = seconds;
  return op;
}

SoundOperationPtr SetRandomPitch(const SoundOperationPtr& op, bool random, engine::Vector2 range) {
  if (!op) return op;
  op->randomPitch = random;
  // A range of almost no length, such as the default {0, 0}, leaves the stored randomRange alone;
  // {0.9, 1.1} sums to 2.02 and replaces it.
  if (range.x * range.x + range.y * range.y >= 1e-10f) op->randomRange = range;
  return op;
}

SoundOperationPtr SetSpecialLoop(const SoundOperationPtr& op, int times, engine::Vector2 startAndEnd,
                                 std::function<void()> onLoopPoint) {
  if (!op) return op;
  op->loop = times;
  op->hasSpecialLoop = true;
  op->startAt = startAndEnd.x;
  op->loopAt = startAndEnd.y;
  // Without a callback the one set earlier stays in place.
  if (onLoopPoint) op->onLoopPointReached = std::move(onLoopPoint);
  return op;
}

// Moves time to the clip's length for both partners. One without a source or clip keeps its time
// but is still marked completed.
SoundOperationPtr Complete(const SoundOperationPtr& op) {
  if (!op) return op;
  op->isCompleted = true;
  engine::AudioSource* source = op->audioSource.Get();
  if (source && source->GetClip()) op->time = source->GetClip()->Length();
  if (auto related = op->relatedOperation.lock()) {
    related->isCompleted = true;
    engine::AudioSource* other = related->audioSource.Get();
    if (other && other->GetClip()) related->time = other->GetClip()->Length();
  }
  return op;
}

SoundOperationPtr OnComplete(const SoundOperationPtr& op, std::function<void()> action) {
  if (op) op->onComplete = std::move(action);
  return op;
}

SoundOperationPtr OnLoopPointReached(const SoundOperationPtr& op, std::function<void()> action) {
  if (op) op->onLoopPointReached = std::move(action);
  return op;
}

SoundOperationPtr StartAt(const SoundOperationPtr& op, float clipTime) {
  if (!op) return op;
  op->startAt = clipTime;
  op->time = clipTime;
  return op;
}

SoundOperationPtr Start(const SoundOperationPtr& op) {
  // SetSpecialLoop changes startAt but not time; this call brings time to it.
  if (op) op->time = op->startAt;
  return op;
}

SoundOperationPtr Destroy(const SoundOperationPtr& op) { return op; }

}  // namespace Orbelwick::Sonvale::SoundOperationExtensions
