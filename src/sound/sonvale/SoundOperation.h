#pragma once
// The handle of one playing sound. Callers delay, loop, fade, stop or observe it through the chained
// extensions (SoundOperationExtensions.h); the library's playback routine reads and writes its state.
#include <functional>
#include <memory>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Orbelwick::Sonvale {

class SonvaleGroup;
class SonvaleSubGroup;
class SoundOperation;
using SoundOperationPtr = std::shared_ptr<SoundOperation>;

class SoundOperation : public std::enable_shared_from_this<SoundOperation> {
 public:
  virtual ~SoundOperation() = default;

  int operationID = 0;
  float delayTime = 0;
  float volume = 1;
  float fadeOutAt = -1;
  float fadeIn = 0;
  bool randomPitch = false;
  int loop = 0;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Vector2 randomRange{0, 0};
  bool isCompleted = false;
  std::function<void()> onComplete;
  std::function<void()> onLoopPointReached;
  bool autoPlay = true;
  bool isStarted = false;
  bool isPlaying = false;
  bool isPaused = false;
  float startAt = 0;
  float loopAt = 0;
  float time = 0;
  bool notifyEvents = true;
  bool hasSpecialLoop = false;
  SonvaleGroup* relatedGroup = nullptr;
  SonvaleSubGroup* subGroup = nullptr;
  bool isTemporaryOperation = false;
  bool isActive = false;
  float length = 0;
  std::weak_ptr<SoundOperation> relatedOperation;

  void Start() { isStarted = true; }
  void SetCompleteAction(std::function<void()> action) { onComplete = std::move(action); }
  void SetLoopPointReachedAction(std::function<void()> action) { onLoopPointReached = std::move(action); }
  // Pairs `other` with this one as its loop partner.
  void SetLoopOperation(const SoundOperationPtr& other, bool temporary);
  void ReleaseRelatedOperation();
};

class StubSoundOperation : public SoundOperation {};

}  // namespace Orbelwick::Sonvale
