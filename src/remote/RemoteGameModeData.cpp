/*
 * Reads mode settings by position or by mode, with a defined answer when nothing matches.
 */
#include "remote/RemoteGameModeData.h"

float ModeFeatures::GetFeatureValue(int index, float fallback) const {
  if (index < 0 || static_cast<size_t>(index) >= FeatureValues.size()) return fallback;
  return FeatureValues[static_cast<size_t>(index)];
}

// The pointer aims into Modes, so changing that list can invalidate it.
const RemoteGameModeInfo* RemoteGameModeData::FindMode(Enums::GameMode mode) const {
  for (auto& m : Modes)
    if (m.GameMode == mode) return &m;
  return nullptr;
}
