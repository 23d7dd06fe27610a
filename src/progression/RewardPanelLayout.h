#pragma once
// The reward panel's layout rules, pure: where a chest's tiles fan out, and the token bar of an
// owned hero's tokens. The panel places and animates its objects from these.
#include <string>
#include <vector>

class RewardPanelLayout {
 public:
  static constexpr int TilesPerRow = 3;
  static constexpr float RowSpreadDegrees = 50;
  static constexpr float FirstRadius = 750;
  static constexpr float RowRadiusStep = 350;

  struct Anchor {
    float AngleDegrees = 0;  // 0 straight up, positive to the left
    float Radius = 0;
    float X = 0, Y = 0;  // offset from the fan's origin
    bool operator==(const Anchor&) const = default;
  };
  // One anchor per tile, rows of three from the first: row r at radius 750 + 350 r with a spread of
  // 50 (1 - r / 4) degrees; a lone tile of a row at 0, two at plus and minus half the spread, three
  // at half the spread, 0 and minus half.
  static std::vector<Anchor> FanAnchors(int tiles);

  struct TokenBar {
    std::string StartText, EndText;    // "tokens/needed" before and after the grant
    float StartFill = 0, EndFill = 0;  // 0 to 1
    bool operator==(const TokenBar&) const = default;
  };
  // An owned hero holding `tokensAfter` once `granted` were added, `needed` for its next level.
  static TokenBar TokensOf(int tokensAfter, int granted, int needed);
};
