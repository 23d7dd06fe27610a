// backend-server's own rules, through raw posts: it authorises by the bearer token, binds a server
// token to the first player who uses it, lets creation and score posts act only for the token's
// player, and checks every hash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "services/OrbelFabHashCreator.h"
#include "services/ScoreProof.h"
#include "tests/services/BackendTestFixture.h"

namespace {

// Drives the backend over HTTP with hand-built forms, so that each refusal can be told by its
// status code. ServerToken trades the service credentials for a bearer token, Guest spends that
// token on a player login, and Field takes a value such as the user token out of the reply for the
// next post. The tests follow that chain in order, because a login needs a server token and a
// score post needs the user token the login returned. The base fixture starts the backend process
// in SetUp and stops it in TearDown, so bindings are made within one test.
class BackendServerTest : public backendtest::BackendFixture {
 protected:
  std::string ServerToken() {
    auto r = Post("/oauth/token",
                  {{"client_id", ClientId},
                   {"client_secret", ClientSecret},
                   {"grant_type", "password"},
                   {"username", UserName},
                   {"password", Password},
                   {"scope", ""}},
                  "");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a refusal the caller gets an empty token.
    EXPECT_EQ(r.Status, 200) << r.Body;
    return engine::json::Parse(r.Body).value_or(engine::Json::object()).value("access_token", "");
  }
  // Hash and proof are both made for the same player, so a refused login in these tests comes down
  // to the token.
  http::HttpResponse Guest(const std::string& token, const std::string& player) {
    return Post("/api/v1/login",
                {{"client_id", ClientId},
                 {"custom_id", player},
                 {"hash", OrbelFabHashCreator::CreateHash({ClientSecret, player}, 10)},
                 {"player_proof", Proof(player)}},
                token);
  }
  // A body that does not parse and a key that is absent both give an empty string, so callers
  // check for empty before relying on it.
  static std::string Field(const http::HttpResponse& r, const char* key) {
    return engine::json::Parse(r.Body).value_or(engine::Json::object()).value(key, "");
  }
};

TEST_F(BackendServerTest, TheServiceAccountMustMatch) {
  const struct {
    const char* Field;
    const char* Value;
  } wrong[] = {{"client_secret", "guess"}, {"password", "guess"}, {"client_id", "other"}, {"username", "x@y.z"}};
  for (const auto& w : wrong) {
    // The form is rebuilt on each pass, so exactly one field is wrong: the first pass posts
    // client_secret "guess" with the other five fields right.
    http::FormFields form = {{"client_id", ClientId}, {"client_secret", ClientSecret}, {"grant_type", "password"},
                             {"username", UserName},  {"password", Password},          {"scope", ""}};
    for (auto& [k, v] : form)
      if (k == w.Field) v = w.Value;
    EXPECT_EQ(Post("/oauth/token", form, "").Status, 401) << w.Field;
  }
  EXPECT_FALSE(ServerToken().empty());
}

TEST_F(BackendServerTest, AServerTokenBelongsToTheFirstPlayerWhoLogsInWithIt) {
  const std::string token = ServerToken();
  // Post still sends the Authorization header here, as "Bearer " with nothing after it.
  EXPECT_EQ(Guest("", "player-a").Status, 401) << "no token";
  EXPECT_EQ(Guest("not-a-token", "player-a").Status, 401);
  auto a = Guest(token, "player-a");
  ASSERT_EQ(a.Status, 200) << a.Body;
  EXPECT_EQ(Field(a, "qx_id"), "player-a");
  // The hash and proof are valid for player-b, so this is 403 for a known token that is already
  // bound, not the 401 of an unknown one.
  EXPECT_EQ(Guest(token, "player-b").Status, 403);
  auto create = [&](const std::string& player) {
    return Post("/api/v1/user/create",
                {{"qx_id", player},
                 {"email", ""},
                 {"pay_id", ""},
                 {"hash", OrbelFabHashCreator::CreateHash({player, "", ""}, 10)},
                 {"player_proof", Proof(player)}},
                token);
  };
  EXPECT_EQ(create("player-b").Status, 403);
  EXPECT_EQ(create("player-a").Status, 200);
  // A user token is not a server token.
  EXPECT_EQ(Guest(Field(a, "token"), "player-a").Status, 401);
  // A fresh server token serves the next player.
  EXPECT_EQ(Guest(ServerToken(), "player-b").Status, 200);
}

TEST_F(BackendServerTest, ScorePostsActOnlyForTheTokensPlayerAndHashesAreChecked) {
  const std::string userToken = Field(Guest(ServerToken(), "player-a"), "token");
  ASSERT_FALSE(userToken.empty());
  // Each post carries the service's signature of what it posts (the signature's own rules are
  // LeaderboardScoreTest's).
  const int64_t expires =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
      300;
  // The score and the text that is hashed are separate arguments, so a case can break the hash
  // while the signature still covers the posted score. For "ten", atoll gives 0 and the signature
  // is over 0.
  auto post = [&](const std::string& player, const std::string& score, const std::string& board,
                  const std::string& hashedScore) {
    return Post("/api/v1/score/create",
                {{"qx_id", player},
                 {"score", score},
                 {"tournament_name", board},
                 {"hash", OrbelFabHashCreator::CreateHash({player, hashedScore, board}, 10)},
                 {"score_proof", ScoreProof::Sign(ProofKey, player, board, "", std::atoll(score.c_str()), expires)}},
                userToken);
  };
  // The board decides how strict the hash is: 10 hashed as 11 is refused on test_leaderboard,
  // while 122 hashed as 123 passes on CashLeaderboard. The "ten" row hashes its own text, so its
  // 422 is about the number.
  const struct {
    const char* What;
    std::string Player, Score, Board, Hashed;
    int Status;
  } cases[] = {
      {"own score", "player-a", "10", "test_leaderboard", "10", 200},
      {"another player's", "player-b", "10", "test_leaderboard", "10", 403},
      {"a hash over other text", "player-a", "10", "test_leaderboard", "11", 400},
      {"a cash post hashing its float text", "player-a", "122", "CashLeaderboard", "123", 200},
      {"a score that is not a number", "player-a", "ten", "test_leaderboard", "ten", 422},
  };
  for (const auto& c : cases) EXPECT_EQ(post(c.Player, c.Score, c.Board, c.Hashed).Status, c.Status) << c.What;
  auto bad = Post("/api/v1/score/create",
                  {{"qx_id", "player-a"}, {"score", "1"}, {"tournament_name", "test_leaderboard"}, {"hash", "abc"}},
                  userToken);
  EXPECT_EQ(bad.Status, 400) << "a hash of the wrong form";
}

}  // namespace
