/*
 * Gives the enum values their texts. The settings reader compares authored values with those of
 * AudioUseType and SonvaleLogInfo, so changing one changes what a settings file must say.
 */
#include "sound/sonvale/SonvaleTypes.h"

namespace Orbelwick::Sonvale {

const char* ToString(AudioUseType type) {
  switch (type) {
    case AudioUseType::ResourceName:
      return "ResourceName";
    case AudioUseType::AudioClip:
      return "AudioClip";
    case AudioUseType::Addressables:
      return "Addressables";
  }
  // Reached only by a value outside the named ones, such as one cast from an integer.
  return "?";
}

const char* ToString(SoundType type) {
  switch (type) {
    case SoundType::Default:
      return "Default";
    case SoundType::Sfx:
      return "Sfx";
    case SoundType::BgMusic:
      return "BgMusic";
  }
  return "?";
}

const char* ToString(SonvaleLogInfo level) {
  switch (level) {
    case SonvaleLogInfo::VERBOSE:
      return "VERBOSE";
    case SonvaleLogInfo::DEBUG:
      return "DEBUG";
    case SonvaleLogInfo::WARN:
      return "WARN";
    case SonvaleLogInfo::ERROR:
      return "ERROR";
    case SonvaleLogInfo::SURPRESS:
      return "SURPRESS";
  }
  return "?";
}

}  // namespace Orbelwick::Sonvale
