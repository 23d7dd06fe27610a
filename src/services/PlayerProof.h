#pragma once
// A token the cloud service signs for a player id, so that the backend can tell a caller is that
// player without the game holding any secret of its own: "<player id>.<expiry in unix seconds>.<HMAC-
// SHA-256 of the first two parts, 64 hex digits>". The key is a setting of the service
// ("cloud.playerProofKey") and of the backend ("backend.playerProofKey"), never the game's.
#include <cstdint>
#include <string>

class PlayerProof {
 public:
  static std::string Sign(const std::string& key, const std::string& playerId, int64_t expiresUnixSeconds);
  // True when `proof` names `playerId`, is signed with `key` and has not expired at `nowUnixSeconds`.
  static bool Verify(const std::string& key, const std::string& proof, const std::string& playerId,
                     int64_t nowUnixSeconds);
  static std::string HmacSha256Hex(const std::string& key, const std::string& message);

  static constexpr const char* ServiceKeySetting = "cloud.playerProofKey";
  static constexpr const char* BackendKeySetting = "backend.playerProofKey";
  static constexpr int64_t LifetimeSeconds = 300;
};
