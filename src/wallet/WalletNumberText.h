#pragma once
// The wallet's number texts, in the en-US culture ('.' decimal point).
#include <string>

class WalletNumberText {
 public:
  // "N8": the float reduced to seven significant digits, then eight decimals with "," between
  // groups of three integer digits (1234.5 gives 1,234.50000000).
  static std::string N8(float value);
  // "F5", "F4": fixed decimals, no grouping.
  static std::string Fixed(float value, int decimals);
  // The shortest general form with up to seven significant digits (10 gives 10, 0.5 gives 0.5).
  static std::string General(float value);
};
