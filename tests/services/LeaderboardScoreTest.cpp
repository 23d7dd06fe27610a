// Board scores are the cloud service's: "leaderboardScore" reads them from what the service granted
// and signs them, and the real backend-server program keeps a posted score only with that signature
// for the same player, board, hero and score.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "../records/RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "services/OrbelFabHashCreator.h"
#include "services/PlayerProof.h"
#include "services/ScoreProof.h"
#include "tests/services/BackendTestFixture.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

// Covers the signed score proof at three levels. Table rows check the proof alone by signing one
// statement and verifying it against changed fields, keys and times. A second fixture asks the
// cloud function "leaderboardScore" for scores and verifies the proof that comes back. The last
// fixture posts scores to the backend, first an honest one and then a forged one, and reads the
// board again to see that it did not move. This key signs and verifies in the first two groups,
// while the backend tests take theirs from the fixture.
constexpr const char* kKey = "score-test-key";

// Whole seconds since the epoch. Expiry times are made by adding to this and are checked against a
// later call of it, so the 300 seconds used below leave ample room for a slow run.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// ---- the proof itself ----------------------------------------------------------------------------

struct ProofCase {
  const char* Name;
  const char* Key;
  const char* Player;
  const char* Board;
  const char* Hero;
  int64_t Score;
  // Added to Now() at signing, so -5 gives a proof that had already run out when it was made.
  int64_t ExpiresIn;  // seconds from now
  bool Holds;
};

class ScoreProofRows : public ::testing::TestWithParam<ProofCase> {};

// Signed for player "p1", board "test_leaderboard", no hero, score 40; each row checks it against
// one changed field.
TEST_P(ScoreProofRows, HoldsOnlyForWhatWasSigned) {
  const ProofCase& c = GetParam();
  // Of the row, only ExpiresIn reaches the signing. The row's key, player, board, hero and score
  // go to Verify alone, so a false result comes from the difference between the two calls.
  const std::string proof = ScoreProof::Sign(kKey, "p1", "test_leaderboard", "", 40, Now() + c.ExpiresIn);
  EXPECT_EQ(ScoreProof::Verify(c.Key, proof, c.Player, c.Board, c.Hero, c.Score, Now()), c.Holds);
}

// The first row is the control: without a row that verifies, a Verify that refused everything
// would pass the table.
const ProofCase kProofCases[] = {
    {"as signed", kKey, "p1", "test_leaderboard", "", 40, 300, true},
    {"a higher score", kKey, "p1", "test_leaderboard", "", 41, 300, false},
    {"another player", kKey, "p2", "test_leaderboard", "", 40, 300, false},
    {"another board", kKey, "p1", "CashLeaderboard", "", 40, 300, false},
    {"a hero added", kKey, "p1", "test_leaderboard", "1", 40, 300, false},
    {"another key", "guessed", "p1", "test_leaderboard", "", 40, 300, false},
    {"no key", "", "p1", "test_leaderboard", "", 40, 300, false},
    {"expired", kKey, "p1", "test_leaderboard", "", 40, -5, false},
    // The fields are joined by '|': moving it between them must not make another statement true.
    {"a field boundary moved", kKey, "p1|test_leaderboard", "", "", 40, 300, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, ScoreProofRows, ::testing::ValuesIn(kProofCases), testsupport::RowName());

// Each bad string is derived from a genuine proof and checked with the right key, player, board
// and score, so its form or its altered first part is the sole reason to refuse it.
TEST(ScoreProofTest, AProofCutOrBlankHoldsNothing) {
  const std::string proof = ScoreProof::Sign(kKey, "p1", "b", "", 1, Now() + 300);
  // In order: an empty string, the part up to and including the dot, the dot with what follows it,
  // the whole proof with one character too many, and a first part swapped for a large number while
  // the rest is kept. The last one shows that the first part cannot be changed without signing
  // again.
  for (const std::string& bad : {std::string(), proof.substr(0, proof.find('.') + 1), proof.substr(proof.find('.')),
                                 proof + "0", std::string("99999999999.") + proof.substr(proof.find('.') + 1)})
    EXPECT_FALSE(ScoreProof::Verify(kKey, bad, "p1", "b", "", 1, Now())) << bad;
}

// ---- the service's scores ------------------------------------------------------------------------

class LeaderboardScoreFunctionTest : public RecordsFixture {
 protected:
  // The key is set before the services are built, and the start-up's saves are drained before a
  // test writes its own facts. A failed ASSERT in SetUp makes gtest skip the test body, so no test
  // runs on half-loaded records.
  void SetUp() override {
    RecordsFixture::SetUp();
    engine::Settings::Set(PlayerProof::ServiceKeySetting, kKey);
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
  // A heroId of 0 is left out of the arguments instead of being sent as 0, which is how a test
  // asks for a board's overall score.
  cloud::FunctionResult Score(const std::string& board, int heroId = 0) {
    engine::Json args{{"board", board}};
    if (heroId > 0) args["heroId"] = heroId;
    return Call("leaderboardScore", std::move(args));
  }
};

// The score expected for each board comes from what is granted here: 30 trophies for the two
// trophy boards, 1.2345 dollars as 12345 at ten thousand to the dollar, and level 4 for the hero.
TEST_F(LeaderboardScoreFunctionTest, EachBoardTakesTheServicesOwnFactsAndTheProofHoldsForThem) {
  EarnCounters(30, 0);
  EarnDollars(1.2345);
  // The record names the hero "0" while the request below asks for hero 1, so the ids are one
  // apart. Asking with the record's own number would drop the argument and return the overall
  // score.
  WriteRaw(CloudDataConstants::CS_PlayerCharacterData,
           engine::Json{{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", 4}, {"Token", 0}}}}}.dump());
  const struct {
    const char* Board;
    int Hero;
    int64_t Score;
  } rows[] = {
      {"test_leaderboard", 0, 30},
      {"HeroLeaderboard", 0, 30},
      {"CashLeaderboard", 0, 12345},
      {"HeroLeaderboard", 1, 4},  // the backend's id of hero 0
  };
  const std::string player = CloudAuthManager::CurrentPlayerId();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Board) + " hero " + std::to_string(row.Hero));
    auto r = Score(row.Board, row.Hero);
    ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
    // The default of -1 matches no row, so a reply without a score fails here.
    EXPECT_EQ(r.Reply.value("score", int64_t{-1}), row.Score);
    // The proof is made over the hero as text, and no hero is the empty text, not "0".
    const std::string hero = row.Hero > 0 ? std::to_string(row.Hero) : "";
    // The default "?" tells a reply that lacks heroId from one that carries it empty.
    EXPECT_EQ(r.Reply.value("heroId", "?"), hero);
    EXPECT_TRUE(ScoreProof::Verify(kKey, r.Reply.value("proof", ""), player, row.Board, hero, row.Score, Now()));
    // The same proof must fail one point higher, for example at 31 when the service signed 30.
    // This shows that the score is part of what was signed.
    EXPECT_FALSE(ScoreProof::Verify(kKey, r.Reply.value("proof", ""), player, row.Board, hero, row.Score + 1, Now()));
  }
}

// The refusals cover an unknown board, a hero without a record and a hero on the cash board, which
// has no score per hero.
TEST_F(LeaderboardScoreFunctionTest, ABoardOrHeroWithoutAScoreIsRefusedAndAnAmountSentIsIgnored) {
  EarnCounters(10, 0);
  EXPECT_EQ(Score("SomeOtherBoard").Status, 404);
  EXPECT_EQ(Score("HeroLeaderboard", 50).Status, 404);  // a hero the player does not own
  EXPECT_EQ(Score("CashLeaderboard", 1).Status, 404);
  // Called directly because Score() sends no fields beyond board and heroId. The reply must hold
  // the 10 granted above, not the 5000 sent along.
  auto forged = Call("leaderboardScore", {{"board", "test_leaderboard"}, {"score", 5000}, {"trophies", 5000}});
  ASSERT_TRUE(forged.IsSuccess());
  EXPECT_EQ(forged.Reply.value("score", int64_t{-1}), 10);
}

TEST_F(LeaderboardScoreFunctionTest, WithoutAKeyTheServiceSignsNothing) {
  // This empties the setting after SetUp has built the services and loaded the records, so the
  // missing key affects the call and not the start-up.
  engine::Settings::Set(PlayerProof::ServiceKeySetting, "");
  auto r = Score("test_leaderboard");
  EXPECT_EQ(r.Status, 503);
  // An error status alone would not be enough: a proof in the body could still be read and used.
  EXPECT_FALSE(r.Reply.contains("proof"));
}

// ---- the backend keeps only signed scores ---------------------------------------------------------

class BackendScoreTest : public backendtest::BackendFixture {
 protected:
  // A user token for `player`, as the game's chain gets it.
  std::string UserToken(const std::string& player) {
    // The first of two steps: the client's credentials buy a server token, which then authorises
    // the creation of the user.
    auto server = Post("/oauth/token",
                       {{"client_id", ClientId},
                        {"client_secret", ClientSecret},
                        {"grant_type", "password"},
                        {"username", UserName},
                        {"password", Password},
                        {"scope", ""}},
                       "");
    // A body that does not parse becomes an empty object and so an empty token. The failure then
    // shows in the caller's check of the user token.
    const std::string token =
        engine::json::Parse(server.Body).value_or(engine::Json::object()).value("access_token", "");
    // The hash covers the id, email and pay_id in that order, with the same values as the fields
    // sent, and the player proof has to be for the same player.
    auto created = Post("/api/v1/user/create",
                        {{"qx_id", player},
                         {"email", ""},
                         {"pay_id", ""},
                         {"hash", OrbelFabHashCreator::CreateHash({player, "", ""}, 10)},
                         {"player_proof", Proof(player)}},
                        token);
    return engine::json::Parse(created.Body).value_or(engine::Json::object()).value("token", "");
  }
  // The hash is computed from the very values posted, so it matches even for a forged score. A
  // refusal therefore points to the score proof and not to the hash.
  http::HttpResponse PostScore(const std::string& token, const std::string& player, int64_t score,
                               const std::string& proof) {
    // One text serves both the field and the hash. Formatting the number twice could make them
    // differ.
    const std::string text = std::to_string(score);
    return Post("/api/v1/score/create",
                {{"qx_id", player},
                 {"score", text},
                 {"tournament_name", "test_leaderboard"},
                 {"hash", OrbelFabHashCreator::CreateHash({player, text, "test_leaderboard"}, 10)},
                 {"score_proof", proof}},
                token);
  }
  // The score the board holds for `player`, -1 for none.
  int64_t Held(const std::string& player) {
    // The board is read with a new server token, so the result does not depend on the user token
    // whose posts are being tested.
    auto server = Post("/oauth/token",
                       {{"client_id", ClientId},
                        {"client_secret", ClientSecret},
                        {"grant_type", "password"},
                        {"username", UserName},
                        {"password", Password},
                        {"scope", ""}},
                       "");
    const std::string token =
        engine::json::Parse(server.Body).value_or(engine::Json::object()).value("access_token", "");
    // Just the first page is fetched, which is enough for the single player these tests put on the
    // board.
    auto page = Post(
        "/api/v1/score/getHighScoresByTournament?page=1",
        {{"tournament_name", "test_leaderboard"}, {"hash", OrbelFabHashCreator::CreateHash({"test_leaderboard"}, 10)}},
        token);
    for (const auto& row :
         engine::json::Parse(page.Body).value_or(engine::Json::object()).value("data", engine::Json()))
      if (row.value("qx_id", "") == player) return row.value("max_score", int64_t{-1});
    return -1;
  }
};

// The proof is a function because the fixture's key and the player are known only inside the test.
// It also makes the expiry count from the moment of the post, not from when the table was built.
struct ForgedScore {
  const char* Name;
  int64_t Posted;
  // What the client sends as the proof, given the player and the key the service signs with.
  std::function<std::string(const std::string& player, const std::string& key)> Proof;
};

class BackendForgedScores : public BackendScoreTest, public ::testing::WithParamInterface<ForgedScore> {};

// The honest post of 12 comes first, so the board has a value that a forged 900 would visibly
// replace. Checking the 403 alone would miss a server that refuses the post but stores it anyway.
TEST_P(BackendForgedScores, AreRefusedAndLeaveTheBoardAsItWas) {
  const std::string player = "score-player";
  const std::string token = UserToken(player);
  ASSERT_FALSE(token.empty());
  auto first =
      PostScore(token, player, 12, ScoreProof::Sign(ProofKey, player, "test_leaderboard", "", 12, Now() + 300));
  ASSERT_EQ(first.Status, 200) << first.Body;
  auto r = PostScore(token, player, GetParam().Posted, GetParam().Proof(player, ProofKey));
  EXPECT_EQ(r.Status, 403) << r.Body;
  EXPECT_EQ(Held(player), 12);
}

using Key = const std::string&;
// The middle rows are properly signed with the service's key but for another score, board, player,
// hero or time, so checking the signature without the posted fields would let them through. The
// last row is a valid proof of another kind made with the same key, which must not pass for a
// score proof.
const ForgedScore kForged[] = {
    {"no proof", 900, [](Key, Key) { return std::string(); }},
    {"a proof of a lower score", 900,
     [](Key p, Key k) { return ScoreProof::Sign(k, p, "test_leaderboard", "", 12, Now() + 300); }},
    {"a proof of another board", 900,
     [](Key p, Key k) { return ScoreProof::Sign(k, p, "CashLeaderboard", "", 900, Now() + 300); }},
    {"a proof of another player", 900,
     [](Key, Key k) { return ScoreProof::Sign(k, "other", "test_leaderboard", "", 900, Now() + 300); }},
    {"a proof of a hero board", 900,
     [](Key p, Key k) { return ScoreProof::Sign(k, p, "test_leaderboard", "1", 900, Now() + 300); }},
    {"an expired proof", 900,
     [](Key p, Key k) { return ScoreProof::Sign(k, p, "test_leaderboard", "", 900, Now() - 5); }},
    {"a proof signed with a guessed key", 900,
     [](Key p, Key) { return ScoreProof::Sign("guessed", p, "test_leaderboard", "", 900, Now() + 300); }},
    {"the player proof in its place", 900, [](Key p, Key k) { return PlayerProof::Sign(k, p, Now() + 300); }},
};
INSTANTIATE_TEST_SUITE_P(Rows, BackendForgedScores, ::testing::ValuesIn(kForged), testsupport::RowName());

}  // namespace
