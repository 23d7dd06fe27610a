// Reading the backend's replies: by key, unknown keys skipped, missing or null keys at their
// defaults, a key of the wrong type or a body that is not a JSON object refused.
#include <gtest/gtest.h>

#include "services/OrbelFabResponses.h"

namespace {

// The two rows cover both halves of the reading rule. The first is complete and carries extra keys
// at the page, row and user levels, one of them holding its own nested "data" that must not be
// taken for the page's rows. The second has no rank and null for max_score and user.
TEST(OrbelFabResponsesTest, APageIsReadByKeyWithUnknownKeysSkipped) {
  const std::string body = R"({"current_page":2,"item_count":1,"total_page":3,"total_item":51,"extra":{"data":[1]},
    "data":[{"qx_id":"p1","max_score":1200.0,"rank":51,"more":[{"x":1}],
             "user":{"qx_id":"p1","name":"<b>Ann</b>","avatar_id":4,"is_verified":true,"flags":[]}},
            {"qx_id":"p2","max_score":null,"user":null}]})";
  OrbelFab::GetLeaderboardResponse page;
  std::string error;
  ASSERT_TRUE(OrbelFab::ReadReply(body, page, error)) << error;
  EXPECT_EQ(page.CurrentPage, 2);
  EXPECT_EQ(page.TotalPage, 3);
  EXPECT_EQ(page.TotalItem, 51);
  ASSERT_TRUE(page.HasData);
  ASSERT_EQ(page.Data.size(), 2u);
  EXPECT_EQ(page.Data[0].MaxScore, 1200);
  EXPECT_EQ(page.Data[0].Rank, 51);
  EXPECT_EQ(page.Data[0].UserResponse.DisplayName, "<b>Ann</b>") << "names stay plain text";
  EXPECT_EQ(page.Data[0].UserResponse.AvatarId, 4);
  EXPECT_TRUE(page.Data[0].UserResponse.IsVerified);
  EXPECT_EQ(page.Data[1].QXId, "p2");
  EXPECT_EQ(page.Data[1].MaxScore, 0);
  EXPECT_EQ(page.Data[1].UserResponse.QXId, "");

  // A reply without "data" still succeeds; HasData is what tells the caller that no list came.
  OrbelFab::GetLeaderboardResponse noRows;
  ASSERT_TRUE(OrbelFab::ReadReply(R"({"current_page":1})", noRows, error));
  EXPECT_FALSE(noRows.HasData);
}

TEST(OrbelFabResponsesTest, AnUnreadablePageIsRefusedAndLeavesTheRecordAlone) {
  // The first four bodies are not objects. The others hold a wrong type at some depth, a fraction
  // or a number too large for 32 bits (4294967296 is 2^32, which would wrap to 0), and the last is
  // cut off before its closing brackets.
  const char* bodies[] = {
      "",
      "<html>not json</html>",
      "[1,2]",
      "42",
      R"({"current_page":"1"})",
      R"({"current_page":1.5})",
      R"({"total_item":4294967296})",
      R"({"data":{"qx_id":"p"}})",
      R"({"data":[1]})",
      R"({"data":[{"qx_id":7}]})",
      R"({"data":[{"user":{"is_verified":"yes"}}]})",
      R"({"data":[{"user":[]}]})",
      R"({"data":[{"max_score":1})",
  };
  for (const char* body : bodies) {
    OrbelFab::GetLeaderboardResponse page;
    // No body contains 9, so a reader that reset or partly filled the page before failing would
    // show here.
    page.CurrentPage = 9;
    std::string error;
    EXPECT_FALSE(OrbelFab::ReadReply(body, page, error)) << body;
    EXPECT_FALSE(error.empty()) << body;
    EXPECT_EQ(page.CurrentPage, 9) << body;
  }
}

// Some wire keys differ from their fields: qx_id fills OrbelFabId and already_linked fills
// IsAlreadyLinked.
TEST(OrbelFabResponsesTest, LoginAndTokenRepliesByTheirWireKeys) {
  OrbelFab::LoginResponse login;
  std::string error;
  ASSERT_TRUE(OrbelFab::ReadReply(
      R"({"email":"a@b.c","qx_id":"q1","display_name":"Ann","is_guest":true,"is_newly_created":true,
          "token":"t","already_linked":true,"is_verified":false,"unknown":1})",
      login, error))
      << error;
  EXPECT_EQ(login.OrbelFabId, "q1");
  EXPECT_EQ(login.Token, "t");
  EXPECT_TRUE(login.IsGuest && login.IsNewlyCreated && login.IsAlreadyLinked);
  // The text "true" is not converted to a boolean.
  EXPECT_FALSE(OrbelFab::ReadReply(R"({"is_guest":"true"})", login, error));

  OrbelFab::OAuthServerResponse token;
  ASSERT_TRUE(OrbelFab::ReadReply(R"({"token_type":"Bearer","expires_in":3600,"access_token":"x"})", token, error));
  EXPECT_EQ(token.AccessToken, "x");
  EXPECT_FLOAT_EQ(token.ExpiresIn, 3600.0f);
  EXPECT_FALSE(OrbelFab::ReadReply("not json", token, error));
}

}  // namespace
