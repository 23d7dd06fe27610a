/*
 * Forwards to the haptics plugin; the cast in PlaySuccessHaptic needs both enums to share the same
 * numbers.
 */
#include "frontend/HapticManager.h"

void HapticManager::SetHapticStatus(bool isActive) { sdk::Haptics::SetHapticsActive(isActive); }

void HapticManager::PlaySuccessHaptic(HapticTypes type) {
  const int value = static_cast<int>(type);
  if (value < 0 || value > static_cast<int>(HapticTypes::HeavyImpact)) return;
  sdk::Haptics::Play(static_cast<sdk::HapticType>(value));
}
