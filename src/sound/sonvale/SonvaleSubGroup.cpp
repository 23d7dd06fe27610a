/*
 * Chooses a sound from a sub-group and passes it to the Sonvale instance for playing. Play goes
 * through SelectFromGroup, which writes its results into the shared sound itself, so they hold
 * only until that sound is next selected. The basic item skips the selection.
 */
#include "sound/sonvale/SonvaleSubGroup.h"

#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "sound/sonvale/LogWrapper.h"
#include "sound/sonvale/Sonvale.h"

namespace Orbelwick::Sonvale {

using Helpers::LogWrapper;

// With onInit the given mixer group is taken whatever the flag says, and the flag is set; later
// calls replace it only while the flag is set. A null mixer group changes nothing.
void SonvaleSubGroup::SetMixerGroup(bool onInit, std::shared_ptr<engine::AudioMixerGroup> defaultSfxMixerGroup) {
  if (!(onInit || usesMainsfxMixerGroup) || !defaultSfxMixerGroup) return;
  sfxMixerGroup = std::move(defaultSfxMixerGroup);
  if (onInit) usesMainsfxMixerGroup = true;
}

std::string SonvaleSubGroup::DisplayName() const {
  if (OwnerGroupName.empty()) return groupName;
  return OwnerGroupName + "/" + std::to_string(Index);
}

SoundOperationPtr SonvaleSubGroup::Play(engine::AudioSource* source, float /*delay*/) {
  SonvaleSingleData* sound = SelectFromGroup(-1);
  if (!sound || !sound->clip) {
    LogWrapper::Error("The sonvale group you want to play contains no clip");
    return nullptr;
  }
  return Sonvale::Instance()->PlayThis(*sound, source, SoundType::Default);
}

SoundOperationPtr SonvaleBasicSoundItem::Play(engine::AudioSource* source, float /*delay*/) {
  if (!item) {
    LogWrapper::Error("The sonvale basic group you want to play contains no clip");
    return nullptr;
  }
  return Sonvale::Instance()->PlayThis(*item, source, SoundType::Default);
}

SonvaleSingleData* SonvaleSubGroup::SelectFromGroup(int sequenceIndex) {
  if (data.empty()) {
    engine::Debug::LogError("SelectFromGroup method could not find any clip data in the given group {0}", groupName);
    return nullptr;
  }
  SonvaleSingleData* chosen = nullptr;
  // Sequence takes precedence over random choice. An index outside the list chooses nothing, and
  // null is returned before any sound is written to.
  if (playInSequence) {
    if (sequenceIndex >= 0 && sequenceIndex < static_cast<int>(data.size())) chosen = data[sequenceIndex].get();
  } else if (useRandom) {
    int index = GetRandomWeightedIndex(data);
    if (index >= 0) chosen = data[index].get();
  } else {
    chosen = data.front().get();
  }
  if (!chosen) return nullptr;
  float pitch = 1;
  float volume = 1;
  // Without useRandom both stay at 1, whatever the ranges say.
  if (useRandom) {
    pitch = Random().Range(pitchRange.minValue, pitchRange.maxValue);
    volume = Random().Range(volumeRange.minValue, volumeRange.maxValue);
  }
  chosen->mixerGroup = sfxMixerGroup;
  chosen->subGroup = this;
  chosen->pitch = pitch;
  chosen->volume = volume;
  return chosen;
}

int SonvaleSubGroup::GetRandomWeightedIndex(const std::vector<std::shared_ptr<SonvaleSingleData>>& list) {
  if (list.empty()) return -1;
  // The infinite weight wins before anything is drawn.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->randomWeight == std::numeric_limits<float>::infinity()) return static_cast<int>(i);
  return GetRandomWeightedIndex(list, Random().Value());
}

// Weights 1 and 3 sum to 4, giving running totals of 0.25 and 1: a draw of 0.2 picks index 0, a
// draw of 0.6 index 1. The result is -1 if no weight is above zero.
int SonvaleSubGroup::GetRandomWeightedIndex(const std::vector<std::shared_ptr<SonvaleSingleData>>& list, float draw) {
  if (list.empty()) return -1;
  float sum = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    const float w = list[i]->randomWeight;
    if (w == std::numeric_limits<float>::infinity()) return static_cast<int>(i);
    if (w >= 0 && !std::isnan(w)) sum += w;
  }
  float total = 0;
  int last = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    const float w = list[i]->randomWeight;
    // Zero weights must be skipped, or a draw of 0 would pick a leading one.
    if (!(w > 0) || std::isnan(w)) continue;
    total += w / sum;
    last = static_cast<int>(i);
    if (draw <= total) return last;
  }
  // The running total may fall short of 1 by rounding: a draw of 1 still picks the last sound.
  return last;
}

// One source, built on the first call, serves all sub-groups.
engine::RandomSource& SonvaleSubGroup::Random() {
  static engine::RandomSource source(0x50a1e);
  return source;
}

}  // namespace Orbelwick::Sonvale
