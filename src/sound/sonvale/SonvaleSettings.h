#pragma once
// The sound library's settings: mixers and their exposed volume names, the pool size, the authored
// groups, the default pitch range and fade length, the service flags and the name catalog. Loaded
// once from the resource "SonvaleSettings" (content/sound/SonvaleSettings.json); a missing or broken
// file, or a broken field, is logged and its defaults are kept.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/AudioMixerGroup.h"
#include "sound/sonvale/SonvaleDictionary.h"
#include "sound/sonvale/SonvaleGroup.h"
#include "sound/sonvale/SonvaleTypes.h"

namespace Orbelwick::Sonvale {

struct SonvaleAudioService {
  bool isStubService = false;
  SonvaleLogInfo LogInfo = SonvaleLogInfo::WARN;
};

class SonvaleSettings {
 public:
  static constexpr const char* settingsPath = "Assets/Orbelwick/Resources/SonvaleSettings";
  // The resource name the library loads at run time.
  static constexpr const char* ResourceName = "SonvaleSettings";

  bool UseAudioMixer = false;
  std::shared_ptr<engine::AudioMixerGroup> sfxMixer;
  std::string exposedSfxMixerValue;
  std::shared_ptr<engine::AudioMixerGroup> musicMixer;
  std::string exposedMusicMixerValue;
  std::shared_ptr<engine::AudioMixerGroup> defaultMixer;
  std::string exposedMixerValue;
  int InitialSourceCount = 5;
  std::vector<std::shared_ptr<SonvaleGroup>> sonvaleGroups;
  RangedFloat DefaultRandomRangeForPitch{0.95f, 1.05f};
  float DefaultFadeDuration = 3;
  AudioUseType DefaultUsageType = AudioUseType::AudioClip;
  SonvaleAudioService AudioService;
  std::shared_ptr<Orbelwick::Sonvale::SonvaleDictionary> SonvaleDictionary;

  // Null when no group has that name.
  SonvaleGroup* FindGroup(const std::string& name) const;
  // "Group/Index" of an authored sub-group; null when there is none.
  std::shared_ptr<SonvaleSubGroup> FindSubGroup(const std::string& path) const;

  // The resource file under the content folder.
  static std::filesystem::path ResourcePath();
  // Never null: what could not be read is logged and left at its default.
  static std::shared_ptr<SonvaleSettings> Load(const std::filesystem::path& file);
  static std::shared_ptr<SonvaleSettings> FromJson(const nlohmann::json& j, const std::string& from);
};

}  // namespace Orbelwick::Sonvale
