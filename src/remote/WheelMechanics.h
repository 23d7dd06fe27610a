#pragma once
// The mechanics the Grom wheel, the piggy wheel and the service's spins share: the pick by weights,
// the scripted first results, the slice layout and the spin angle. Pure functions: the wheels' views
// and the service call them; nothing here holds state.
#include <string>
#include <vector>

#include "remote/WheelSettings.h"

// The three layout values a wheel's scene gives: the slices' distance from the centre, the angle
// offset of their positions and the extra turn of each slice, in degrees.
struct WheelLayoutOverrides {
  int Distance = 0;
  int AngleOffset = 0;
  int PieceRotation = 0;
};

// Where one slice stands on the wheel and how it is turned about the axis facing the viewer.
struct WheelSlicePose {
  float X = 0;
  float Y = 0;
  float Rotation = 0;
  bool operator==(const WheelSlicePose&) const = default;
};

class WheelMechanics {
 public:
  // The winning slice for a draw r in [0, 1]: slice 0 owns the top of the range, slice 1 the band
  // below, and so on; 0 when no index matches (weights adding up to less than 1).
  static int CalculateGainPieceIndex(const std::vector<float>& probabilities, float r);
  // The scripted result after `handedOut` scripted results, or -1 once the script is used up.
  static int ScriptedIndex(const std::vector<int>& scripted, int handedOut);
  // Degrees the wheel turns from rotation 0 to land `index` of `slices` under the needle: whole
  // degrees per slice (7 slices turn 51 each), computed in whole numbers.
  static float SpinAngle(int slices, int index, int rotateCount);
  // The slices' poses; empty (nothing laid out) when there are no slices. Slice i stands at
  // a = 360 / n * i degrees; turned by a - 180 + z, or a + z past 180 on a Premium wheel, when
  // `pieceRotate`, else upright.
  static std::vector<WheelSlicePose> Layout(int slices, const WheelLayoutOverrides& overrides, bool pieceRotate,
                                            bool premium);
  // What makes settings unusable for a spin, empty when they are sound: no slices, weights that do
  // not give one per slice or are not finite, scripted indexes outside the slices.
  template <class T>
  static std::string Problem(const WheelSettings<T>& settings) {
    return Problem(settings.GetSliceCount(), settings.Probabilities, settings.ManuelGainRewardIndexes);
  }
  static std::string Problem(int slices, const std::vector<float>& probabilities, const std::vector<int>& scripted);
  // The piggy wheel's remote settings turn its scripted first results on by the type MegaUltimate
  // (not Piggy); the Grom wheel always uses them.
  static bool PiggyUsesScript(Enums::WheelType type) { return type == Enums::WheelType::MegaUltimate; }
  // A whole-record counter to a result for one spin: the scripted entry when one is left (the
  // counter then moves on), else the pick for the draw.
  static int PickSlice(const std::vector<float>& probabilities, const std::vector<int>& scripted, int& handedOut,
                       float draw, bool useScript = true);
};
