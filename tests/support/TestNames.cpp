/*
 * Turns free text into a test name in one pass over its characters.
 */
#include "tests/support/TestNames.h"

#include <cctype>

namespace testsupport {

std::string TestName(std::string_view text) {
  std::string out;
  bool gap = false;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      // Written just ahead of a kept character, so "a, b!" gives "a_b" with nothing trailing.
      if (gap && !out.empty()) out += '_';
      out += static_cast<char>(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return out.empty() ? "Unnamed" : out;
}

}  // namespace testsupport
