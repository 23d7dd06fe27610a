#pragma once
// What every reward wheel's remote settings hold: slices, their weights and scripted first results.
// The lists come from outside and are indexed by slice, so reads go through the checked queries.
#include <algorithm>
#include <optional>
#include <vector>

#include "common/Enums.h"

template <class TReward>
struct WheelSettings {
  Enums::WheelType WheelType = Enums::WheelType::Normal;
  std::vector<TReward> WheelRewards;
  std::vector<float> Probabilities;
  std::vector<int> ManuelGainRewardIndexes;
  float RotateSecond = 0;
  int RotateCount = 0;
  float CloseButtonDelay = 0;

  int GetSliceCount() const { return static_cast<int>(WheelRewards.size()); }
  bool IsValidSlice(int index) const { return index >= 0 && index < GetSliceCount(); }
  // The slice's reward, or the fallback for a slice the wheel does not have.
  TReward GetSliceReward(int index, TReward fallback = TReward{}) const {
    return IsValidSlice(index) ? WheelRewards[static_cast<size_t>(index)] : fallback;
  }
  float GetProbability(int index) const {
    return index >= 0 && static_cast<size_t>(index) < Probabilities.size() ? Probabilities[static_cast<size_t>(index)]
                                                                           : 0.0f;
  }
  // The scripted result of spin number `spin` (from 0); nothing once the script is used up or when the
  // entry names a slice the wheel does not have.
  std::optional<int> GetManuelGainRewardIndex(int spin) const {
    if (spin < 0 || static_cast<size_t>(spin) >= ManuelGainRewardIndexes.size()) return std::nullopt;
    int index = ManuelGainRewardIndexes[static_cast<size_t>(spin)];
    if (!IsValidSlice(index)) return std::nullopt;
    return index;
  }
  // The pick by weights for a roll r in [0, 1]: slice 0 owns the top of the range, slice 1 the band below,
  // and so on; no match is slice 0. Weights beyond the last slice are not picked.
  int GetWeightedSliceIndex(float r) const {
    float acc = 1.0f;
    size_t n = std::min(Probabilities.size(), WheelRewards.size());
    for (size_t i = 0; i < n; ++i) {
      acc -= Probabilities[i];
      if (r >= acc) return static_cast<int>(i);
    }
    return 0;
  }
};
