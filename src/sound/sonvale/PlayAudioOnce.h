#pragma once
// A scene object that plays one sound when it is enabled (or when asked): a clip, or a sound by its
// resource name, on the library's sources or on a source of its own.
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "sound/sonvale/SonvaleTypes.h"
#include "sound/sonvale/SoundOperation.h"

namespace Orbelwick::Sonvale::Components {

class PlayAudioOnce : public engine::Component {
 public:
  bool UseSonvaleSoundSources = true;
  SoundEnum soundEnum;
  std::shared_ptr<engine::AudioClip> audioReference;
  AudioUseType useType = AudioUseType::AudioClip;
  std::string resourceName;
  engine::Ref<engine::AudioSource> source;
  bool PlayOnAwake = true;

  SoundOperationPtr PlayOnce();

 protected:
  void OnEnable() override;
};

}  // namespace Orbelwick::Sonvale::Components
