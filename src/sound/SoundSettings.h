#pragma once
// The player's music and effects switches (local preferences). Changing one goes through here so
// that the sound manager hears it at once.
#include "common/Enums.h"
#include "platform/engine/Event.h"

class SoundSettings {
 public:
  // (which setting, true when it is now off)
  static inline engine::Event<Enums::SettingType, bool> OnSettingsChanged;

  static bool IsMusicInActive();
  static bool IsSFXInActive();
  static void SetMusicInActive(bool off);
  static void SetSFXInActive(bool off);
};
