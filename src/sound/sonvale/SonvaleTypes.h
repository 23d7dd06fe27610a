/*
 * Defines the enums, the float range and the sound key shared across the library, with the hash
 * that lets the key serve in unordered containers.
 */
#pragma once
// The small value types of the sound library.
#include <cstddef>
#include <functional>
#include <string>

namespace Orbelwick::Sonvale {

enum class AudioUseType { ResourceName = 0, AudioClip = 1, Addressables = 2 };
enum class SonvaleLogInfo { VERBOSE = 0, DEBUG = 1, WARN = 2, ERROR = 3, SURPRESS = 4 };
// Which pool and mixer a sound uses.
enum class SoundType { Default = 0, Sfx = 1, BgMusic = 2 };

// The default of 1 to 1 leaves a pitch or volume factor unchanged.
struct RangedFloat {
  float minValue = 1;
  float maxValue = 1;
};

struct SoundEnum {
  std::string Name;
  int Id = 0;
  friend bool operator<(const SoundEnum& a, const SoundEnum& b) { return a.Id < b.Id; }
  friend bool operator==(const SoundEnum& a, const SoundEnum& b) { return a.Id == b.Id && a.Name == b.Name; }
};

const char* ToString(AudioUseType type);
const char* ToString(SoundType type);
const char* ToString(SonvaleLogInfo level);

}  // namespace Orbelwick::Sonvale

template <>
struct std::hash<Orbelwick::Sonvale::SoundEnum> {
  // Mixes the same two fields that operator== compares, so equal keys hash alike; a field added
  // there may be added here.
  size_t operator()(const Orbelwick::Sonvale::SoundEnum& e) const noexcept {
    return std::hash<std::string>()(e.Name) * 31u + std::hash<int>()(e.Id);
  }
};
