#include "common/WavesRewardData.h"

int WavesRewardData::GetReward(int wave) const {
  // An empty table gives nothing rather than reading past its end.
  if (PredefefinedWaveRewards.empty()) return 0;
  const PredefinedWaveRewardData& last = PredefefinedWaveRewards.back();
  if (wave >= last.UntilLevel) {
    if (IncreaseInterval == 0) return last.Amount;
    // Integer division truncates toward zero, as the rule wants.
    return last.Amount + ((wave - last.UntilLevel) / IncreaseInterval) * IncreseAmount;
  }
  for (const auto& entry : PredefefinedWaveRewards)
    if (entry.UntilLevel > wave) return entry.Amount;
  return 0;
}
