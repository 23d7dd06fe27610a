/*
 * Turns typed text into a name fit to store in three steps: the bytes are decoded to code points,
 * those are filtered, trimmed and cut, and the rest is encoded again. Working on code points keeps
 * the cut from splitting a multi-byte character.
 */
#include "frontend/PlayerNameRule.h"

#include <cstdint>
#include <vector>

namespace {

// The code points of the valid sequences of `text`; a malformed or overlong sequence is skipped.
std::vector<char32_t> Decode(const std::string& text) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    int length = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits. 0xC0 and 0xC1 could only start overlong
    // forms and 0xF5 upwards would pass 0x10FFFF, so they are skipped like stray continuation
    // bytes.
    if (b < 0x80) {
      length = 1;
      cp = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
    } else {
      ++i;
      continue;
    }
    // This bound also guards the loop, which must not read past the end of a truncated sequence.
    bool valid = i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto c = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (!valid || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Only the lead byte is skipped, so a good character right after a broken sequence survives:
      // E2 41 gives "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

// Expects a code point that Decode let through. Example: 0xE9 takes the two-byte branch and
// becomes C3 A9.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Line separators, direction overrides and the byte order mark count as controls too, since they
// could break or reorder the text around a name.
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

bool IsSpace(char32_t cp) { return cp == U' ' || cp == 0xA0 || cp == 0x3000; }

}  // namespace

std::string PlayerNameRule::Clean(const std::string& typed, const std::string& stored) {
  std::vector<char32_t> points = Decode(typed);
  std::vector<char32_t> kept;
  for (size_t i = 0; i < points.size(); ++i) {
    const char32_t cp = points[i];
    if (cp == U'<') {
      // A tag is dropped whole; a '<' that opens none is dropped alone.
      size_t close = i + 1;
      while (close < points.size() && points[close] != U'>' && points[close] != U'<') ++close;
      // The scan also stops at the next '<', so "a<b<i>c" loses the first '<' alone, then the
      // whole "<i>", and gives "abc".
      if (close < points.size() && points[close] == U'>') i = close;
      continue;
    }
    if (cp == U'>' || IsControl(cp)) continue;
    kept.push_back(cp);
  }
  size_t begin = 0, end = kept.size();
  while (begin < end && IsSpace(kept[begin])) ++begin;
  while (end > begin && IsSpace(kept[end - 1])) --end;
  // The cut can leave a space at the new end, hence the second trim: eleven letters, a space and a
  // letter are cut to 12 points and end as 11.
  if (end - begin > MaxCodePoints) end = begin + MaxCodePoints;
  while (end > begin && IsSpace(kept[end - 1])) --end;
  if (begin == end) return stored;
  std::string out;
  for (size_t i = begin; i < end; ++i) Encode(kept[i], out);
  return out;
}
