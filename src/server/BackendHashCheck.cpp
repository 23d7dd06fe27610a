/*
 * Checks a 74-character hash made of 64 lowercase hex digits followed by 10 alphanumeric salt
 * characters. Check tests that form first, then recomputes the SHA-256 digest over the joined
 * fields, the salt and the joined field prefixes. Prefixes are measured in UTF-16 units, so each
 * field passes from UTF-8 to UTF-16, is cut, and is converted back.
 */
#include "server/BackendHashCheck.h"

#include "platform/http/Sha256.h"

namespace {
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else {
      // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
      // multi-byte sequence.
      const size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      bool ok = need > 0 && i + need <= s.size();
      char32_t v = need == 2 ? (c & 0x1F) : need == 3 ? (c & 0x0F) : (c & 0x07);
      for (size_t k = 1; ok && k < need; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        ok = (d & 0xC0) == 0x80;
        v = (v << 6) | (d & 0x3F);
      }
      // The smallest code point that needs this length, so overlong forms are refused. On refusal
      // n stays 1 and decoding resumes at the next byte.
      const char32_t least = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
      if (ok && v >= least && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
        n = need;
      }
    }
    if (cp >= 0x10000) {
      // Code points above U+FFFF take two units: U+1F600 leaves 0xF600, which splits into 0xD83D
      // and 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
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

std::string ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    // A high and a low surrogate join into one code point, and the extra step skips the second
    // unit. A surrogate without its partner becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsSaltCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::string BackendHashCheck::Utf16Prefix(const std::string& text, size_t units) {
  std::u16string wide = ToUtf16(text);
  // The cut may split a surrogate pair; the half left at the end then comes back as U+FFFD.
  if (wide.size() > units) wide.resize(units);
  return ToUtf8(wide);
}

BackendHashCheck::Result BackendHashCheck::Check(const std::string& hash, const std::vector<std::string>& fields) {
  if (hash.size() != 74) return Result::BadForm;
  for (size_t i = 0; i < 64; ++i)
    if (!IsLowerHex(hash[i])) return Result::BadForm;
  for (size_t i = 64; i < 74; ++i)
    if (!IsSaltCharacter(hash[i])) return Result::BadForm;
  // Fields "ab" and "cdefghijklmnop" give "ab,cdefghijklmnop" and "ab,cdefghijkl". Field order
  // matters, and an empty field still keeps its comma.
  std::string joined, prefixes;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) {
      joined += ',';
      prefixes += ',';
    }
    joined += fields[i];
    prefixes += Utf16Prefix(fields[i], 10);
  }
  // The full fields enter as their original bytes; only the prefixes went through the conversion.
  // The salt stands between the two without separators.
  const std::string digest = http::Sha256::HexDigest(joined + hash.substr(64) + prefixes);
  return digest == hash.substr(0, 64) ? Result::Ok : Result::Mismatch;
}
