#pragma once
// The backend's reply records. Fields are filled by their JSON key; unknown keys are ignored and a
// missing (or null) key leaves the default. A key of the wrong type makes the whole reply unreadable.
#include <cstdint>
#include <string>
#include <vector>

namespace OrbelFab {

struct OAuthServerResponse {
  std::string TokenType;     // "token_type"
  float ExpiresIn = 0;       // "expires_in"
  std::string AccessToken;   // "access_token"
  std::string RefreshToken;  // "refresh_token"
  std::string EndsAt;        // "EndsAt"; nothing reads it
};

struct LoginResponse {
  std::string Email;             // "email"
  std::string OrbelFabId;        // "qx_id"
  std::string DisplayName;       // "display_name"
  bool IsGuest = false;          // "is_guest"
  bool IsNewlyCreated = false;   // "is_newly_created"
  std::string Token;             // "token"
  bool IsAlreadyLinked = false;  // "already_linked"
  bool IsVerified = false;       // "is_verified"
  std::string EndsAt;            // "EndsAt"; nothing reads it
};

// The owner of a leaderboard row; a value, never null.
struct LeaderboardUserResponse {
  std::string QXId;         // "qx_id"
  std::string DisplayName;  // "name": another player's text, shown as plain text only
  int32_t AvatarId = 0;     // "avatar_id"
  bool IsVerified = false;  // "is_verified"
};

struct LeaderboardResponseRow {
  std::string QXId;                      // "qx_id"
  int32_t MaxScore = 0;                  // "max_score"
  LeaderboardUserResponse UserResponse;  // "user"
  int32_t Rank = 0;                      // "rank"
};

struct GetLeaderboardResponse {
  int32_t CurrentPage = 0;                   // "current_page"
  int32_t ItemCount = 0;                     // "item_count"
  int32_t TotalPage = 0;                     // "total_page"
  int32_t TotalItem = 0;                     // "total_item"
  std::vector<LeaderboardResponseRow> Data;  // "data"
  bool HasData = false;                      // "data" was present (a page without a row array)
};

// Reads a reply body; false with the reason when it is not JSON, not an object or a key has the
// wrong type.
bool ReadReply(const std::string& body, OAuthServerResponse& out, std::string& error);
bool ReadReply(const std::string& body, LoginResponse& out, std::string& error);
bool ReadReply(const std::string& body, GetLeaderboardResponse& out, std::string& error);

}  // namespace OrbelFab
