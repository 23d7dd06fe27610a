/*
 * Computes the reward panel's tile positions and token bar from plain numbers, holding no state
 * between calls.
 */
#include "progression/RewardPanelLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<RewardPanelLayout::Anchor> RewardPanelLayout::FanAnchors(int tiles) {
  std::vector<Anchor> anchors;
  for (int row = 0, placed = 0; placed < tiles; ++row) {
    const int left = tiles - placed;
    const float spread = RowSpreadDegrees * (1.0f - 0.25f * static_cast<float>(row));
    const float radius = FirstRadius + RowRadiusStep * static_cast<float>(row);
    // For 5 tiles, row 0 places three at 25, 0 and -25 degrees; row 1 has 2 left and a spread of
    // 37.5, and places them at 18.75 and -18.75.
    const float first = left == 1 ? 0.0f : spread / 2;
    const float step = left == 1 ? 0.0f : left == 2 ? spread : spread / 2;
    for (int k = 0; k < TilesPerRow && placed < tiles; ++k, ++placed) {
      Anchor a;
      a.AngleDegrees = first - step * static_cast<float>(k);
      a.Radius = radius;
      // The quarter turn makes angle 0 point straight up: X is then 0 and Y the full radius.
      const double toward = (a.AngleDegrees + 90.0) * std::numbers::pi / 180.0;
      a.X = static_cast<float>(radius * std::cos(toward));
      a.Y = static_cast<float>(radius * std::sin(toward));
      anchors.push_back(a);
    }
  }
  return anchors;
}

RewardPanelLayout::TokenBar RewardPanelLayout::TokensOf(int tokensAfter, int granted, int needed) {
  TokenBar bar;
  const int before = tokensAfter - granted;
  auto fill = [needed](int tokens) {
    // With nothing needed the bar is full, which also avoids dividing by zero.
    return needed > 0 ? std::clamp(static_cast<float>(tokens) / static_cast<float>(needed), 0.0f, 1.0f) : 1.0f;
  };
  bar.StartText = std::to_string(before) + "/" + std::to_string(needed);
  bar.EndText = std::to_string(tokensAfter) + "/" + std::to_string(needed);
  bar.StartFill = fill(before);
  bar.EndFill = fill(tokensAfter);
  return bar;
}
