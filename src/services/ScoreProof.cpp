/*
 * Makes and checks a keyed, expiring proof of a score. Sign and Verify build the same statement
 * and run it through PlayerProof::HmacSha256Hex, so a proof matches only when the player, board,
 * hero, score and expiry all agree. The expiry also travels in front of the digest, since Verify
 * needs it to rebuild the statement.
 */
#include "services/ScoreProof.h"

#include "services/PlayerProof.h"

namespace {

std::string Statement(const std::string& playerId, const std::string& board, const std::string& heroId, int64_t score,
                      const std::string& expires) {
  // Fields are joined by a character none of them may hold, so two statements never read alike.
  return "score|" + playerId + "|" + board + "|" + heroId + "|" + std::to_string(score) + "|" + expires;
}

bool Clean(const std::string& field) { return field.find('|') == std::string::npos; }

}  // namespace

std::string ScoreProof::Sign(const std::string& key, const std::string& playerId, const std::string& board,
                             const std::string& heroId, int64_t score, int64_t expiresUnixSeconds) {
  const std::string expires = std::to_string(expiresUnixSeconds);
  return expires + "." + PlayerProof::HmacSha256Hex(key, Statement(playerId, board, heroId, score, expires));
}

bool ScoreProof::Verify(const std::string& key, const std::string& proof, const std::string& playerId,
                        const std::string& board, const std::string& heroId, int64_t score, int64_t nowUnixSeconds) {
  // An empty heroId is let through, because a board without heroes is signed with one.
  if (key.empty() || playerId.empty() || board.empty() || proof.size() > 128) return false;
  if (!Clean(playerId) || !Clean(board) || !Clean(heroId)) return false;
  const size_t dot = proof.find('.');
  // At most 12 characters may precede the dot, so std::stoll below cannot overflow; an empty
  // expiry would make it throw.
  if (dot == std::string::npos || dot == 0 || dot > 12) return false;
  const std::string expires = proof.substr(0, dot);
  if (expires.find_first_not_of("0123456789") != std::string::npos) return false;
  // The proof still holds in the second it names: an expiry of 1000 passes at 1000 and fails at
  // 1001.
  if (std::stoll(expires) < nowUnixSeconds) return false;
  const std::string expected = PlayerProof::HmacSha256Hex(key, Statement(playerId, board, heroId, score, expires));
  const std::string given = proof.substr(dot + 1);
  if (given.size() != expected.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered over the whole digest without an early exit, so the time taken does
  // not tell how many leading characters matched.
  for (size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return diff == 0;
}
