#pragma once
// The one rule for a display name the player types (the profile's rename and the tutorial's name
// step): the name is shown to other players, so it is plain text, valid UTF-8 and short.
#include <string>

class PlayerNameRule {
 public:
  static constexpr size_t MaxCodePoints = 12;
  // The name to store for what was typed: invalid UTF-8 sequences dropped, control characters and
  // markup tags ("<...>", and any lone '<' or '>') removed, spaces trimmed at both ends, cut to
  // MaxCodePoints code points. Nothing left keeps `stored`.
  static std::string Clean(const std::string& typed, const std::string& stored);
};
