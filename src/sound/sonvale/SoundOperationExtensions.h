/*
 * Offers free functions over the shared handle, so the result of one call is the argument of the
 * next. Settings overwrite each other, so order matters: SetLoop after SetSpecialLoop replaces the
 * loop count but leaves the special loop's start and end.
 */
#pragma once
// The chained calls on a sound operation. Each returns the operation; an empty handle passes through
// unchanged (Stop logs it).
#include <functional>
#include <optional>

#include "platform/engine/Math.h"
#include "sound/sonvale/SoundOperation.h"

namespace Orbelwick::Sonvale::SoundOperationExtensions {

// Returns nothing, so it can only end a chain. The loop partner is stopped as well.
void Stop(const SoundOperationPtr& op, bool notify = true);
SoundOperationPtr SetDelay(const SoundOperationPtr& op, float seconds);
SoundOperationPtr SetLoop(const SoundOperationPtr& op, int times);
SoundOperationPtr SetFadeOutTime(const SoundOperationPtr& op, float clipTime);
SoundOperationPtr SetFadeIn(const SoundOperationPtr& op, float seconds);
SoundOperationPtr SetRandomPitch(const SoundOperationPtr& op, bool random, engine::Vector2 range = {0, 0});
// The x of startAndEnd is where the sound starts and y is where it loops.
SoundOperationPtr SetSpecialLoop(const SoundOperationPtr& op, int times, engine::Vector2 startAndEnd,
                                 std::function<void()> onLoopPoint = nullptr);
SoundOperationPtr Complete(const SoundOperationPtr& op);
SoundOperationPtr OnComplete(const SoundOperationPtr& op, std::function<void()> action);
SoundOperationPtr OnLoopPointReached(const SoundOperationPtr& op, std::function<void()> action);
SoundOperationPtr StartAt(const SoundOperationPtr& op, float clipTime);
SoundOperationPtr Start(const SoundOperationPtr& op);
SoundOperationPtr Destroy(const SoundOperationPtr& op);

}  // namespace Orbelwick::Sonvale::SoundOperationExtensions
