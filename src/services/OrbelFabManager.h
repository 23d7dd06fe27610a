#pragma once
// The game's client of its REST backend: after the records load, a server token, then the Google or
// guest login, then the user creation; leaderboard pages held per board kind; score posts. Requests
// are form posts with a salted hash, answered on the main thread; a backend that is down, slow
// (setting "backend.timeoutSeconds") or answers garbage ends its request with one log line and the
// request's null event, and the game goes on. Tokens live only in the protected preferences.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpResponse.h"
#include "services/OrbelFabEndPointsSettings.h"
#include "services/OrbelFabResponses.h"
#include "services/OrbelFabSharedSettings.h"

namespace sdk {
struct GoogleUser;
}

class OrbelFabManager : public engine::Component, public engine::Singleton<OrbelFabManager> {
 public:
  enum class TokenType { Server = 0, User = 1, None = 3 };

  static constexpr const char* TimeoutSettingKey = "backend.timeoutSeconds";
  static constexpr double DefaultTimeoutSeconds = 15;

  // The token reply, or null on any failure.
  static inline engine::Event<const OrbelFab::OAuthServerResponse*> OnServerAuthResulted;
  // A login or user-creation reply, or null on a failure.
  static inline engine::Event<const OrbelFab::LoginResponse*> OnLoginUserResulted;
  // The user creation ended (success or error).
  static inline engine::Event<> OnCreateUserResulted;
  // A fetched page, or null on a failure.
  static inline engine::Event<const OrbelFab::GetLeaderboardResponse*> OnGetLeaderboardResulted;
  // A page of the trophy board ("test_leaderboard" through GetTrophyLeaderboard), or null on a failure.
  static inline engine::Event<const OrbelFab::GetLeaderboardResponse*> OnTrophyLeaderboardResulted;
  // A score post's reply body, or null on a failure (also when the cloud service signed no score).
  static inline engine::Event<const std::string*> OnSetLeaderboardResulted;

  bool IsInited = false;
  bool IsSettingLeaderboard = false;
  // Score posts not yet answered; counted down before each post's result is raised.
  int PostsOut = 0;

  // Held pages, null until their first fetch. The season and all-time pages are two copies of one
  // reply, so a hero post raises the player's row once in each.
  std::shared_ptr<OrbelFab::GetLeaderboardResponse> GetLeaderboardResponse;
  std::shared_ptr<OrbelFab::GetLeaderboardResponse> CashResponse;
  std::shared_ptr<OrbelFab::GetLeaderboardResponse> SeasonResponse;
  std::shared_ptr<OrbelFab::GetLeaderboardResponse> AllTimeResponse;
  std::shared_ptr<OrbelFab::GetLeaderboardResponse> TrophyResponse;

  // Login chain.
  void OnCloudDataLoaded();
  void ServerLogin();
  void OnServerAuthCompleted(const OrbelFab::OAuthServerResponse* reply);
  void LoginUser();
  void GoogleSignResulted(const sdk::GoogleUser* user);
  void LoginWithGoogleAccount(const sdk::GoogleUser* user);
  void CreateUser();
  void SetOrbelFabLoginData(const OrbelFab::LoginResponse& reply);

  // Leaderboards.
  void GetLeaderboard(int page, const std::string& name);
  void GetSeasonLeaderboard(int page, const std::string& name);
  void GetCashLeaderboard(int page, const std::string& name);
  void GetHeroLeaderboard(int page, const std::string& name, const std::string& heroId);
  void GetTrophyLeaderboard(int page, const std::string& name);
  // Score posts carry the score the cloud service signs from its own records ("leaderboardScore");
  // the score given is the one the screens show, logged when the service's differs.
  void SetLeaderboard(int score, const std::string& name);
  void SetHeroLeaderboard(int heroId, const std::string& name, int score);
  void SetCashLeaderboard(float cash, const std::string& name);
  // Boards: 0 all-time, 1 season, 2 cash.
  void UpdatePlayerLeaderboardResponseRow(int boardId, int amount);

  // The cash post's score and hashed text for a dollar amount: v = cash x 10000 in single precision,
  // the score v truncated and saturated to 32 bits, the text v's general 7-digit form.
  static int CashScore(float cash);
  static std::string CashHashText(float cash);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class PageKind { Generic, Cash, Hero, Trophy };
  struct Reply {
    http::HttpResponse Response;
    bool Error = false;  // no reply, an HTTP error status, or a URL the client may not use
    std::string ErrorText;
  };

  engine::Task<Reply> Exchange(std::string url, http::FormFields form, TokenType tokenType);
  void LogError(const std::string& action, const Reply& reply) const;
  void LogFailure(const std::string& action, const std::string& body) const;

  engine::Routine ServerLoginRoutine();
  // The cloud service's proof that this is the signed-in player, for the backend's login and
  // user creation ("player_proof" beside their fields); empty when the service gave none.
  engine::Task<std::string> PlayerProofFromCloud();
  engine::Routine GuestLoginRoutine();
  engine::Routine GoogleLoginRoutine(std::string serverAuthCode);
  engine::Routine CreateUserRoutine();
  void LoginSucceeded(const OrbelFab::LoginResponse& reply);
  engine::Routine PageRoutine(int page, std::string name, std::string heroId, PageKind kind);
  struct SignedScore {
    int64_t Score = 0;
    std::string Proof;
  };
  engine::Task<std::optional<SignedScore>> ScoreFromCloud(std::string board, std::string heroId);
  engine::Routine PostScoreRoutine(std::string board, std::string heroId, int64_t shown, std::string url);

  OrbelFabSharedSettings _orbelFabSharedSettings;
  OrbelFabEndPointsSettings _orbelFabEndPointsSettings;
  engine::Subscriptions _subscriptions;
};
