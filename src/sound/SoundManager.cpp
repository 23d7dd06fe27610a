#include "sound/SoundManager.h"

// The groups, sub-groups and settings come with the sound work; until then nothing plays.
void SoundManager::UISoundPlay(Enums::MainMenuSoundTypes) {}
void SoundManager::GameplaySoundPlay(Enums::GameplaySoundTypes) {}
void SoundManager::PlayEnemySound(Enums::EnemyName, engine::AudioSource*) {}
void SoundManager::PlayMiniBossEnemySound(Enums::BossSoundTypes, engine::AudioSource*) {}
