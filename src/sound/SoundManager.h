#pragma once
// The game's one entry point to sound: menus, the match HUD, heroes and enemies call it with the
// game's sound enumerations, which map onto fixed sub-groups of the authored sound groups (a sound is
// named "<group>/<sub-group>"). It plays the background music of the menu and of the match modes,
// keeps one looping hero state sound (the footsteps) and plays enemy and mini-boss sounds on their
// own sources. Effects do nothing while the player switched them off; music plays at volume 0 while
// music is off.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "sound/sonvale/SonvaleGroup.h"
#include "sound/sonvale/SonvaleSettings.h"
#include "sound/sonvale/SoundOperation.h"

class SoundManager : public engine::Component, public engine::Singleton<SoundManager> {
 public:
  using SonvaleGroup = Orbelwick::Sonvale::SonvaleGroup;
  using SonvaleSubGroup = Orbelwick::Sonvale::SonvaleSubGroup;
  using SoundOperationPtr = Orbelwick::Sonvale::SoundOperationPtr;

  // The manager on its own object, kept across scene loads.
  static SoundManager* CreateDefault();

  // The authored groups the enumerations map onto.
  static constexpr const char* UIGroup = "UI";
  static constexpr const char* SlideGroup = "Slide";
  static constexpr const char* NewGroup = "New";
  static constexpr const char* USDGroup = "USD";
  static constexpr const char* GamePlayGroup = "Gameplay";
  static constexpr const char* LevelCompleteGroup = "LevelComplete";
  static constexpr const char* BossGroup = "Boss";
  static constexpr const char* BackgroundGroup = "Background";
  static constexpr const char* EnemyGroupPrefix = "Enemy_";
  static std::string SoundName(const std::string& group, int subGroup);
  // Clip time at which the playing music starts fading when it is replaced or a match ends.
  static constexpr float MusicFadeOutAt = 0.25f;

  // Whether the menu scene that is loading follows a "play again" (the menu music is then not
  // restarted), and its reset after each scene load; the app installs both.
  static inline std::function<bool()> IsPlayAgainForMenuSound;
  static inline std::function<void()> ClearPlayAgainForMenuSound;

  // The authored groups, taken from the sound library's settings.
  std::vector<SonvaleGroup*> EnemySonvaleList;  // by Enums::EnemyName value
  std::vector<SonvaleGroup*> PlayerSonvaleList;
  SonvaleGroup* GamePlaySonvaleGroup = nullptr;
  SonvaleGroup* UISonvaleGroup = nullptr;
  SonvaleGroup* CharacterSonvaleGroup = nullptr;
  SonvaleGroup* BackgroundSonvaleGroup = nullptr;
  SonvaleGroup* SlideSonvaleGroup = nullptr;
  SonvaleGroup* BossSonvaleGroup = nullptr;
  SonvaleGroup* NewSoundsGroup = nullptr;
  SonvaleGroup* USDSoundGroup = nullptr;
  SonvaleGroup* levlcomp = nullptr;

  SoundOperationPtr StateSoundOperation;
  SoundOperationPtr BackgroundSoundOperation;
  SoundOperationPtr SeasonPassSoundOperation;

  void UISoundPlay(Enums::MainMenuSoundTypes type);
  void GameplaySoundPlay(Enums::GameplaySoundTypes type);
  // Called by the enemy sound component, on the enemy's own source.
  void PlayEnemySound(Enums::EnemyName enemy, engine::AudioSource* source);
  void PlayMiniBossEnemySound(Enums::BossSoundTypes type, engine::AudioSource* source);

  // A sub-group once; a sub-group as the looping state sound (replacing the one that plays). The
  // named forms find the group by its authored name; a missing group or sub-group is logged.
  SoundOperationPtr PlaySound(SonvaleSubGroup* subGroup);
  void PlaySoundLoop(SonvaleSubGroup* subGroup);
  void PlaySound(const std::string& group, int subGroup);
  void PlaySoundLoop(const std::string& group, int subGroup);
  // Stops the state sound, if there is one.
  void GamePlaySoundStop();
  void GameEnded(bool isWinner);

  void PlayBackgroundSound(Enums::BackgroundSoundTypes type);
  // The playing music fades out.
  void BgSoundFadeOut();
  // For the music setting: 0 while off, 1 while on, applied to the playing music at once.
  void SetBgVolume(Enums::SettingType setting, bool isOff);
  float BgVolume() const { return _bgVolume; }

  // Effects are switched off in the player's settings.
  static bool IsSFXInActive();
  static bool IsMusicInActive();
  SonvaleGroup* FindGroup(const std::string& name) const;
  SonvaleSubGroup* FindSubGroup(const std::string& group, int subGroup) const;
  // The state sound that loops now ("" when none) and the last effect played.
  std::string StateSoundName() const;
  bool IsStateSoundPlaying() const;
  const std::string& LastPlayedSound() const { return _lastPlayed; }
  // The recent match sounds asked for, oldest first (also those mapped to nothing); none while effects are off.
  const std::vector<Enums::GameplaySoundTypes>& GameplaySoundsPlayed() const { return _gameplaySounds; }
  int PlayedSoundCount() const { return _playedCount; }
  // The track that plays now (its index in the background group's music), -1 when none.
  int BackgroundTrack() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void LoadGroups();
  void OnSceneLoaded(const std::string& scene);
  void OnGameStarted();
  SonvaleSubGroup* Sub(SonvaleGroup* group, int index, const char* groupName) const;

  std::string _lastPlayed;
  int _playedCount = 0;
  std::vector<Enums::GameplaySoundTypes> _gameplaySounds;
  float _bgVolume = 1;
  engine::Subscriptions _subscriptions;
  // The settings the group pointers above point into.
  std::shared_ptr<Orbelwick::Sonvale::SonvaleSettings> _settings;
};
