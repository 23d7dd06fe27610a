#pragma once
// The game's one entry point to sound: menus, the match HUD, heroes and enemies call it with the
// game's sound enumerations. Effects do nothing while the player switched them off.
#include "common/Enums.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class SoundManager : public engine::Component, public engine::Singleton<SoundManager> {
 public:
  void UISoundPlay(Enums::MainMenuSoundTypes type);
  void GameplaySoundPlay(Enums::GameplaySoundTypes type);
  // Called by the enemy sound component, on the enemy's own source.
  void PlayEnemySound(Enums::EnemyName enemy, engine::AudioSource* source);
  void PlayMiniBossEnemySound(Enums::BossSoundTypes type, engine::AudioSource* source);

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
};
