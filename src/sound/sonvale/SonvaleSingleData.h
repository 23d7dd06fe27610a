#pragma once
// One authored sound: its clip and how it plays. The selection of a sub-group writes the owner, the
// mixer group, the pitch and the volume it drew into this shared data.
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixerGroup.h"
#include "sound/sonvale/SonvaleTypes.h"

namespace Orbelwick::Sonvale {

class SonvaleSubGroup;

struct SonvaleSingleData {
  std::string ResourceName;
  AudioUseType usageType = AudioUseType::AudioClip;
  bool isDeleted = false;
  bool isScriptableObjectGroup = false;
  std::shared_ptr<engine::AudioMixerGroup> mixerGroup;
  std::shared_ptr<engine::AudioClip> clip;
  SonvaleSubGroup* subGroup = nullptr;
  float randomWeight = 1;
  float pitch = 1;
  float volume = 1;
  int loop = 0;
  float delay = 0;
  float fadeIn = 3;
  float fadeOut = 3;
  bool hasFadeIn = false;
  bool hasFadeOut = false;
  bool hasSpecialLoop = false;
  RangedFloat loopRange{1, 1};
};

}  // namespace Orbelwick::Sonvale
