#pragma once
#include <string>
#include <string_view>

namespace net {

// At most maxCodePoints characters of text, never cut inside a character. Malformed sequences
// become U+FFFD, each counting as one character.
std::string TruncateUtf8(std::string_view text, int maxCodePoints);
int CountCodePoints(std::string_view text);

}  // namespace net
