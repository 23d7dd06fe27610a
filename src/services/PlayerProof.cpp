/*
 * Signs and checks short-lived player proofs with an HMAC built on the platform's SHA-256. Sign
 * and Verify must agree on the text that is hashed: everything before the last dot.
 */
#include "services/PlayerProof.h"

#include <array>

#include "platform/http/Sha256.h"

std::string PlayerProof::HmacSha256Hex(const std::string& key, const std::string& message) {
  constexpr size_t kBlock = 64;
  std::string k = key;
  // HMAC needs a key of exactly one block: a longer one is replaced by its 32-byte digest, and
  // either kind is then filled up with zero bytes.
  if (k.size() > kBlock) {
    auto d = http::Sha256::Hash(k);
    k.assign(d.begin(), d.end());
  }
  k.resize(kBlock, '\0');
  std::string inner(kBlock, '\0'), outer(kBlock, '\0');
  for (size_t i = 0; i < kBlock; ++i) {
    inner[i] = static_cast<char>(k[i] ^ 0x36);
    outer[i] = static_cast<char>(k[i] ^ 0x5c);
  }
  auto innerDigest = http::Sha256::Hash(inner + message);
  return http::Sha256::HexDigest(outer + std::string(innerDigest.begin(), innerDigest.end()));
}

std::string PlayerProof::Sign(const std::string& key, const std::string& playerId, int64_t expiresUnixSeconds) {
  std::string body = playerId + "." + std::to_string(expiresUnixSeconds);
  return body + "." + HmacSha256Hex(key, body);
}

bool PlayerProof::Verify(const std::string& key, const std::string& proof, const std::string& playerId,
                         int64_t nowUnixSeconds) {
  if (key.empty() || playerId.empty() || proof.size() > 512) return false;
  // Split from the right, so the player id may itself hold dots: in a.b.1000.<mac> the dots found
  // are at 8 and 3, and 3 is the length of a.b.
  size_t mac = proof.rfind('.');
  if (mac == std::string::npos || mac == 0) return false;
  size_t expiry = proof.rfind('.', mac - 1);
  if (expiry == std::string::npos || proof.compare(0, expiry, playerId) != 0 || expiry != playerId.size()) return false;
  std::string expiresText = proof.substr(expiry + 1, mac - expiry - 1);
  // Digits only and at most 12 of them, so stoll below can neither throw nor overflow.
  if (expiresText.empty() || expiresText.size() > 12 ||
      expiresText.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // The expiry second itself still counts: 1000 passes at 1000 and fails at 1001.
  if (std::stoll(expiresText) < nowUnixSeconds) return false;
  std::string expected = HmacSha256Hex(key, proof.substr(0, mac)), given = proof.substr(mac + 1);
  if (given.size() != expected.size()) return false;
  // Compared without stopping at the first difference.
  unsigned char diff = 0;
  for (size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return diff == 0;
}
