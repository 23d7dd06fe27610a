#pragma once
// An authored group of sounds: its music tracks and its sub-groups.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioMixerGroup.h"
#include "sound/sonvale/SonvaleSingleData.h"
#include "sound/sonvale/SonvaleSubGroup.h"
#include "sound/sonvale/SonvaleTypes.h"

namespace Orbelwick::Sonvale {

class SonvaleGroup {
 public:
  bool showAdvancedSettings = false;
  bool UseSameResourceTypeForGroup = true;
  AudioUseType GroupUsageType = AudioUseType::AudioClip;
  bool useMixerGroup = true;
  bool IsGlobalGroup = true;
  std::shared_ptr<engine::AudioMixerGroup> mixerGroup;
  std::string groupName;
  bool hasMusic = false;
  std::vector<std::shared_ptr<SonvaleSingleData>> Music;
  std::shared_ptr<engine::AudioMixerGroup> MainMusicMixerGroup;
  bool loopMusic = false;
  bool hasSpecialLoopRange = false;
  RangedFloat loopRange;
  std::shared_ptr<engine::AudioMixerGroup> MainSfxMixerGroup;
  std::vector<std::shared_ptr<SonvaleSubGroup>> SubGroups;
  // The name the asset is stored under.
  std::string AssetName;

  // A group name that differs from the asset's name takes the asset's name.
  void SetGroupName();
  const std::shared_ptr<engine::AudioMixerGroup>& GetDefaultSfxMixer() const { return MainSfxMixerGroup; }
  // Null when out of range.
  SonvaleSubGroup* SubGroup(int index) const;
  SonvaleSingleData* Track(int index) const;
};

}  // namespace Orbelwick::Sonvale
