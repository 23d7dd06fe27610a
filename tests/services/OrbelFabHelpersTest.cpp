// The backend's request headers by token kind, and what of a body may be logged.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "records/PlayerPrefsManager.h"
#include "services/OrbelFabHelpers.h"
#include "tests/records/RecordsTestFixture.h"

namespace {

// Checks the headers built for a backend request and the masking of a body before it is logged.
// The tokens and the version are set as stored state first, and the helpers read them from there.
// The records fixture supplies that stored state, and no request is sent.
class OrbelFabHelpersTest : public recordstest::RecordsFixture {};

TEST_F(OrbelFabHelpersTest, HeadersByTokenKindInTheirOrder) {
  engine::Application::SetVersion("2.3.4");
  PlayerPrefsManager::SetOrbelfabServerToken("server-token-1");
  PlayerPrefsManager::SetOrbelfabUserToken("user-token-1");
  using Kind = OrbelFabManager::TokenType;
  const struct {
    Kind TokenType;
    http::Headers Expected;
  } cases[] = {
      {Kind::Server,
       {{"Authorization", "Bearer server-token-1"}, {"Accept", "application/json"}, {"client_version", "2.3.4"}}},
      {Kind::User,
       {{"Authorization", "Bearer user-token-1"}, {"Accept", "application/json"}, {"client_version", "2.3.4"}}},
      {Kind::None, {{"Accept", "application/json"}, {"client_version", "2.3.4"}}},
      {static_cast<Kind>(2), {{"Accept", "application/json"}, {"client_version", "2.3.4"}}},
  };
  // The header lists are compared in order as well as by content. The last row casts the number 2
  // to the enum, and it gets the same headers as None.
  for (const auto& c : cases)
    EXPECT_EQ(OrbelFabHelpers::SetHeaders(c.TokenType), c.Expected) << static_cast<int>(c.TokenType);

  // No stored token: "Bearer " and nothing, and the request still goes.
  PlayerPrefsManager::DeletePlayerPrefKey("OrbelfabUserToken");
  EXPECT_EQ(OrbelFabHelpers::SetHeaders(Kind::User).front(),
            (std::pair<std::string, std::string>{"Authorization", "Bearer "}));

  http::HttpRequest request;
  // A null header list is accepted and leaves the request as it was.
  OrbelFabHelpers::SetRequestHeaders(request, nullptr);
  EXPECT_TRUE(request.RequestHeaders.empty());
  const http::Headers headers = OrbelFabHelpers::SetHeaders(Kind::None);
  OrbelFabHelpers::SetRequestHeaders(request, &headers);
  EXPECT_EQ(request.RequestHeaders, headers);
  // The version is global to the process, so it is set back for the tests that run after this one.
  engine::Application::SetVersion("1.0.0");
}

TEST_F(OrbelFabHelpersTest, BodiesAreLoggedWithoutTokensOrPersonalData) {
  const std::string body =
      R"({"email":"ann@example.test","qx_id":"q1","token":"tok-123","access_token":"acc-9","pay_id":"PAY42"})";
  const std::string shown = OrbelFabHelpers::RedactBody(body);
  // Looks for the values and not the field names, so a secret left anywhere in the text fails.
  for (const char* hidden : {"ann@example.test", "tok-123", "acc-9", "PAY42"})
    EXPECT_EQ(shown.find(hidden), std::string::npos) << hidden;
  // Masking must not go too far: the player id stays readable, and a masked field keeps its name
  // with "***" as its value, so the log still shows what the reply contained.
  EXPECT_NE(shown.find(R"("qx_id":"q1")"), std::string::npos) << shown;
  EXPECT_NE(shown.find(R"("token":"***")"), std::string::npos) << shown;
}

}  // namespace
