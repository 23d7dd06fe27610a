#pragma once
// The one place through which the app plays vibration feedback.
#include "platform/sdk/Haptics.h"

enum class HapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6
};

class HapticManager {
 public:
  // The haptics plugin's global switch.
  static void SetHapticStatus(bool isActive);
  // The plugin's feedback of the same name; a value outside the seven kinds plays nothing.
  static void PlaySuccessHaptic(HapticTypes type);
};
