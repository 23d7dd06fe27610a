#pragma once
// The mega cash wheel. The player owns it already, so it never opens before a match.
class MegaWheel {
 public:
  static bool CanDisplayWheel() { return false; }
  static void StartWheel();
};
