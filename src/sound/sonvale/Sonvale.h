#pragma once
// The sound library's player: authored sounds play on pooled audio sources (an effects pool and a
// music pool), one timed routine per playing sound, and the caller gets a SoundOperation handle.
// It also mutes and sets the levels of the effects and music mixers and pauses every sound. Headless,
// sources play on the virtual clock: their time, loops, fades and volumes are state that can be read.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Routine.h"
#include "sound/sonvale/MonoSingleton.h"
#include "sound/sonvale/SonvaleSettings.h"
#include "sound/sonvale/SoundOperation.h"

namespace Orbelwick::Sonvale {

class Sonvale : public MonoSingleton<Sonvale> {
 public:
  static constexpr bool SPECIAL_LOOP_FEATURE_ENABLED = false;
  static const char* ObjectName() { return "Sonvale"; }

  // What happened to an operation, for whoever reports sounds (the `game sound` command).
  enum class Change { Started, LoopPoint, FadeStarted, Completed };
  static inline engine::Event<Change, const SoundOperation&> OnOperationChanged;

  // Loaded on first read from the resource "SonvaleSettings".
  static SonvaleSettings* Settings();
  // The same, shared: a holder keeps the authored groups alive even if the settings are replaced.
  static std::shared_ptr<SonvaleSettings> SharedSettings();
  // Replaces the settings (tests; null loads them again on next read).
  static void SetSettings(std::shared_ptr<SonvaleSettings> settings);

  void Initialize(engine::AudioSource* addOnInit, SoundType soundType);

  SoundOperationPtr PlayThis(const std::string& fileName, engine::AudioSource* source = nullptr,
                             SoundType soundType = SoundType::Default, SonvaleGroup* soundGroup = nullptr);
  SoundOperationPtr PlayThis(SonvaleSingleData& pair, engine::AudioSource* source = nullptr,
                             SoundType soundType = SoundType::Default);
  std::vector<SoundOperationPtr> PlayThis(const std::vector<std::shared_ptr<SonvaleSingleData>>& pairList,
                                          engine::AudioSource* source = nullptr);
  // The catalog entry named by an enumeration value's text, or by a SoundEnum's name.
  template <class T>
  SoundOperationPtr PlayThisEnum(T soundFx, engine::AudioSource* source = nullptr,
                                 SoundType soundType = SoundType::Default) {
    return PlayCatalogName(NameOf(soundFx), source, soundType);
  }
  SoundOperationPtr PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source = nullptr,
                                  SoundType soundType = SoundType::Default, SonvaleGroup* soundGroup = nullptr,
                                  SoundOperationPtr operation = nullptr);
  SoundOperationPtr PlayIfItsOnDictionary(const std::string& query, engine::AudioSource* source = nullptr,
                                          SoundType soundType = SoundType::Default);

  engine::AudioSource* GetAvailableSource(SoundType soundType);
  engine::AudioSource* AddNewAudioSource(SoundType soundType);

  void StopThis(const std::string& filename);
  void StopThis(const SoundOperationPtr& operation, bool notify);
  void StopWithoutNotify(const SoundOperationPtr& operation) { StopThis(operation, false); }
  void StopAudioClip(const std::shared_ptr<engine::AudioClip>& clip);
  template <class T>
  void StopThisEnum(T soundFx) {
    StopCatalogName(NameOf(soundFx));
  }

  void FadeOut(const SoundOperationPtr& operation);
  void SetDelayed(const SoundOperationPtr& operation);
  void SetRandomPitch(const SoundOperationPtr& operation, engine::AudioSource* source);
  void RemoveFromDictionaries(engine::AudioSource* source, const SoundOperationPtr& operation);

  void PauseAll();
  void UnPauseAll();
  bool IsPaused() const { return _isPaused; }

  void ToggleMuteAllAudio(bool mute);
  void ToggleMuteMusic(bool mute);
  void ToggleMuteSfx(bool mute);
  void ToggleMuteAllAudioSources(bool mute);
  void ToggleMuteAllMusicSources(bool mute);
  bool IsMixerAndExposedValuesSetCorrectlyForSfx() const;
  void SetSfxVolume(float dB);
  void SetMusicVolume(float dB);
  bool IsSfxMuted() const { return _isSfxMuted; }
  bool IsMusicMuted() const { return _isMusicMuted; }
  bool AllMuted() const { return _isSfxMuted && _isMusicMuted; }
  // Levels kept before muting: [0] effects, [1] music.
  const std::array<float, 2>& VolumeDBTemp() const { return _volumeDBTemp; }

  void ToggleVibration(bool on) { _vibrationsAreEnabled = on; }
  bool VibrationsAreEnabled() const { return _vibrationsAreEnabled; }
  // Headless there is no motor: vibrations are counted.
  void Vibrate();
  int VibrationCount() const { return _vibrationCount; }

  std::shared_ptr<SonvaleGroup> CreateLevelGroup();

  // State the game's reports and tests read.
  const std::vector<engine::Ref<engine::AudioSource>>& EffectsPool() const { return _audioSources; }
  const std::vector<engine::Ref<engine::AudioSource>>& MusicPool() const { return _musicSources; }
  const std::map<int, SoundOperationPtr>& Operations() const { return _soundOperations; }
  size_t SelectedSourceCount() const { return _selectedSources.size(); }
  bool HasRoutineFor(const engine::AudioSource* source) const;

 protected:
  void OnEnable() override;

 private:
  template <class T>
  static std::string NameOf(const T& value) {
    if constexpr (std::is_same_v<T, SoundEnum>)
      return value.Name;
    else
      return engine::EnumToString(value);
  }
  SoundOperationPtr PlayCatalogName(const std::string& name, engine::AudioSource* source, SoundType soundType);
  void StopCatalogName(const std::string& name);
  int NextOperationId();
  void Register(const SoundOperationPtr& operation);
  void StartRoutine(const SoundOperationPtr& operation, engine::AudioSource* source);
  engine::AudioSource* NewSource(std::shared_ptr<engine::AudioMixerGroup> group, bool muted);
  std::shared_ptr<engine::AudioMixerGroup> EffectsGroup() const;
  std::shared_ptr<engine::AudioMixerGroup> MusicGroup() const;
  float DrawPitch(const SoundOperation& operation) const;
  void ReleaseSource(engine::AudioSource* source);
  engine::Routine Playback(SoundOperationPtr operation);
  engine::Routine LoadFromResources(std::string fileName, engine::Ref<engine::AudioSource> source, SoundType soundType,
                                    SonvaleGroup* soundGroup);

  struct RoutineEntry {
    engine::RoutineHandle Handle;
    std::weak_ptr<SoundOperation> Owner;
  };
  std::map<const engine::AudioSource*, RoutineEntry> _soundRoutines;
  std::map<int, SoundOperationPtr> _soundOperations;
  std::map<const SonvaleGroup*, std::vector<std::shared_ptr<engine::AudioClip>>> _audioClipHandles;
  std::vector<engine::Ref<engine::AudioSource>> _audioSources;
  std::vector<engine::Ref<engine::AudioSource>> _musicSources;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _cachedClips;
  std::vector<engine::Ref<engine::AudioSource>> _selectedSources;
  std::array<float, 2> _volumeDBTemp{0, 0};
  bool _isPaused = false;
  bool _isSfxMuted = false;
  bool _isMusicMuted = false;
  bool _vibrationsAreEnabled = false;
  int _vibrationCount = 0;

  static inline std::shared_ptr<SonvaleSettings> _settings;
};

}  // namespace Orbelwick::Sonvale
