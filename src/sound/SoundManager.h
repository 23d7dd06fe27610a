#pragma once
// The game's one entry point to sound: menus, the match HUD, heroes and enemies call it with the
// game's sound enumerations, which map onto fixed sub-groups of the authored sound groups (a sound is
// named "<group>/<sub-group>"). It keeps one looping hero state sound (the footsteps) and plays enemy
// and mini-boss sounds on their own sources. Effects do nothing while the player switched them off.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Singleton.h"

class SoundManager : public engine::Component, public engine::Singleton<SoundManager> {
 public:
  // The manager on its own object, kept across scene loads.
  static SoundManager* CreateDefault();

  // The authored groups the enumerations map onto.
  static constexpr const char* UIGroup = "UI";
  static constexpr const char* SlideGroup = "Slide";
  static constexpr const char* NewSoundsGroup = "New";
  static constexpr const char* USDGroup = "USD";
  static constexpr const char* GamePlayGroup = "Gameplay";
  static constexpr const char* LevelCompleteGroup = "LevelComplete";
  static constexpr const char* BossGroup = "Boss";
  static std::string SoundName(const std::string& group, int subGroup);

  void UISoundPlay(Enums::MainMenuSoundTypes type);
  void GameplaySoundPlay(Enums::GameplaySoundTypes type);
  // Called by the enemy sound component, on the enemy's own source.
  void PlayEnemySound(Enums::EnemyName enemy, engine::AudioSource* source);
  void PlayMiniBossEnemySound(Enums::BossSoundTypes type, engine::AudioSource* source);

  // A sub-group once; a sub-group as the looping state sound (replacing the one that plays).
  void PlaySound(const std::string& group, int subGroup);
  void PlaySoundLoop(const std::string& group, int subGroup);
  // Stops the state sound, if there is one.
  void GamePlaySoundStop();
  void GameEnded(bool isWinner);

  // Effects are switched off in the player's settings.
  static bool IsSFXInActive();
  // The state sound that loops now ("" when none) and the last effect played.
  std::string StateSoundName() const;
  bool IsStateSoundPlaying() const;
  const std::string& LastPlayedSound() const { return _lastPlayed; }
  // The recent match sounds asked for, oldest first (also those mapped to nothing); none while effects are off.
  const std::vector<Enums::GameplaySoundTypes>& GameplaySoundsPlayed() const { return _gameplaySounds; }
  int PlayedSoundCount() const { return _playedCount; }

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  std::shared_ptr<engine::AudioClip> Clip(const std::string& name);

  engine::Ref<engine::AudioSource> _effectSource;
  engine::Ref<engine::AudioSource> _stateSoundOperation;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _clips;
  std::string _lastPlayed;
  int _playedCount = 0;
  std::vector<Enums::GameplaySoundTypes> _gameplaySounds;
};
