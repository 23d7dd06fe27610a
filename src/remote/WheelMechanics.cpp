/*
 * Turns weights, scripts and slice counts into a winning slice, a spin angle and slice poses.
 * PickSlice tries the script first and falls back to the weighted pick. Problem tests the
 * preconditions these functions do not check themselves, so it belongs before a spin.
 */
#include "remote/WheelMechanics.h"

#include <cmath>

int WheelMechanics::CalculateGainPieceIndex(const std::vector<float>& probabilities, float r) {
  // The threshold sinks from 1 by each weight. With 0.5, 0.3 and 0.2, a draw of 0.6 gives slice 0,
  // and 0.3 passes 0.5 but meets about 0.2, giving slice 1.
  float acc = 1;
  for (size_t i = 0; i < probabilities.size(); ++i) {
    acc -= probabilities[i];
    if (r >= acc) return static_cast<int>(i);
  }
  return 0;
}

int WheelMechanics::ScriptedIndex(const std::vector<int>& scripted, int handedOut) {
  if (handedOut < 0 || handedOut >= static_cast<int>(scripted.size())) return -1;
  return scripted[static_cast<size_t>(handedOut)];
}

float WheelMechanics::SpinAngle(int slices, int index, int rotateCount) {
  // Also guards the division. For 8 slices, index 3 and 5 rotations the angle is 360 - 135 - 1800
  // = -1575.
  if (slices <= 0) return 0;
  // Whole degrees per slice, as the wheel's art is cut.
  const int angle = 360 - (360 / slices) * index - 360 * rotateCount;
  return static_cast<float>(angle);
}

std::vector<WheelSlicePose> WheelMechanics::Layout(int slices, const WheelLayoutOverrides& overrides, bool pieceRotate,
                                                   bool premium) {
  std::vector<WheelSlicePose> poses;
  if (slices <= 0) return poses;
  constexpr double degToRad = 3.14159265358979323846 / 180.0;
  const auto d = static_cast<double>(overrides.Distance);
  for (int i = 0; i < slices; ++i) {
    // Divided as a double, so 7 slices stand about 51.43 degrees apart here. AngleOffset moves
    // positions only, not the piece's own turn.
    const double a = 360.0 / slices * i;
    WheelSlicePose pose;
    pose.X = static_cast<float>(d * std::cos((a + overrides.AngleOffset) * degToRad));
    pose.Y = static_cast<float>(d * std::sin((a + overrides.AngleOffset) * degToRad));
    if (pieceRotate)
      pose.Rotation =
          static_cast<float>(premium && a > 180 ? a + overrides.PieceRotation : a - 180 + overrides.PieceRotation);
    poses.push_back(pose);
  }
  return poses;
}

std::string WheelMechanics::Problem(int slices, const std::vector<float>& probabilities,
                                    const std::vector<int>& scripted) {
  if (slices <= 0) return "the settings have no slices";
  if (static_cast<int>(probabilities.size()) != slices)
    return "the settings give " + std::to_string(probabilities.size()) + " weights for " + std::to_string(slices) +
           " slices";
  // NaN fails every comparison, so p < 0 alone would let it through.
  for (float p : probabilities)
    if (!std::isfinite(p) || p < 0) return "a weight is not a finite number from 0";
  for (int index : scripted)
    if (index < 0 || index >= slices)
      return "a scripted result names slice " + std::to_string(index) + " of " + std::to_string(slices);
  return {};
}

int WheelMechanics::PickSlice(const std::vector<float>& probabilities, const std::vector<int>& scripted, int& handedOut,
                              float draw, bool useScript) {
  if (useScript) {
    const int index = ScriptedIndex(scripted, handedOut);
    if (index >= 0) {
      // The caller's counter moves only when a scripted entry is used; a weighted pick leaves it
      // alone.
      handedOut += 1;
      return index;
    }
  }
  return CalculateGainPieceIndex(probabilities, draw);
}
