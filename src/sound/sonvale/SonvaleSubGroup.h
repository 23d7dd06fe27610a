#pragma once
// A set of interchangeable sounds (the footsteps of a hero, the clicks of a button) and the rule that
// picks one: in sequence, weighted at random, or the first.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioMixerGroup.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Random.h"
#include "sound/sonvale/SonvaleSingleData.h"
#include "sound/sonvale/SonvaleTypes.h"

namespace Orbelwick::Sonvale {

class SoundOperation;
using SoundOperationPtr = std::shared_ptr<SoundOperation>;

class SonvaleSubGroup {
 public:
  virtual ~SonvaleSubGroup() = default;

  std::vector<std::shared_ptr<SonvaleSingleData>> data;
  RangedFloat pitchRange{1, 1};
  RangedFloat volumeRange{1, 1};
  bool useRandom = false;
  bool playInSequence = false;
  std::shared_ptr<engine::AudioMixerGroup> sfxMixerGroup;
  bool usesMainsfxMixerGroup = true;
  bool UseSameResourceTypeForGroup = true;
  AudioUseType GroupUsageType = AudioUseType::AudioClip;
  bool useMixerGroup = true;
  std::shared_ptr<engine::AudioMixerGroup> mixerGroup;
  std::string groupName;
  // Where the authored data put it: the owning group's name and the index among its sub-groups.
  std::string OwnerGroupName;
  int Index = -1;

  bool UseRandom() const { return useRandom; }
  bool PlayInSequence() const { return playInSequence; }
  const std::shared_ptr<engine::AudioMixerGroup>& SfxMixerGroup() const { return sfxMixerGroup; }
  void SetMixerGroup(bool onInit, std::shared_ptr<engine::AudioMixerGroup> defaultSfxMixerGroup);
  bool UsesDefaultSfxMixerGroup() const { return useMixerGroup && usesMainsfxMixerGroup; }
  // "<group>/<index>", the name the game's reports use.
  std::string DisplayName() const;

  // `delay` is not used: a caller delays through the returned operation.
  virtual SoundOperationPtr Play(engine::AudioSource* source = nullptr, float delay = 0);
  SonvaleSingleData* SelectFromGroup(int sequenceIndex);

  static int GetRandomWeightedIndex(const std::vector<std::shared_ptr<SonvaleSingleData>>& list);
  // The same with the uniform draw in [0, 1] given.
  static int GetRandomWeightedIndex(const std::vector<std::shared_ptr<SonvaleSingleData>>& list, float draw);
  // The library's own draws, apart from the game's shared random source so that sounds never change
  // a seeded match.
  static engine::RandomSource& Random();
};

// A sub-group that always plays its one item.
class SonvaleBasicSoundItem : public SonvaleSubGroup {
 public:
  std::shared_ptr<SonvaleSingleData> item;
  SoundOperationPtr Play(engine::AudioSource* source = nullptr, float delay = 0) override;
};

}  // namespace Orbelwick::Sonvale
