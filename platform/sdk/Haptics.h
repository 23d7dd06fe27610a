#pragma once
// Stand-in for the haptics plugin: seven feedback kinds and a global switch; what plays is recorded.
#include <vector>

namespace sdk {

enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6
};

class Haptics {
 public:
  static void SetHapticsActive(bool active);
  static bool IsHapticsActive();
  // Plays nothing while switched off or for a value outside the seven kinds.
  static void Play(HapticType type);
  static const std::vector<HapticType>& Played();
  static void Reset();
};

}  // namespace sdk
