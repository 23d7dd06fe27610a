/*
 * Turns floats into display texts, rounding to seven significant digits for the grouped and
 * general forms and putting zero in place of non-finite values in N8 and Fixed.
 */
#include "wallet/WalletNumberText.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/Numbers.h"

std::string WalletNumberText::N8(float value) {
  if (!std::isfinite(value)) return engine::FormatNumber(0.0, 8);
  // The round trip through text drops the digits a float cannot hold: 0.1f widened to double is
  // about 0.1000000015 and comes back as 0.1.
  double reduced = std::strtod(fmt::format("{:.7g}", static_cast<double>(value)).c_str(), nullptr);
  // The sign stays out of the grouping and is put back at the end; otherwise -123 would count as
  // four characters and become -,123.
  std::string fixed = engine::FormatNumber(std::fabs(reduced), 8);
  size_t point = fixed.find('.');
  std::string whole = fixed.substr(0, point);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return (reduced < 0 ? "-" : "") + grouped + fixed.substr(point);
}

std::string WalletNumberText::Fixed(float value, int decimals) {
  return engine::FormatNumber(std::isfinite(value) ? value : 0.0f, decimals);
}

std::string WalletNumberText::General(float value) { return fmt::format("{:.7g}", static_cast<double>(value)); }
