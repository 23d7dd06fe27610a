/*
 * Both public functions step through the text with SequenceLength, moving on by a whole
 * well-formed sequence or by one byte where it answers 0. They therefore agree on what counts as
 * one character. Neither fails on malformed input.
 */
#include "platform/net/Utf8.h"

#include <cstdint>

namespace net {
namespace {
// Length of the well-formed sequence at text[i], or 0 when it is malformed.
size_t SequenceLength(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n;
  uint32_t cp;
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is not read past it.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
}  // namespace

std::string TruncateUtf8(std::string_view text, int maxCodePoints) {
  std::string out;
  out.reserve(text.size() < 128 ? text.size() : 128);
  int count = 0;
  size_t i = 0;
  while (i < text.size() && count < maxCodePoints) {
    size_t n = SequenceLength(text, i);
    if (n == 0) {
      out.append(kReplacement);
      // Only one byte is skipped, so a valid character right after a bad byte survives. A trailing
      // E2 82 becomes two replacements.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
    ++count;
  }
  return out;
}

int CountCodePoints(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    size_t n = SequenceLength(text, i);
    i += n == 0 ? 1 : n;
  }
  return count;
}

}  // namespace net
