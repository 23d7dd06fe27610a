/*
 * Holds no state of its own: reads go to PlayerPrefsManager, and each setter stores first and
 * raises second, so a listener that reads the switch back finds the new value.
 */
#include "sound/SoundSettings.h"

#include "records/PlayerPrefsManager.h"

bool SoundSettings::IsMusicInActive() { return PlayerPrefsManager::IsMusicInActive(); }
bool SoundSettings::IsSFXInActive() { return PlayerPrefsManager::IsSFXInActive(); }

void SoundSettings::SetMusicInActive(bool off) {
  PlayerPrefsManager::SetIsMusicInActive(off);
  OnSettingsChanged.Raise(Enums::SettingType::Music, off);
}

void SoundSettings::SetSFXInActive(bool off) {
  PlayerPrefsManager::SetIsSFXInActive(off);
  OnSettingsChanged.Raise(Enums::SettingType::SFX, off);
}
