#pragma once
// The yaw offsets of a ranged volley: ExtraShot + 1 missiles (its integer part) spread over the fan
// angle in whole degrees, from a start angle of minus half the fan. A volley of one sets the start
// angle to 0 for good, so later volleys fan from 0 to the full angle.
#include <vector>

class AttackFan {
 public:
  // More missiles than this in one volley are not launched (a runaway stat).
  static constexpr int MaxVolley = 64;

  explicit AttackFan(int fanAngle = 36) : _fanAngle(fanAngle), _startAngle(fanAngle / -2) {}

  // The offsets in degrees for this volley, first to last; empty for a negative ExtraShot.
  std::vector<int> NextVolley(float extraShot);
  int StartAngle() const { return _startAngle; }
  int AngleBetweenEachMissile() const { return _angleBetweenEachMissile; }
  int FanAngle() const { return _fanAngle; }

 private:
  int _fanAngle;
  int _startAngle;
  int _angleBetweenEachMissile = -1;
};
