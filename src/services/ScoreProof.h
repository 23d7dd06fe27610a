#pragma once
// A board score the cloud service signs for a player from what it recorded itself, so that the
// backend keeps only scores the service decided: "<expiry in unix seconds>.<HMAC-SHA-256 of
// "score|player|board|hero|score|expiry", 64 hex digits>", under the player proof's key (PlayerProof).
// The hero is the backend's hero id as text, empty for a board without heroes.
#include <cstdint>
#include <string>

class ScoreProof {
 public:
  static std::string Sign(const std::string& key, const std::string& playerId, const std::string& board,
                          const std::string& heroId, int64_t score, int64_t expiresUnixSeconds);
  // True when `proof` was signed with `key` for exactly this player, board, hero and score and has
  // not expired at `nowUnixSeconds`.
  static bool Verify(const std::string& key, const std::string& proof, const std::string& playerId,
                     const std::string& board, const std::string& heroId, int64_t score, int64_t nowUnixSeconds);
};
