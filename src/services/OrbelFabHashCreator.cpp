/*
 * Turns form fields into one hash text and holds the string steps behind it. CreateHash draws a
 * salt, has each field cut to its first units by GetFirst, digests the joined whole and puts the
 * salt at the end of the result, so a receiver can repeat the digest. Next is the UTF-8 reader
 * under GetFirst and decides how many units a character costs. g_mutex guards the shared state:
 * the fixed salt and the generator.
 */
#include "services/OrbelFabHashCreator.h"

#include <mutex>
#include <random>

#include "platform/http/Sha256.h"

namespace {
constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::mutex g_mutex;
std::optional<std::string> g_fixedSalt;

// Seeded from the system, so no two runs repeat their salts.
std::mt19937& Generator() {
  // Built once, on the first draw. Each draw changes its state, so callers hold g_mutex, as
  // RandomString does.
  static std::mt19937 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937(seed);
  }();
  return generator;
}

// One code point from UTF-8 at `i`; a malformed byte counts as one unit, U+FFFD.
struct CodePoint {
  size_t Bytes;
  int Units;
  bool Malformed;
};

CodePoint Next(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  auto continuation = [&](size_t n) {
    for (size_t k = 1; k <= n; ++k)
      if (i + k >= s.size() || (b(i + k) & 0xC0) != 0x80) return false;
    return true;
  };
  if (c < 0x80) return {1, 1, false};
  if (c >= 0xC2 && c <= 0xDF && continuation(1)) return {2, 1, false};
  if (c >= 0xE0 && c <= 0xEF && continuation(2)) {
    const unsigned cp = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    // Overlong forms and surrogates fall through to the malformed return: ED A0 80 decodes to
    // 0xD800, so each of its three bytes becomes its own U+FFFD.
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return {3, 1, false};
  }
  if (c >= 0xF0 && c <= 0xF4 && continuation(3)) {
    const unsigned cp = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
    if (cp >= 0x10000 && cp <= 0x10FFFF) return {4, 2, false};
  }
  return {1, 1, true};
}

constexpr const char* kReplacement = "\xEF\xBF\xBD";
}  // namespace

std::string OrbelFabHashCreator::CreateHash(const std::vector<std::string>& fields, int length) {
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) joined += ',';
    joined += fields[i];
  }
  const std::string salt = RandomString(length);
  // No comma stands between the three parts: fields "ab" and "c" with salt S hash the text
  // "ab,cSab,c".
  const std::string preImage = joined + salt + GetFirstTenCharactersOfArray(fields, length);
  return ComputeSha256Hash(preImage) + salt;
}

std::string OrbelFabHashCreator::RandomString(int length) {
  std::lock_guard lock(g_mutex);
  if (g_fixedSalt) return *g_fixedSalt;
  // sizeof counts the closing NUL: 63 - 2 = 61, the index of 'Z'.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kAlphabet) - 2);
  std::string salt;
  for (int i = 0; i < length; ++i) salt += kAlphabet[pick(Generator())];
  return salt;
}

std::string OrbelFabHashCreator::GetFirstTenCharactersOfArray(const std::vector<std::string>& fields, int length) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += GetFirst(fields[i], length);
  }
  return out;
}

std::string OrbelFabHashCreator::GetFirst(const std::string& source, int tailLength) {
  std::string out;
  int units = 0;
  for (size_t i = 0; i < source.size();) {
    const CodePoint cp = Next(source, i);
    if (units + cp.Units > tailLength) {
      // With tailLength 10 and 9 units taken, a two-unit character would make 11, so the marker
      // fills the one unit left. With 10 taken, nothing is added.
      if (units < tailLength) out += kReplacement;  // the first half of a pair, alone
      return out;
    }
    if (cp.Malformed)
      out += kReplacement;
    else
      out.append(source, i, cp.Bytes);
    units += cp.Units;
    i += cp.Bytes;
  }
  return out;
}

std::string OrbelFabHashCreator::ComputeSha256Hash(const std::string& rawData) {
  return http::Sha256::HexDigest(rawData);
}

void OrbelFabHashCreator::SetSaltForTesting(std::optional<std::string> salt) {
  std::lock_guard lock(g_mutex);
  g_fixedSalt = std::move(salt);
}
