#pragma once
// The backend's base URL and request paths. The base URL is the setting "backend.url" (scheme, host
// and a trailing "/"; "/" is added when missing); every request goes to the base URL and its path.
#include <string>

class OrbelFabEndPointsSettings {
 public:
  static constexpr const char* UrlSettingKey = "backend.url";

  static constexpr const char* SERVER_TOKEN_URI = "oauth/token";
  static constexpr const char* GUEST_LOGIN_URI = "api/v1/login";
  static constexpr const char* GOOGLE_LOGIN_URI = "api/v1/login";  // unused: the Google login posts to create
  static constexpr const char* CREATE_USER_URI = "api/v1/user/create";
  static inline std::string LEADERBOARD_REQUEST_URI = "api/v1/score/getHighScoresByTournament?page=";
  static constexpr const char* LEADERBOARD_USER_REQUEST_URI = "api/v1/score/getHighScoreByTournamentAndUser";
  static constexpr const char* UPDATE_PLAYER_STATISTICS_REQUEST_URI = "api/v1/score/create";
  static constexpr const char* CREATE_PLAYER_SCORE = "api/v1/score/createWithHero";

  // The base URL; empty when the deployment set none.
  std::string PROD_ENV() const;

  std::string ServerTokenUri() const { return PROD_ENV() + SERVER_TOKEN_URI; }
  std::string GuestLoginUri() const { return PROD_ENV() + GUEST_LOGIN_URI; }
  std::string GoogleLoginUri() const { return PROD_ENV() + GOOGLE_LOGIN_URI; }
  std::string CreateUserUri() const { return PROD_ENV() + CREATE_USER_URI; }
  // Followed by the page number by the caller.
  std::string LeaderboardRequestUri() const { return PROD_ENV() + LEADERBOARD_REQUEST_URI; }
  std::string LeaderboardUserRequestUri() const { return PROD_ENV() + LEADERBOARD_USER_REQUEST_URI; }
  std::string UpdatePlayerStatisticsRequestUri() const { return PROD_ENV() + UPDATE_PLAYER_STATISTICS_REQUEST_URI; }
  std::string CreatePlayerScore() const { return PROD_ENV() + CREATE_PLAYER_SCORE; }
};
